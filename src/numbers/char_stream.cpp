// The skip to the end of a line, after a question's answer or a profile record.
#include "numbers/char_stream.h"

#include "failure/run_error.h"

namespace {
constexpr int kCarriageReturn = 13;
constexpr int kLineFeed = 10;
}  // namespace

void skipRestOfLine(CharStream& stream) {
  if (pendingFailure() != 0) return;
  for (int c = stream.peek(); c != kEndOfStream && c != kCtrlZ; c = stream.peek()) {
    stream.take();
    if (c == kLineFeed) return;
    if (c == kCarriageReturn) {
      if (stream.peek() == kLineFeed) stream.take();
      return;
    }
  }
}
