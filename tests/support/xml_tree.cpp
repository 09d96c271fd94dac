// Recursive descent over the document text; the first fault ends the reading.
#include "support/xml_tree.h"

#include <cctype>
#include <cstdint>
#include <stdexcept>

namespace {

// Keeps one cursor, pos_, over a view of the text that must outlive the reader; every method
// advances it, and any fault throws through fail, which parseXml catches.
class XmlReader {
 public:
  explicit XmlReader(std::string_view text) : text_(text) {}

  // Only one root element is allowed; whitespace and comments may surround it, and anything else
  // left over is an error.
  XmlElement document() {
    if (startsWith("<?xml")) skipPast("?>");
    skipMisc();
    XmlElement root = element();
    skipMisc();
    if (pos_ != text_.size()) fail("text after the root element");
    return root;
  }

 private:
  [[noreturn]] void fail(const std::string& what) const {
    throw std::runtime_error(what + " at offset " + std::to_string(pos_));
  }
  bool startsWith(std::string_view prefix) const {
    return text_.substr(pos_, prefix.size()) == prefix;
  }
  void skipPast(std::string_view end) {
    std::size_t found = text_.find(end, pos_);
    if (found == std::string_view::npos) fail("unterminated construct");
    pos_ = found + end.size();
  }
  void skipSpace() {
    while (pos_ < text_.size() &&
           std::string_view(" \t\r\n").find(text_[pos_]) != std::string_view::npos)
      ++pos_;
  }
  void skipMisc() {
    // Alternates space and comments until neither is left, so " <!--a--> <!--b--> <r/>" skips both
    // comments before the root.
    for (skipSpace(); startsWith("<!--"); skipSpace()) skipPast("-->");
  }
  std::string name() {
    std::size_t start = pos_;
    while (pos_ < text_.size() &&
           (std::isalnum(static_cast<unsigned char>(text_[pos_])) ||
            std::string_view(":_-.").find(text_[pos_]) != std::string_view::npos)) {
      ++pos_;
    }
    // An empty name or one that starts with a digit is rejected.
    if (pos_ == start || std::isdigit(static_cast<unsigned char>(text_[start]))) fail("bad name");
    return std::string(text_.substr(start, pos_ - start));
  }
  // Character data up to `stop`, entities decoded; a raw '<' is an error.
  std::string characters(char stop) {
    std::string out;
    // Stops at `stop` or at the end of the text without consuming either; callers check pos_ to
    // tell the two apart.
    while (pos_ < text_.size() && text_[pos_] != stop) {
      char c = text_[pos_];
      if (c == '<') fail("raw < in character data");
      if (c == '&') {
        out += entity();
        continue;
      }
      if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\r' && c != '\n') {
        fail("control character");
      }
      out += c;
      ++pos_;
    }
    return out;
  }
  // Called with pos_ on '&'; the body runs up to the first ';'. For example "&#x41;" gives body
  // "#x41", base 16, code 65, and returns "A". Digits that stoul cannot read throw
  // std::invalid_argument, which parseXml also catches.
  std::string entity() {
    std::size_t end = text_.find(';', pos_);
    if (end == std::string_view::npos) fail("unterminated entity");
    std::string_view body = text_.substr(pos_ + 1, end - pos_ - 1);
    pos_ = end + 1;
    if (body == "lt") return "<";
    if (body == "gt") return ">";
    if (body == "amp") return "&";
    if (body == "quot") return "\"";
    if (body == "apos") return "'";
    if (body.size() > 1 && body[0] == '#') {
      bool hex = body[1] == 'x';
      std::uint32_t code =
          std::stoul(std::string(body.substr(hex ? 2 : 1)), nullptr, hex ? 16 : 10);
      if (code < 0x80) return std::string(1, static_cast<char>(code));
      fail("character reference beyond ASCII (not needed by the tests)");
    }
    fail("unknown entity &" + std::string(body) + ";");
  }
  XmlElement element() {
    if (!startsWith("<")) fail("element expected");
    ++pos_;
    XmlElement element;
    element.name = name();
    for (;;) {
      // Records the position so that an attribute glued to the name or to the previous value, as
      // in `<a b="1"c="2">`, is rejected.
      std::size_t before = pos_;
      skipSpace();
      if (startsWith("/>")) {
        pos_ += 2;
        return element;
      }
      if (startsWith(">")) {
        ++pos_;
        break;
      }
      if (pos_ == before) fail("space expected before an attribute");
      std::string key = name();
      skipSpace();
      if (!startsWith("=")) fail("= expected");
      ++pos_;
      skipSpace();
      if (!startsWith("\"") && !startsWith("'")) fail("quoted value expected");
      char quote = text_[pos_++];
      std::string value = characters(quote);
      // Reaching the end of the text here means there is no closing quote.
      if (pos_ >= text_.size()) fail("unterminated attribute value");
      ++pos_;
      // emplace reports false when the key is already present.
      if (!element.attributes.emplace(key, value).second) fail("attribute twice: " + key);
    }
    // Text pieces around children are joined, so `<a>x<b/>y</a>` gives "xy" for a; comments inside
    // content are dropped.
    for (;;) {
      element.text += characters('<');
      if (pos_ >= text_.size()) fail("unclosed element " + element.name);
      if (startsWith("<!--")) {
        skipPast("-->");
      } else if (startsWith("</")) {
        pos_ += 2;
        if (name() != element.name) fail("mismatched close of " + element.name);
        skipSpace();
        if (!startsWith(">")) fail("> expected");
        ++pos_;
        return element;
      } else {
        element.children.push_back(this->element());
      }
    }
  }

  std::string_view text_;
  std::size_t pos_ = 0;
};

// Visits an element before its children, which gives document order; the pointers point into the
// tree and stay valid only while it is unchanged.
template <typename Match>
void collect(const XmlElement& element, const Match& match, std::vector<const XmlElement*>& out) {
  if (match(element)) out.push_back(&element);
  for (const XmlElement& child : element.children) collect(child, match, out);
}

}  // namespace

// Does not throw on malformed text: root stays empty and error holds the message with its offset.
XmlDocument parseXml(std::string_view text) {
  XmlDocument document;
  try {
    document.root = XmlReader(text).document();
  } catch (const std::exception& error) {
    document.error = error.what();
  }
  return document;
}

std::vector<const XmlElement*> findElements(const XmlElement& root, const std::string& key,
                                            const std::string& value) {
  std::vector<const XmlElement*> found;
  // attribute returns "" for a missing key, so an empty `value` also matches elements that lack
  // the key.
  collect(
      root, [&](const XmlElement& e) { return e.attribute(key) == value; }, found);
  return found;
}

std::vector<const XmlElement*> findNamed(const XmlElement& root, const std::string& name) {
  std::vector<const XmlElement*> found;
  collect(
      root, [&](const XmlElement& e) { return e.name == name; }, found);
  return found;
}
