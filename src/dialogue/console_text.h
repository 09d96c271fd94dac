// The console as text: answers read line by line (LF, CR LF or a lone CR ends a line) and
// lines written with CR LF, handed over at once on a terminal and in blocks otherwise.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "numbers/bounded_text.h"
#include "numbers/char_stream.h"

class ConsoleOutput;

// Standard input as a character stream; line ends arrive as a single LF. Before it waits for
// input it hands over the tied output, so a prompt is always seen before its answer is read,
// also by a program that drives the dialogue through pipes.
class ConsoleInput : public CharStream {
 public:
  explicit ConsoleInput(ConsoleOutput* tiedOutput = nullptr) : tiedOutput_(tiedOutput) {}

 protected:
  bool refill() override;

 private:
  ConsoleOutput* tiedOutput_;
  std::array<char, 4096> buffer_{};
  bool dropLeadingLineFeed_ = false;  // the last piece ended with CR: its LF may follow
};

class ConsoleOutput {
 public:
  // Adds text to the pending output. With a failure pending, does nothing.
  void write(std::string_view text);
  void writeLineEnd() { write("\r\n"); }
  // Ends one write statement: on a terminal the text is handed over now.
  void endStatement();
  // Hands over everything pending, whatever standard output is. Failures are recorded.
  void flush();
  // The exit steps' flush: hands over what is left, ignoring failures and the break signal.
  void flushAtExit();

 private:
  std::array<char, 16 * 1024> buffer_{};
  std::size_t filled_ = 0;
  int terminal_ = -1;  // -1 not asked yet
};

// Passes over blanks and empty lines before an answer. True when the input has ended (or holds
// Ctrl-Z) before any answer: no answer can come any more.
bool answersEnded(CharStream& input);

// Reads one answer line: its first characters up to the text's capacity, exactly as typed; the
// rest of the line and its line end are dropped. At the end of the input the text is empty.
template <std::size_t Capacity>
void readAnswerLine(CharStream& input, BoundedText<Capacity>& text) {
  text.clear();
  for (int c = input.peek(); c != kEndOfStream && c != kCtrlZ && c != '\n'; c = input.peek()) {
    text.append(static_cast<char>(c));
    input.take();
  }
  skipRestOfLine(input);
}

struct Console {
  ConsoleOutput output;
  ConsoleInput input{&output};
};
