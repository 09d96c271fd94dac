// The console as text: line ends of any kind become one LF on input; output is buffered and
// handed over at the end of each write statement on a terminal, in blocks otherwise.
#include "dialogue/console_text.h"

#include "failure/run_error.h"
#include "platform/break_signal.h"
#include "platform/console.h"

namespace {

// Turns CR LF and a lone CR into LF, in place. A CR at the end of the piece may still have
// its LF coming in the next piece; `dropLeadingLineFeed` carries that over.
std::size_t normaliseLineEnds(char* bytes, std::size_t count, bool& dropLeadingLineFeed) {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < count; ++i) {
    char c = bytes[i];
    if (dropLeadingLineFeed) {
      dropLeadingLineFeed = false;
      if (c == '\n') continue;
    }
    if (c == '\r') {
      c = '\n';
      if (i + 1 < count) {
        if (bytes[i + 1] == '\n') ++i;
      } else {
        dropLeadingLineFeed = true;
      }
    }
    bytes[kept++] = c;
  }
  return kept;
}

}  // namespace

bool ConsoleInput::refill() {
  if (tiedOutput_ != nullptr) tiedOutput_->flush();
  while (pendingFailure() == 0) {
    platform::IoResult read = platform::readStandardInput(buffer_.data(), buffer_.size());
    if (platform::breakRequested()) stopForBreak();
    if (read.failure != 0) {
      recordFailure(static_cast<std::uint16_t>(read.failure));
      return false;
    }
    if (read.count == 0) return false;
    std::size_t kept = normaliseLineEnds(buffer_.data(), read.count, dropLeadingLineFeed_);
    if (kept > 0) {
      next_ = buffer_.data();
      end_ = buffer_.data() + kept;
      return true;
    }
  }
  return false;
}

void ConsoleOutput::write(std::string_view text) {
  if (pendingFailure() != 0) return;
  while (!text.empty()) {
    if (filled_ == buffer_.size()) {
      flush();
      if (pendingFailure() != 0) return;
    }
    std::size_t room = buffer_.size() - filled_;
    std::size_t count = text.size() < room ? text.size() : room;
    text.copy(buffer_.data() + filled_, count);
    filled_ += count;
    text.remove_prefix(count);
  }
}

void ConsoleOutput::endStatement() {
  if (terminal_ < 0) terminal_ = platform::standardOutputIsTerminal() ? 1 : 0;
  if (terminal_ == 1) flush();
}

void ConsoleOutput::flush() {
  if (pendingFailure() != 0 || filled_ == 0) return;
  int failure = platform::writeStandardOutput(buffer_.data(), filled_);
  filled_ = 0;
  if (platform::breakRequested()) stopForBreak();
  if (failure != 0) recordFailure(static_cast<std::uint16_t>(failure));
}

void ConsoleOutput::flushAtExit() {
  if (filled_ > 0) platform::writeStandardOutput(buffer_.data(), filled_);
  filled_ = 0;
}

bool answersEnded(CharStream& input) {
  for (int c = input.peek(); c != kEndOfStream && c != kCtrlZ && c <= ' '; c = input.peek()) {
    input.take();
  }
  int next = input.peek();
  return next == kEndOfStream || next == kCtrlZ;
}
