// A strict reader of small XML documents for the tests: elements, attributes, text, comments
// and the five entities with character references; anything malformed is an error.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct XmlElement {
  std::string name;
  std::map<std::string, std::string> attributes;
  std::string text;  // the element's own character data, entities decoded
  std::vector<XmlElement> children;

  std::string attribute(const std::string& key) const {
    auto found = attributes.find(key);
    return found == attributes.end() ? "" : found->second;
  }
};

struct XmlDocument {
  std::optional<XmlElement> root;  // empty when the text is not well-formed XML
  std::string error;               // what was wrong, and where
};

XmlDocument parseXml(std::string_view text);

// Every element at or below `root` whose attribute `key` is `value`, in document order.
std::vector<const XmlElement*> findElements(const XmlElement& root, const std::string& key,
                                            const std::string& value);
// Every element at or below `root` of that name, in document order.
std::vector<const XmlElement*> findNamed(const XmlElement& root, const std::string& name);
