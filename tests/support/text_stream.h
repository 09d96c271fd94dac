// An in-memory character stream for tests: hands its text out in pieces of a chosen size, so
// that tokens and lines cross refills as they do on a real console or file. At its end it can
// record a failure, as a source that fails does.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "failure/run_error.h"
#include "numbers/char_stream.h"

class TextStream : public CharStream {
 public:
  explicit TextStream(std::string text, std::size_t piece = 3, std::uint16_t endFailure = 0)
      : text_(std::move(text)), piece_(piece), endFailure_(endFailure) {}

  // What has not been taken yet.
  std::string rest() const { return std::string(next_, end_) + text_.substr(position_); }

 protected:
  bool refill() override {
    if (position_ >= text_.size()) {
      if (endFailure_ != 0) recordFailure(endFailure_);
      return false;
    }
    std::size_t count = std::min(piece_, text_.size() - position_);
    next_ = text_.data() + position_;
    end_ = next_ + count;
    position_ += count;
    return true;
  }

 private:
  std::string text_;
  std::size_t piece_;
  std::uint16_t endFailure_;
  std::size_t position_ = 0;
};
