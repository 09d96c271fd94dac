// Runs of records many at a time: with AVX2 where the processor has it (asked once), otherwise
// with SSE2, which every x86-64 processor has, or one 64-bit word at a time.
#include "superposition/record_runs.h"

#include "platform/processor.h"

namespace {

// Zero records eight at a time (with SSE2 on x86-64).
const char* skipZeroRecordsByEight(const char* p, const char* end) {
  while (end - p >= 64) {
    const unsigned zeros = leadingZeroRecords(p);
    p += 8 * zeros;
    if (zeros != 8) break;
  }
  return p;
}

}  // namespace

#if (defined(__GNUC__) || defined(__clang__)) && defined(__x86_64__)
#include <immintrin.h>

namespace {

// The same with AVX2: 128 characters (sixteen records) a comparison round, then 32 at a time.
__attribute__((target("avx2"))) const char* skipZeroRecordsAvx2(const char* p, const char* end) {
  const __m256i zeros = _mm256_set1_epi64x(static_cast<long long>(kZeroRecordWord));
  const auto* at = reinterpret_cast<const __m256i*>(p);
  while (end - p >= 128) {
    const __m256i first = _mm256_and_si256(_mm256_cmpeq_epi8(_mm256_loadu_si256(at), zeros),
                                           _mm256_cmpeq_epi8(_mm256_loadu_si256(at + 1), zeros));
    const __m256i second = _mm256_and_si256(_mm256_cmpeq_epi8(_mm256_loadu_si256(at + 2), zeros),
                                            _mm256_cmpeq_epi8(_mm256_loadu_si256(at + 3), zeros));
    const __m256i all = _mm256_and_si256(first, second);
    if (static_cast<std::uint32_t>(_mm256_movemask_epi8(all)) != 0xFFFFFFFF) break;
    p += 128;
    at += 4;
  }
  while (end - p >= 32) {
    const auto bits = static_cast<std::uint32_t>(
        _mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_loadu_si256(at), zeros)));
    if (bits != 0xFFFFFFFF) return p + 8 * (std::countr_one(bits) / 8);
    p += 32;
    ++at;
  }
  return p;
}

// True when the 64 characters at `p` are eight zero records "     0" CR LF.
__attribute__((target("avx2"))) bool eightZeroRecords(const char* p) {
  const __m256i zeros = _mm256_set1_epi64x(static_cast<long long>(kZeroRecordWord));
  const auto* at = reinterpret_cast<const __m256i*>(p);
  const __m256i both = _mm256_and_si256(_mm256_cmpeq_epi8(_mm256_loadu_si256(at), zeros),
                                        _mm256_cmpeq_epi8(_mm256_loadu_si256(at + 1), zeros));
  return static_cast<std::uint32_t>(_mm256_movemask_epi8(both)) == 0xFFFFFFFF;
}

// Four records in the 32 characters at `p`: true with their flows in `flows` when all four are
// six-place records, blanks then at least one digit then CR LF ("     0" among them).
__attribute__((target("avx2"))) bool fourSixPlaceRecords(const char* p, std::uint32_t* flows) {
  const __m256i text = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
  const __m256i values = _mm256_sub_epi8(text, _mm256_set1_epi8('0'));
  const __m256i digits = _mm256_cmpeq_epi8(_mm256_min_epu8(values, _mm256_set1_epi8(9)), values);
  const auto digitMask = static_cast<std::uint32_t>(_mm256_movemask_epi8(digits));
  const auto blankMask = static_cast<std::uint32_t>(
      _mm256_movemask_epi8(_mm256_cmpeq_epi8(text, _mm256_set1_epi8(' '))));
  const __m256i lineEnds = _mm256_set1_epi64x(0x0A0D000000000000);
  const auto lineEndMask =
      static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(text, lineEnds)));
  // One bit a character, eight a record: places in bits 0 to 5, CR LF in bits 6 and 7. Every
  // place is a blank or a digit; the blanks lead (each record's blank bits one less than a
  // power of two, so adding one clears them), and the last place is a digit.
  constexpr std::uint32_t kPlaces = 0x3F3F3F3F;
  const std::uint32_t blanks = blankMask & kPlaces;
  if ((lineEndMask & 0xC0C0C0C0) != 0xC0C0C0C0 || ((digitMask | blankMask) & kPlaces) != kPlaces ||
      (blanks & (blanks + 0x01010101)) != 0 || (blanks & 0x20202020) != 0) {
    return false;
  }
  // The digits' values, blanks and line ends as 0; then pairs of digits, then the first four
  // digits and the last two of each record, then each record's number.
  const __m256i places = _mm256_set1_epi64x(0x0000FFFFFFFFFFFF);
  const __m256i numbers = _mm256_and_si256(_mm256_and_si256(values, digits), places);
  const __m256i pairs = _mm256_maddubs_epi16(numbers, _mm256_set1_epi64x(0x0000010A010A010A));
  const __m256i halves = _mm256_madd_epi16(pairs, _mm256_set1_epi64x(0x0000000100010064));
  // Within each 128-bit lane, two records: their halves as words, then each number.
  const __m256i packed = _mm256_packs_epi32(halves, halves);
  const __m256i records = _mm256_madd_epi16(packed, _mm256_set1_epi32(0x00010064));
  // The lanes' first two numbers are the four records in order.
  const __m256i ordered =
      _mm256_permutevar8x32_epi32(records, _mm256_setr_epi32(0, 1, 4, 5, 0, 0, 0, 0));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(flows), _mm256_castsi256_si128(ordered));
  return true;
}

__attribute__((target("avx2"))) std::uint32_t takeRun(const char* p, const char* end,
                                                      std::uint32_t most, std::uint32_t* flows) {
  std::uint32_t taken = 0;
  while (most - taken >= 4 && end - p >= 33) {
    // A run of zero records goes faster skipped; a few zeros among busy records go faster
    // taken with them, without a branch for each short run.
    if (end - p >= 64 && eightZeroRecords(p)) break;
    if (!fourSixPlaceRecords(p, flows + taken)) break;
    p += 32;
    taken += 4;
  }
  return taken;
}

}  // namespace

bool runsTakenWithAvx2() {
  static const bool hasAvx2 = platform::processorHasAvx2();
  return hasAvx2;
}

const char* skipZeroRecords(const char* p, const char* end) {
  return runsTakenWithAvx2() ? skipZeroRecordsAvx2(p, end) : skipZeroRecordsByEight(p, end);
}

std::uint32_t takeSixPlaceRun(const char* p, const char* end, std::uint32_t most,
                              std::uint32_t* flows) {
  return runsTakenWithAvx2() ? takeRun(p, end, most, flows) : 0;
}

#else

bool runsTakenWithAvx2() {
  return false;
}

const char* skipZeroRecords(const char* p, const char* end) {
  return skipZeroRecordsByEight(p, end);
}

std::uint32_t takeSixPlaceRun(const char*, const char*, std::uint32_t, std::uint32_t*) {
  return 0;
}

#endif
