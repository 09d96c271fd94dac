// The standard profile name TTDHWVVV, cut from the plain decimal texts of time scale and volume.
#include "profiles/standard_name.h"

#include <cassert>

#include "numbers/number_format.h"

namespace {

// The first `count` characters of a number's text: the fields never take digits from its end.
std::string_view leading(const NumberText& text, std::size_t count) {
  return text.view().substr(0, count);
}

}  // namespace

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
