// A buffered stream of characters that numbers are read from: the console or an open profile.
// Looking at the next character is inline; only an empty buffer calls into the source.
#pragma once

inline constexpr int kEndOfStream = -1;
inline constexpr int kCtrlZ = 26;

class CharStream {
 public:
  virtual ~CharStream() = default;

  // The next character (0 to 255) without taking it; kEndOfStream when none is left.
  int peek() {
    if (next_ == end_ && !refill()) return kEndOfStream;
    return static_cast<unsigned char>(*next_);
  }
  // Takes the character that peek() returned; only valid after peek() returned one.
  void take() { ++next_; }

  // The characters already buffered and not yet taken, for readers that scan a whole piece.
  const char* bufferedBegin() const { return next_; }
  const char* bufferedEnd() const { return end_; }
  // Takes characters up to `position`, which lies within the buffered characters.
  void takeUpTo(const char* position) { next_ = position; }

 protected:
  // Makes next_/end_ hold at least one character. Returns false at the end of the source or
  // after a failure, which the source records as the pending failure.
  virtual bool refill() = 0;

  const char* next_ = nullptr;
  const char* end_ = nullptr;
};

// Takes characters up to and including the next line end: CR LF, a lone CR or a lone LF.
// Stops in front of a Ctrl-Z and at the end of the stream.
void skipRestOfLine(CharStream& stream);
