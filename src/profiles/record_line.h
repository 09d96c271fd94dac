// The output record line of a sum, CR LF included, written straight into a buffer: the common
// values through a short digit-table path, every other value through the general record text.
#pragma once

#include <cstddef>
#include <cstdint>

#include "numbers/real48.h"

// Room a record line may take: the longest record text and CR LF.
inline constexpr std::size_t kLongestRecordLine = 66;

// Writes the record line of `sum` at `timeScale` (the text formatRecordText gives, then CR LF)
// to `out`, which has room for kLongestRecordLine characters; returns how many it wrote.
std::size_t writeRecordLineText(Real48 sum, std::int16_t timeScale, char* out);

// The same for a whole sum below 2^40 (which the type holds exactly), without going through the
// real type for the common sums.
std::size_t writeWholeRecordLine(std::uint64_t sum, std::int16_t timeScale, char* out);

// The record lines of `count` whole sums, each that of two parts, first[k] + second[k], one
// after the other to `out`, which has room for `count` times kLongestRecordLine characters;
// returns how many characters it wrote.
std::size_t writeWholeRecordLines(const std::uint64_t* first, const std::uint64_t* second,
                                  std::size_t count, std::int16_t timeScale, char* out);
