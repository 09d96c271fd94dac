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
inline constexpr std::uint64_t kZeroRecordWord = eightCharacters("     0\r\n");
inline bool scanZeroRecord(const char* begin, const char* end, ScannedRecord& record) {
  constexpr std::uint64_t kZero7 = eightCharacters("    0.0\r");
  if (end - begin < 9) return false;
  std::uint64_t first8 = 0;
  std::memcpy(&first8, begin, 8);
  if (first8 == kZeroRecordWord) {
    record = {Real48{}, begin + 8};
    return true;
  }
  if (first8 == kZero7 && begin[8] == '\n') {
    record = {Real48{}, begin + 9};
    return true;
  }
  return false;
}

// The digits of a six-place record "   240" CR LF read as one 64-bit word, its first character
// in the lowest byte (as a little-endian machine loads it): blanks, then at least one digit,
// then CR LF; false for anything else.
inline bool sixPlaceDigits(std::uint64_t word, std::uint32_t& digits) {
  constexpr std::uint64_t kPlaces = 0x0000FFFFFFFFFFFF;
  constexpr std::uint64_t kHighBits = 0x0000808080808080;
  if ((word >> 48) != 0x0A0D) return false;  // CR LF behind the six places
  // The blanks: bytes that are zero once blanks are taken away, found without false ones.
  std::uint64_t unblanked = (word ^ 0x2020202020202020) & kPlaces;
  std::uint64_t blanks =
      ~(((unblanked & 0x7F7F7F7F7F7F7F7F) + 0x7F7F7F7F7F7F7F7F) | unblanked) & kHighBits;
  // They must lead, leaving at least the last place: 0, 0x80, 0x8080, ... up to five. As bytes
  // of all ones, leading blanks are one less than a power of two.
  std::uint64_t blankBytes = (blanks >> 7) * 0xFF;
  if ((blankBytes & (blankBytes + 1)) != 0 || (blanks >> 40) != 0) return false;
  // Blanks become '0' (0x20 + 0x10), then every place must hold a digit.
  std::uint64_t places = (word & kPlaces) + (blanks >> 3);
  std::uint64_t values = places - 0x0000303030303030;
  if ((((values + 0x0000767676767676) | values) & kHighBits) != 0) return false;
  // Two zeros in front make eight digits, combined pairwise: 1, 2, then 4 at a time.
  std::uint64_t eight = (values << 16);
  eight = eight * 10 + (eight >> 8);
  eight = (((eight & 0x000000FF000000FF) * (100 + (std::uint64_t{1000000} << 32))) +
           (((eight >> 16) & 0x000000FF000000FF) * (1 + (std::uint64_t{10000} << 32)))) >>
          32;
  digits = static_cast<std::uint32_t>(eight);
  return true;
}

// The other records of the program's own profiles: a whole number right-aligned in six places
// ("   240" CR LF) or tenths in seven ("  240.5" CR LF), as the pass writes them. The value is
// the one scanPlainRecord gives. False for anything else, with nothing taken.
bool scanShortRecord(const char* begin, const char* end, ScannedRecord& record);
