// The common record in one quick scan: separators, a plain decimal number such as "     0",
// "  240.0" or "-12.5", and the rest of its line, all within the characters already buffered.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#include "numbers/real48.h"

struct ScannedRecord {
  Real48 value;
  const char* next = nullptr;  // just behind the record's line end (or in front of a Ctrl-Z)
};

// True when [begin, end) starts with a record in the plain form whose line end is also there;
// the value is then correctly rounded, as the general reader would give it. False for anything
// else (exponents, hex, bad numbers, a record cut by the end of the buffer): nothing is taken,
// and the general reader handles it.
bool scanPlainRecord(const char* begin, const char* end, ScannedRecord& record);

// Eight characters as the machine loads them from memory in one 64-bit word.
constexpr std::uint64_t eightCharacters(const char (&text)[9]) {
  std::uint64_t word = 0;
  for (int i = 0; i < 8; ++i) {
    int shift = std::endian::native == std::endian::little ? 8 * i : 8 * (7 - i);
    word |= std::uint64_t{static_cast<unsigned char>(text[i])} << shift;
  }
  return word;
}

// The zero records of the program's own profiles, "     0" and "    0.0" with CR LF: most
// records of a hot-water profile, recognised by one comparison of eight characters. False for
// anything else, which then goes to scanPlainRecord.
inline bool scanZeroRecord(const char* begin, const char* end, ScannedRecord& record) {
  constexpr std::uint64_t kZero6 = eightCharacters("     0\r\n");
  constexpr std::uint64_t kZero7 = eightCharacters("    0.0\r");
  if (end - begin < 9) return false;
  std::uint64_t first8 = 0;
  std::memcpy(&first8, begin, 8);
  if (first8 == kZero6) {
    record = {Real48{}, begin + 8};
    return true;
  }
  if (first8 == kZero7 && begin[8] == '\n') {
    record = {Real48{}, begin + 9};
    return true;
  }
  return false;
}

// The other records of the program's own profiles: a whole number right-aligned in six places
// ("   240" CR LF) or tenths in seven ("  240.5" CR LF), as the pass writes them. The value is
// the one scanPlainRecord gives. False for anything else, with nothing taken.
bool scanShortRecord(const char* begin, const char* end, ScannedRecord& record);
