// Whether the pass reads ahead on a second thread: the two threads hand each other every block,
// which costs a little at every block, and starting the thread costs once. Measured with the
// two threads each on a processor of its own (platform::ThreadsApart), two threads against one:
// 14 one-minute years (61 MB) took 0.82x the time, 7 of them 0.80x, one ten-year input (42 MB)
// 0.85x, two one-minute years (8.4 MB) 0.94x, but one (4.2 MB) 0.94x to 1.02x; many short inputs
// gain from the two threads sharing each block's inputs: 14 six-minute years (9.8 MB) 0.87x,
// 6 of them 0.96x, 14 sixty-minute years (1.1 MB) 0.88x, 8 of them 0.94x; fewer lose: 3
// six-minute years 1.03x, one 1.10x, three sixty-minute years 1.02x (21 pairs each).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

inline constexpr std::uint64_t kReadAheadFromBytes = 8 * 1024 * 1024;
// From this many inputs, two threads read ahead from far less text.
inline constexpr std::size_t kManyInputs = 6;
inline constexpr std::uint64_t kManyInputsReadAheadFromBytes = 512 * 1024;

// For `inputCount` inputs of `inputBytes` bytes in all, every one a regular file (a pipe's or a
// device's read may wait for ever, and only the pass's own thread ends at the break signal), on
// `cores` processors, with the user's setting of the threads (nothing: not set). The setting
// decides when given: 2 reads ahead even on one processor.
inline bool readsAheadOnThread(bool allRegular, std::uint64_t inputBytes, std::size_t inputCount,
                               unsigned cores, std::optional<int> threadsSetting) {
  if (!allRegular) return false;
  if (threadsSetting) return *threadsSetting >= 2;
  if (cores < 2) return false;
  return inputBytes >= kReadAheadFromBytes ||
         (inputCount >= kManyInputs && inputBytes >= kManyInputsReadAheadFromBytes);
}
