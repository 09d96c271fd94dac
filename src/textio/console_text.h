// The console as text: answers read line by line (LF, CR LF or a lone CR ends a line) and
// lines written with CR LF, handed over at once on a terminal and in blocks otherwise.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "textio/char_stream.h"

// Standard input as a character stream; line ends arrive as a single LF.
class ConsoleInput : public CharStream {
 protected:
  bool refill() override;

 private:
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

 private:
  std::array<char, 16 * 1024> buffer_{};
  std::size_t filled_ = 0;
  int terminal_ = -1;  // -1 not asked yet
};

struct Console {
  ConsoleInput input;
  ConsoleOutput output;
};
