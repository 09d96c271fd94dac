// The lines of an exported file, each written whole with its line end: LF, or CR LF on request.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "exchange/text_sink.h"

class ExportLines {
 public:
  ExportLines(TextSink& sink, bool crlf) : sink_(sink), lineEnd_(crlf ? "\r\n" : "\n") {}

  // Writes the pieces, one after the other, and the line end.
  void write(std::initializer_list<std::string_view> pieces) {
    line_.clear();
    for (std::string_view piece : pieces) line_ += piece;
    line_ += lineEnd_;
    sink_.write(line_);
  }

 private:
  TextSink& sink_;
  std::string_view lineEnd_;
  std::string line_;  // kept, so that its room serves every line
};
