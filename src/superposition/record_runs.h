// Runs of records in the program's own forms taken many at a time, with AVX2 on processors
// that have it: long runs of zero records "     0" CR LF, the most common of all, and the busy
// stretches of six-place records ("   240" CR LF) of a one- or six-minute profile.
#pragma once

#include <cstdint>

// Skips zero records "     0" CR LF from `p`, a whole number of records before `end`: returns
// where the first other record starts, or a place less than a few records before `end`, from
// where the caller goes on one record at a time.
const char* skipZeroRecords(const char* p, const char* end);

// True when this processor has AVX2, asked once: the runs are then taken with it. False leaves
// takeSixPlaceRun taking nothing, and skipZeroRecords going with SSE2 (or a word at a time).
bool runsTakenWithAvx2();

// Takes six-place records from `p` four at a time while a whole group of four is buffered
// before `end` with a byte to spare, at most `most` records, and each group holds six-place
// records of which at least one is not zero (a group of four zero records "     0" stops the run:
// runs of zeros go faster another way). Puts each record's flow into `flows`, one after the
// other. Returns the records taken, a multiple of four; 0 when runsTakenWithAvx2 is false.
std::uint32_t takeSixPlaceRun(const char* p, const char* end, std::uint32_t most,
                              std::uint32_t* flows);
