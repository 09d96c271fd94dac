// The common record in one quick scan: separators, a plain decimal number such as "     0",
// "  240.0" or "-12.5", and the rest of its line, all within the characters already buffered.
#pragma once

#include "textio/real48.h"

struct ScannedRecord {
  Real48 value;
  const char* next = nullptr;  // just behind the record's line end (or in front of a Ctrl-Z)
};

// True when [begin, end) starts with a record in the plain form whose line end is also there;
// the value is then correctly rounded, as the general reader would give it. False for anything
// else (exponents, hex, bad numbers, a record cut by the end of the buffer): nothing is taken,
// and the general reader handles it.
bool scanPlainRecord(const char* begin, const char* end, ScannedRecord& record);
