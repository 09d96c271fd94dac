// The quick scan of a plain record. Most records of a hot-water profile are a zero or a short
// decimal; scanning them in one pass keeps the reader near the speed of reading the file.
#include "profiles/record_scan.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "numbers/small_quotients.h"

namespace {

constexpr char kCtrlZ = 26;
constexpr int kMaxDigits = 15;  // below 2^53: the digits are exact in a double
constexpr int kMaxTokenLength = 40;
constexpr double kPowersOfTen[] = {1e0, 1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7, 1e8,
                                   1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16};

bool isSeparator(char c) {
  return static_cast<unsigned char>(c) <= ' ' && c != kCtrlZ;
}

// Past the separators in front of a record. Records are right-aligned, so most of them start
// with a run of blanks: those are passed over four at a time.
const char* pastSeparators(const char* p, const char* end) {
  constexpr std::uint32_t kFourBlanks = 0x20202020;
  std::uint32_t four = 0;
  while (end - p >= 4 && (std::memcpy(&four, p, 4), four == kFourBlanks)) p += 4;
  while (p < end && isSeparator(*p)) ++p;
  return p;
}

// digits / 10^decimals, rounded once to the real type (the division's error is exact).
Real48 decimalValue(std::uint64_t digits, int decimals, bool negative) {
  constexpr std::uint64_t kExactIntegers = std::uint64_t{1} << 40;
  if (decimals == 0 && digits < kExactIntegers) {
    // A whole number of at most 40 bits is a value of the type as it stands.
    double whole = static_cast<double>(digits);
    return Real48{negative ? -whole : whole};
  }
  double numerator = static_cast<double>(digits);
  double power = kPowersOfTen[decimals];
  double quotient = numerator / power;
  double remainder = std::fma(-quotient, power, numerator);
  Real48 value = roundToReal(quotient, remainder).value;
  if (negative) value.value = -value.value;
  return value;
}

// Past the rest of the line: up to and including CR LF, a lone CR or LF; in front of a Ctrl-Z.
// Null when the line end is not within the buffer (a CR at its very end may have an LF next).
const char* pastLineEnd(const char* p, const char* end) {
  for (; p < end; ++p) {
    char c = *p;
    if (c == '\n') return p + 1;
    if (c == kCtrlZ) return p;
    if (c == '\r') {
      if (p + 1 == end) return nullptr;
      return p[1] == '\n' ? p + 2 : p + 1;
    }
  }
  return nullptr;
}

}  // namespace

bool scanPlainRecord(const char* begin, const char* end, ScannedRecord& record) {
  const char* p = pastSeparators(begin, end);
  const char* token = p;
  bool negative = p < end && *p == '-';
  if (p < end && (*p == '-' || *p == '+')) ++p;
  std::uint64_t digits = 0;
  int significant = 0;
  int decimals = -1;  // -1 until the point
  bool anyDigit = false;
  for (; p < end; ++p) {
    char c = *p;
    if (c >= '0' && c <= '9') {
      anyDigit = true;
      if (digits != 0 || c != '0') ++significant;
      digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
      if (decimals >= 0) ++decimals;
    } else if (c == '.' && decimals < 0) {
      decimals = 0;
    } else {
      break;
    }
  }
  if (!anyDigit || p == end || !(static_cast<unsigned char>(*p) <= ' ')) return false;
  if (significant > kMaxDigits || p - token > kMaxTokenLength) return false;
  if (decimals < 0) decimals = 0;
  if (decimals > 16) return false;
  const char* next = *p == kCtrlZ ? p : pastLineEnd(p, end);
  if (next == nullptr) return false;
  record.value = digits == 0 ? Real48{} : decimalValue(digits, decimals, negative);
  record.next = next;
  return true;
}

namespace {

// The digits of `text[0, places)`, right-aligned behind blanks, with at least one digit; false
// for anything else.
bool rightAlignedDigits(const char* text, int places, std::uint32_t& digits) {
  int i = 0;
  while (i < places - 1 && text[i] == ' ') ++i;
  std::uint32_t value = 0;
  for (; i < places; ++i) {
    auto digit = static_cast<std::uint32_t>(static_cast<unsigned char>(text[i]) - '0');
    if (digit > 9) return false;
    value = value * 10 + digit;
  }
  digits = value;
  return true;
}

bool sixPlaces(const char* text, std::uint32_t& digits) {
  if constexpr (std::endian::native == std::endian::little) {
    std::uint64_t word = 0;
    std::memcpy(&word, text, 8);
    return sixPlaceDigits(word, digits);
  } else {
    return text[6] == '\r' && text[7] == '\n' && rightAlignedDigits(text, 6, digits);
  }
}

// The five places in front of the point and the tenth behind it as one number of tenths.
bool tenthsPlaces(const char* text, std::uint32_t& tenths) {
  if constexpr (std::endian::native == std::endian::little) {
    std::uint64_t word = 0;
    std::memcpy(&word, text, 8);
    return tenthsDigits(word, text[8], tenths);
  } else {
    std::uint32_t digits = 0;
    auto tenth = static_cast<std::uint32_t>(static_cast<unsigned char>(text[6]) - '0');
    if (tenth > 9 || !rightAlignedDigits(text, 5, digits)) return false;
    tenths = digits * 10 + tenth;
    return true;
  }
}

}  // namespace

bool scanShortRecord(const char* begin, const char* end, ScannedRecord& record) {
  if (end - begin < 9) return false;
  std::uint32_t digits = 0;
  if (sixPlaces(begin, digits)) {
    record = {Real48{static_cast<double>(digits)}, begin + 8};
    return true;
  }
  if (begin[5] != '.' || begin[7] != '\r' || begin[8] != '\n') return false;
  // "  dddd.d" CR LF: the places in front of the point, the last of them a digit, and the tenth.
  std::uint32_t tenths = 0;
  if (!tenthsPlaces(begin, tenths)) return false;
  record = {tenths == 0 ? Real48{} : realFromTenths(tenths), begin + 9};
  return true;
}
