// Length-counted texts of fixed capacity: names, answers and number texts of the run.
// Storing a longer text keeps its first characters, so nothing here ever allocates.
#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <string_view>

template <std::size_t Capacity>
class BoundedText {
 public:
  BoundedText() { chars_[0] = '\0'; }
  explicit BoundedText(std::string_view text) { assign(text); }

  // Replaces the content; a text longer than the capacity keeps its first characters.
  void assign(std::string_view text) {
    length_ = 0;
    append(text);
  }
  // Appends as much of the text as still fits.
  void append(std::string_view text) {
    std::size_t room = Capacity - length_;
    std::size_t count = text.size() < room ? text.size() : room;
    if (count > 0) std::memcpy(chars_.data() + length_, text.data(), count);
    length_ += count;
    chars_[length_] = '\0';
  }
  void append(char c) {
    if (length_ < Capacity) chars_[length_++] = c;
    chars_[length_] = '\0';
  }
  void clear() {
    length_ = 0;
    chars_[0] = '\0';
  }

  std::string_view view() const { return std::string_view(chars_.data(), length_); }
  std::size_t size() const { return length_; }
  bool empty() const { return length_ == 0; }
  static constexpr std::size_t capacity() { return Capacity; }

  // The content followed by a NUL, for the file system; a name ends at an embedded NUL.
  const char* c_str() const { return chars_.data(); }

 private:
  // Always NUL-terminated behind the content; nothing behind that is ever read.
  std::array<char, Capacity + 1> chars_;
  std::size_t length_ = 0;
};

// A rendered number: the longest real (about 1.7e38 with one decimal) fits with room to spare.
using NumberText = BoundedText<64>;

// The text as a bounded text of the given capacity keeps it: its first characters.
template <std::size_t Capacity>
BoundedText<Capacity> storeText(std::string_view text) {
  return BoundedText<Capacity>(text);
}
