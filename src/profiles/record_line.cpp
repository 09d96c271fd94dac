// Record lines of sums: whole numbers below a million in six places and tenths below a million
// in seven, from digit pairs; everything else through the general record text.
#include "profiles/record_line.h"

#include <array>
#include <bit>
#include <cstring>

#include "profiles/text_file.h"

namespace {

constexpr std::uint32_t kMillion = 1000000;

constexpr std::array<char, 200> makeDigitPairs() {
  std::array<char, 200> pairs{};
  for (int n = 0; n < 100; ++n) {
    pairs[static_cast<std::size_t>(2 * n)] = static_cast<char>('0' + n / 10);
    pairs[static_cast<std::size_t>(2 * n + 1)] = static_cast<char>('0' + n % 10);
  }
  return pairs;
}
constexpr std::array<char, 200> kDigitPairs = makeDigitPairs();

// The six digits of n (below a million) as eight bytes with CR LF behind, the zeros in front
// of the first significant digit (the last digit excepted) turned into blanks.
std::uint64_t sixPlaces(std::uint32_t n) {
  char text[8];
  std::memcpy(text, &kDigitPairs[2 * (n / 10000)], 2);
  std::memcpy(text + 2, &kDigitPairs[2 * (n / 100 % 100)], 2);
  std::memcpy(text + 4, &kDigitPairs[2 * (n % 100)], 2);
  text[6] = '\r';
  text[7] = '\n';
  std::uint64_t word = 0;
  std::memcpy(&word, text, 8);
  int leadingZeros = (n < 100000) + (n < 10000) + (n < 1000) + (n < 100) + (n < 10);
  // '0' ^ 0x10 is a blank; bytes are in memory order, the first in the lowest byte.
  std::uint64_t blanks = 0x1010101010101010 & ((std::uint64_t{1} << (8 * leadingZeros)) - 1);
  return word ^ blanks;
}

// The lines of the whole sums below ten thousand, most sums of a superposed profile, as eight
// bytes in memory order (the first in the lowest byte): "   240" CR LF.
constexpr std::uint32_t kTabledLines = 10000;
constexpr std::array<std::uint64_t, kTabledLines> makeSmallLines() {
  std::array<std::uint64_t, kTabledLines> lines{};
  for (std::uint32_t n = 0; n < kTabledLines; ++n) {
    std::uint64_t word = std::uint64_t{'\r'} << 48 | std::uint64_t{'\n'} << 56;
    std::uint32_t rest = n;
    for (int place = 5; place >= 0; --place) {
      char c = place == 5 || rest != 0 ? static_cast<char>('0' + rest % 10) : ' ';
      word |= std::uint64_t{static_cast<unsigned char>(c)} << (8 * place);
      rest /= 10;
    }
    lines[n] = word;
  }
  return lines;
}
constexpr std::array<std::uint64_t, kTabledLines> kSmallLines = makeSmallLines();

}  // namespace

std::size_t writeRecordLineText(Real48 sum, std::int16_t timeScale, char* out) {
  // Halves go away from zero: for a value of the type at or above zero, adding one half and
  // cutting off the fraction is exact (the sum needs at most 41 significant bits or is below
  // one half).
  const bool tenths = timeScale != 1 && timeScale != 6;
  if (sum.value == 0.0) {
    // The most common sum of all.
    constexpr char kZeroLines[] = "     0\r\n    0.0\r\n";
    if (!tenths) {
      std::memcpy(out, kZeroLines, 8);
      return 8;
    }
    std::memcpy(out, kZeroLines + 8, 9);
    return 9;
  }
  if constexpr (std::endian::native == std::endian::little) {
    if (sum.value >= 0.0) {
      double scaled = tenths ? sum.value * 10.0 : sum.value;
      if (scaled < kMillion - 0.5) {
        auto n = static_cast<std::uint32_t>(scaled + 0.5);
        if (!tenths && n < kTabledLines) {
          std::memcpy(out, &kSmallLines[n], 8);
          return 8;
        }
        if (!tenths) {
          std::uint64_t line = sixPlaces(n);
          std::memcpy(out, &line, 8);
          return 8;
        }
        // "  240.5": the whole part in five places, then the point and the tenth.
        std::uint64_t whole = sixPlaces(n / 10) >> 8;
        std::memcpy(out, &whole, 5);
        out[5] = '.';
        out[6] = static_cast<char>('0' + n % 10);
        out[7] = '\r';
        out[8] = '\n';
        return 9;
      }
    }
  }
  NumberText text = formatRecordText(sum, timeScale);
  std::memcpy(out, text.view().data(), text.size());
  out[text.size()] = '\r';
  out[text.size() + 1] = '\n';
  return text.size() + 2;
}

std::size_t writeWholeRecordLine(std::uint64_t sum, std::int16_t timeScale, char* out) {
  if (std::endian::native == std::endian::little && (timeScale == 1 || timeScale == 6) &&
      sum < kMillion) {
    const std::uint64_t line =
        sum < kTabledLines ? kSmallLines[sum] : sixPlaces(static_cast<std::uint32_t>(sum));
    std::memcpy(out, &line, 8);
    return 8;
  }
  return writeRecordLineText(Real48{static_cast<double>(sum)}, timeScale, out);
}

std::size_t writeWholeRecordLines(const std::uint64_t* first, const std::uint64_t* second,
                                  std::size_t count, std::int16_t timeScale, char* out) {
  char* next = out;
  for (std::size_t k = 0; k < count; ++k) {
    next += writeWholeRecordLine(first[k] + second[k], timeScale, next);
  }
  return static_cast<std::size_t>(next - out);
}
