// SVG text built element by element; the names and values written are escaped here, once.
#include "reports/svg_writer.h"

#include <cassert>
#include <cmath>

#include "reports/figure_text.h"

namespace {

// The length of the UTF-8 sequence that starts the text, 0 when it is not a valid one.
std::size_t utf8Length(std::string_view text) {
  // text must not be empty, since its first byte is read unchecked; xmlEscaped calls it only on
  // non-empty text.
  const auto lead = static_cast<unsigned char>(text[0]);
  // The lead byte gives the length: below 0x80 one byte, 0xC2 to 0xDF two, 0xE0 to 0xEF three,
  // 0xF0 to 0xF4 four; continuation bytes, the overlong leads 0xC0 and 0xC1, and 0xF5 up give 0.
  std::size_t length = lead < 0x80                   ? 1
                       : lead >= 0xC2 && lead < 0xE0 ? 2
                       : lead >= 0xE0 && lead < 0xF0 ? 3
                       : lead >= 0xF0 && lead < 0xF5 ? 4
                                                     : 0;
  // A sequence cut short by the end of the text is not valid.
  if (length == 0 || length > text.size()) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return 0;
  }
  // Overlong forms, surrogates and code points beyond U+10FFFF are no characters.
  const auto second = static_cast<unsigned char>(text.size() > 1 ? text[1] : 0);
  // E.g. E0 80 80 would be an overlong form of U+0000 and ED A0 80 a surrogate; both are rejected
  // by their second byte.
  if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second >= 0xA0) ||
      (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second >= 0x90)) {
    return 0;
  }
  return length;
}

}  // namespace

std::string xmlEscaped(std::string_view text) {
  std::string escaped;
  while (!text.empty()) {
    const char c = text[0];
    std::size_t length = utf8Length(text);
    // A byte that starts no valid sequence becomes one '?', and the scan moves on a single byte so
    // the next byte is tried as a lead; control characters other than tab, LF and CR also become
    // '?'.
    if (length == 0 ||
        (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r')) {
      escaped += '?';
      length = 1;
    } else if (c == '&') {
      escaped += "&amp;";
    } else if (c == '<') {
      escaped += "&lt;";
    } else if (c == '>') {
      escaped += "&gt;";
    } else if (c == '"') {
      escaped += "&quot;";
    } else if (c == '\'') {
      escaped += "&apos;";
    } else {
      // A valid sequence is copied whole, never split.
      escaped.append(text.substr(0, length));
    }
    text.remove_prefix(length);
  }
  return escaped;
}

std::string svgNumber(double value) {
  // Two decimals with trailing zeros dropped, through shortText.
  return shortText(value, 2);
}

SvgWriter::SvgWriter(double width, double height) {
  text_ = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  const std::string w = svgNumber(width);
  const std::string h = svgNumber(height);
  // The svg element opened here stays open until finish closes it.
  open("svg", {{"xmlns", "http://www.w3.org/2000/svg"},
               {"width", w},
               {"height", h},
               {"viewBox", "0 0 " + w + " " + h}});
}

void SvgWriter::startTag(std::string_view name, SvgAttributes attributes) {
  // Each open element indents the tag by two spaces.
  text_.append(openNames_.size() * 2, ' ');
  text_ += '<';
  text_ += name;
  addAttributes(attributes);
}

void SvgWriter::addAttributes(SvgAttributes attributes) {
  for (const auto& [key, value] : attributes) {
    text_ += ' ';
    text_ += key;
    text_ += "=\"" + xmlEscaped(value) + '"';
  }
}

void SvgWriter::open(std::string_view name, SvgAttributes attributes) {
  startTag(name, attributes);
  text_ += ">\n";
  openNames_.emplace_back(name);
}

void SvgWriter::close() {
  assert(!openNames_.empty());
  // The name is copied before pop_back destroys the stored string.
  const std::string name = openNames_.back();
  openNames_.pop_back();
  text_.append(openNames_.size() * 2, ' ');
  text_ += "</" + name + ">\n";
}

void SvgWriter::element(std::string_view name, SvgAttributes attributes) {
  startTag(name, attributes);
  text_ += "/>\n";
}

void SvgWriter::textElement(std::string_view name, std::string_view content) {
  startTag(name, {});
  text_ += '>' + xmlEscaped(content) + "</";
  text_ += name;
  text_ += ">\n";
}

void SvgWriter::text(double x, double y, std::string_view content, SvgAttributes attributes) {
  // x and y come first, then the caller's attributes.
  startTag("text", {{"x", svgNumber(x)}, {"y", svgNumber(y)}});
  addAttributes(attributes);
  text_ += '>' + xmlEscaped(content) + "</text>\n";
}

std::string SvgWriter::finish() {
  close();  // the svg element
  assert(openNames_.empty());
  // text_ is moved out, so finish gives the document once.
  return std::move(text_);
}
