// An in-memory character stream for tests: hands its text out in pieces of a chosen size, so
// that tokens and lines cross refills as they do on a real console or file.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>

#include "textio/char_stream.h"

class TextStream : public CharStream {
 public:
  explicit TextStream(std::string text, std::size_t pieceSize = 3)
      : text_(std::move(text)), pieceSize_(pieceSize) {}

  // What has not been taken yet.
  std::string rest() {
    std::string pending(next_, end_);
    return pending + text_.substr(handedOut_);
  }

 protected:
  bool refill() override {
    if (handedOut_ >= text_.size()) return false;
    std::size_t count = std::min(pieceSize_, text_.size() - handedOut_);
    next_ = text_.data() + handedOut_;
    end_ = next_ + count;
    handedOut_ += count;
    return true;
  }

 private:
  std::string text_;
  std::size_t pieceSize_;
  std::size_t handedOut_ = 0;
};
