// Reading one number token from a character stream: the console or a profile record.
#pragma once

#include <cstdint>

#include "numbers/char_stream.h"
#include "numbers/real48.h"

// Skips separators (codes 0 to 32, not Ctrl-Z), takes a token of at most 32 characters and
// converts it. End of input or Ctrl-Z before a token gives 0 without failure. A token that is
// not wholly an integer records failure 106 and gives 0. With a failure pending, gives 0.
std::int32_t readInteger(CharStream& stream);

// The same for a real, with tokens of at most 64 characters; failure 106 as above.
Real48 readReal(CharStream& stream);
