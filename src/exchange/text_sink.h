// Where the text of a written profile or exported file goes, piece by piece: the output file,
// or a string in the tests.
#pragma once

#include <string_view>

class TextSink {
 public:
  virtual ~TextSink() = default;
  // Appends the text. A sink that fails records it its own way (a file: the pending failure);
  // the writers keep going and the caller checks afterwards.
  virtual void write(std::string_view text) = 0;
};
