// The standard profile name TTDHWVVV, cut from the plain decimal texts of time scale and volume.
#include "profiles/standard_name.h"

#include <cassert>

#include "numbers/number_format.h"

namespace {

// The first `count` characters of a number's text: the fields never take digits from its end.
std::string_view leading(const NumberText& text, std::size_t count) {
  // substr from position 0 never throws, and a count beyond the text's length gives the whole
  // text.
  return text.view().substr(0, count);
}

}  // namespace

// The name is the time scale as two digits, then "DHW", then the volume as three digits, each
// padded with leading zeros. For example, scale 6 and 45 hectolitres give "06DHW045".
void buildStandardName(std::uint8_t entry, std::int16_t hectolitres, ProfileNameTable& names,
                       bool /*hasIdentical*/, std::int16_t timeScale) {
  assert(entry < kNameEntries);
  const NumberText scaleText = formatInteger(timeScale, 0);
  const NumberText volumeText = formatInteger(hectolitres, 0);
  FileNameText& name = names[entry];
  name.clear();
  if (timeScale < 10) {
    name.append('0');
    name.append(leading(scaleText, 1));
  } else {
    name.append(leading(scaleText, 2));
  }
  name.append("DHW");
  // Zeros pad the volume to three places: 7 gives "007", 45 gives "045" and 250 stays "250".
  if (hectolitres < 10) {
    name.append("00");
    name.append(leading(volumeText, 1));
  } else if (hectolitres < 100) {
    name.append('0');
    name.append(leading(volumeText, 2));
  } else {
    name.append(leading(volumeText, 3));
  }
}

std::string standardProfileFileName(std::int16_t timeScale, std::int16_t hectolitres) {
  ProfileNameTable names;
  // Entry 1 of a local table holds the name, so (60, 120) returns "60DHW120.txt".
  buildStandardName(1, hectolitres, names, false, timeScale);
  return std::string(names[1].view()) + ".txt";
}

std::optional<StandardNameParts> parseStandardFileName(std::string_view fileName) {
  auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  auto sameLetters = [](std::string_view text, std::string_view upper) {
    for (std::size_t i = 0; i < upper.size(); ++i) {
      char c = text[i];
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
      if (c != upper[i]) return false;
    }
    return true;
  };
  // The length test runs first, so every index and substring after it lies inside the name.
  // Letters are compared after upper-casing, so "06dhw045.txt" is accepted.
  if (fileName.size() != 12 || !isDigit(fileName[0]) || !isDigit(fileName[1]) ||
      !sameLetters(fileName.substr(2, 3), "DHW") || !isDigit(fileName[5]) ||
      !isDigit(fileName[6]) || !isDigit(fileName[7]) ||
      !sameLetters(fileName.substr(8, 4), ".TXT")) {
    return std::nullopt;
  }
  auto digitsValue = [](std::string_view digits) {
    int value = 0;
    for (char c : digits) value = value * 10 + (c - '0');
    // At most three digits reach here, so the value stays below 1000 and fits the 16-bit result.
    return static_cast<std::int16_t>(value);
  };
  std::int16_t timeScale = digitsValue(fileName.substr(0, 2));
  // Only steps 1, 6 and 60 are accepted, so "05DHW100.txt" gives no result. The volume digits are
  // not limited any further.
  if (timeScale != 1 && timeScale != 6 && timeScale != 60) return std::nullopt;
  return StandardNameParts{timeScale, digitsValue(fileName.substr(5, 3))};
}
