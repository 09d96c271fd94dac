// A text sink into a string, and the lines of a text, for the tests of written files.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "exchange/text_sink.h"

class StringSink : public TextSink {
 public:
  void write(std::string_view text) override { text_ += text; }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

// The lines of a text that ends every line with `lineEnd`; a text that does not end with it
// gives a last line with "<unterminated>" in front.
inline std::vector<std::string> linesOf(std::string_view text, std::string_view lineEnd) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    std::size_t end = text.find(lineEnd);
    if (end == std::string_view::npos) {
      lines.push_back("<unterminated>" + std::string(text));
      break;
    }
    lines.emplace_back(text.substr(0, end));
    text.remove_prefix(end + lineEnd.size());
  }
  return lines;
}
