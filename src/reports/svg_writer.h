// A small writer of SVG text: elements with attributes, text content, every value escaped.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using SvgAttributes = std::initializer_list<std::pair<std::string_view, std::string>>;

// The text with &, <, >, " and ' as entities, control characters other than tab and line ends
// and bytes that are not UTF-8 replaced by "?", so that any file name makes valid XML.
std::string xmlEscaped(std::string_view text);
// A coordinate or length: at most two decimals, no trailing zeros ("12.5", "3", "-0.25").
std::string svgNumber(double value);

class SvgWriter {
 public:
  SvgWriter(double width, double height);

  // <name attributes>: closed by close().
  void open(std::string_view name, SvgAttributes attributes = {});
  void close();
  // <name attributes/>
  void element(std::string_view name, SvgAttributes attributes);
  // <name>content</name>, e.g. the title of the element that holds it.
  void textElement(std::string_view name, std::string_view content);
  // <text attributes>content</text> at x, y.
  void text(double x, double y, std::string_view content, SvgAttributes attributes = {});
  // The whole document; every element opened must be closed.
  std::string finish();

 private:
  void startTag(std::string_view name, SvgAttributes attributes);
  void addAttributes(SvgAttributes attributes);

  std::string text_;
  std::vector<std::string> openNames_;
};
