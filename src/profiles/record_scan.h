// The common record in one quick scan: separators, a plain decimal number such as "     0",
// "  240.0" or "-12.5", and the rest of its line, all within the characters already buffered.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#if (defined(__SSE2__) && defined(__x86_64__)) || defined(_M_X64)
#include <emmintrin.h>
#endif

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
// The first eight characters of "    0.0" CR LF, the zero record of tenths; its LF follows.
inline constexpr std::uint64_t kZeroTenthsWord = eightCharacters("    0.0\r");
inline bool scanZeroRecord(const char* begin, const char* end, ScannedRecord& record) {
  if (end - begin < 9) return false;
  std::uint64_t first8 = 0;
  std::memcpy(&first8, begin, 8);
  if (first8 == kZeroRecordWord) {
    record = {Real48{}, begin + 8};
    return true;
  }
  if (first8 == kZeroTenthsWord && begin[8] == '\n') {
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

// The number of tenths of a record "  dddd.d" CR LF (among them "    0.0"), read as one 64-bit
// word as sixPlaceDigits takes it, and the ninth character behind it: blanks, then at least one
// digit in front of the point, then the tenth; false for anything else.
inline bool tenthsDigits(std::uint64_t word, char ninth, std::uint32_t& tenths) {
  constexpr std::uint64_t kPoint = std::uint64_t{'.'} << 40;
  constexpr std::uint64_t kCarriageReturn = std::uint64_t{'\r'} << 56;
  // The place in front of the point must not be a blank (0x2_): a digit's high half is 3.
  constexpr std::uint64_t kHighHalfInFrontOfPoint = std::uint64_t{0xF0} << 32;
  if ((word & (std::uint64_t{0xFF} << 40 | std::uint64_t{0xFF} << 56)) !=
          (kPoint | kCarriageReturn) ||
      ninth != '\n' || (word & kHighHalfInFrontOfPoint) != (std::uint64_t{0x30} << 32)) {
    return false;
  }
  // The tenth moved next to the five places makes a six-place record of tenths.
  constexpr std::uint64_t kFivePlaces = 0x000000FFFFFFFFFF;
  constexpr std::uint64_t kLineEnd = std::uint64_t{0x0A0D} << 48;
  const std::uint64_t tenth = (word >> 48) & 0xFF;
  return sixPlaceDigits((word & kFivePlaces) | (tenth << 40) | kLineEnd, tenths);
}

#if (defined(__SSE2__) && defined(__x86_64__)) || defined(_M_X64)
#define SUPERPOSE_TWO_SIX_PLACE_RECORDS 1
// The sixteen characters at `p` as two six-place records, each as sixPlaceDigits takes it: true
// with both numbers when both are, false (nothing given) when either is not. With SSE2, which
// every x86-64 processor has: the checks of all sixteen characters at once, the digits combined
// by multiply-adds.
inline bool twoSixPlaceRecords(const char* p, std::uint32_t& first, std::uint32_t& second) {
  const __m128i text = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i values = _mm_sub_epi8(text, _mm_set1_epi8('0'));
  const __m128i digits = _mm_cmpeq_epi8(_mm_min_epu8(values, _mm_set1_epi8(9)), values);
  const auto digitMask = static_cast<unsigned>(_mm_movemask_epi8(digits));
  const auto blankMask =
      static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(text, _mm_set1_epi8(' '))));
  const __m128i lineEnds = _mm_set_epi8('\n', '\r', 0, 0, 0, 0, 0, 0, '\n', '\r', 0, 0, 0, 0, 0, 0);
  const auto lineEndMask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(text, lineEnds)));
  if ((lineEndMask & 0xC0C0) != 0xC0C0) return false;
  // Each record's six places: digits at the end, at least one, blanks in front of them.
  for (unsigned shift : {0u, 8u}) {
    const unsigned placeDigits = (digitMask >> shift) & 0x3F;
    const unsigned placeBlanks = (blankMask >> shift) & 0x3F;
    if ((placeDigits | placeBlanks) != 0x3F ||
        placeDigits + (placeDigits & (0 - placeDigits)) != 0x40) {
      return false;
    }
  }
  // The digits, blanks and line ends as 0; then pairs, then pairs of pairs, of each record.
  const __m128i places = _mm_set_epi8(0, 0, -1, -1, -1, -1, -1, -1, 0, 0, -1, -1, -1, -1, -1, -1);
  const __m128i numbers = _mm_and_si128(_mm_and_si128(values, digits), places);
  const __m128i zero = _mm_setzero_si128();
  const __m128i tensAndOnes = _mm_set_epi16(0, 0, 1, 10, 1, 10, 1, 10);
  const __m128i firstPairs = _mm_madd_epi16(_mm_unpacklo_epi8(numbers, zero), tensAndOnes);
  const __m128i secondPairs = _mm_madd_epi16(_mm_unpackhi_epi8(numbers, zero), tensAndOnes);
  // Words: the first record's three pairs and 0, then the second's.
  const __m128i pairs = _mm_packs_epi32(firstPairs, secondPairs);
  const __m128i hundreds = _mm_madd_epi16(pairs, _mm_set_epi16(0, 1, 1, 100, 0, 1, 1, 100));
  // Double words: the first record's four leading digits and its last two, then the second's.
  const auto low = static_cast<std::uint64_t>(_mm_cvtsi128_si64(hundreds));
  const auto high =
      static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(hundreds, hundreds)));
  first = static_cast<std::uint32_t>(low) * 100 + static_cast<std::uint32_t>(low >> 32);
  second = static_cast<std::uint32_t>(high) * 100 + static_cast<std::uint32_t>(high >> 32);
  return true;
}
#endif

// The other records of the program's own profiles: a whole number right-aligned in six places
// ("   240" CR LF) or tenths in seven ("  240.5" CR LF), as the pass writes them. The value is
// the one scanPlainRecord gives. False for anything else, with nothing taken.
bool scanShortRecord(const char* begin, const char* end, ScannedRecord& record);
