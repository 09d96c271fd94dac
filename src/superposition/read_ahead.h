// Whether the pass reads ahead on a second thread: the two threads hand each other every block,
// and a hand-over may wait for the other core to wake. Over little input text one thread reads
// and adds faster: 14 six-minute years (9.8 MB) took 0.87x the time on one thread, 7 one-minute
// years (29 MB) 0.85x, 10 (42 MB) 0.92x; 14 one-minute years (61 MB) took 1.11x.
#pragma once

#include <cstdint>
#include <optional>

inline constexpr std::uint64_t kReadAheadFromBytes = 48 * 1024 * 1024;

// For inputs of `inputBytes` bytes in all, every one a regular file (a pipe's or a device's
// read may wait for ever, and only the pass's own thread ends at the break signal), on `cores`
// processors, with the user's setting of the threads (nothing: not set). The setting decides
// when given: 2 reads ahead even on one processor.
inline bool readsAheadOnThread(bool allRegular, std::uint64_t inputBytes, unsigned cores,
                               std::optional<int> threadsSetting) {
  if (!allRegular) return false;
  if (threadsSetting) return *threadsSetting >= 2;
  return cores > 1 && inputBytes >= kReadAheadFromBytes;
}
