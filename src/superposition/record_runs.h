// Runs of records in the program's own forms taken many at a time, with AVX2 on processors
// that have it: long runs of zero records "     0" CR LF, the most common of all, and the busy
// stretches of six-place records ("   240" CR LF) of a one- or six-minute profile.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

#include "profiles/record_scan.h"

// How many of the eight records in the 64 characters at `p` are zero records "     0" CR LF
// before the first other one: 8 when all are.
inline unsigned leadingZeroRecords(const char* p) {
#if defined(__SSE2__) || defined(_M_X64)
  // SSE2 is part of every x86-64 processor: four comparisons of sixteen characters, one bit a
  // character, a run of ones as long as the zero records.
  const __m128i zeros = _mm_set1_epi64x(static_cast<long long>(kZeroRecordWord));
  std::uint64_t same = 0;
  for (int part = 0; part < 4; ++part) {
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * part));
    const auto bits = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, zeros)));
    same |= std::uint64_t{bits} << (16 * part);
  }
  return static_cast<unsigned>(std::countr_one(same)) / 8;
#else
  unsigned records = 0;
  std::uint64_t eight = 0;
  while (records < 8 && (std::memcpy(&eight, p + 8 * records, 8), eight == kZeroRecordWord)) {
    ++records;
  }
  return records;
#endif
}

// Skips zero records "     0" CR LF from `p`, a whole number of records before `end`: returns
// where the first other record starts, or a place less than a few records before `end`, from
// where the caller goes on one record at a time.
const char* skipZeroRecords(const char* p, const char* end);

// True when this processor has AVX2, asked once: the runs are then taken with it. False leaves
// takeSixPlaceRun taking nothing, and skipZeroRecords going with SSE2 (or a word at a time).
bool runsTakenWithAvx2();

// Takes six-place records from `p` four at a time while a whole group of four is buffered
// before `end` with a byte to spare, at most `most` records, and each group holds six-place
// records, zero records "     0" among them; eight zero records in a row stop the run (runs of
// zeros go faster skipped). Puts each record's flow into `flows`, one after the other. Returns
// the records taken, a multiple of four; 0 when runsTakenWithAvx2 is false.
std::uint32_t takeSixPlaceRun(const char* p, const char* end, std::uint32_t most,
                              std::uint32_t* flows);
