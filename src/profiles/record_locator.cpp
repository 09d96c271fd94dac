// Finds a record again by reading its file from the start and counting line ends.
#include "profiles/record_locator.h"

#include <array>
#include <string>

#include "platform/file_system.h"

namespace {

constexpr unsigned char kLastSeparator = 32;  // codes up to this separate records

// Reads the file byte by byte from its own buffer; every byte passes through `visit`, which
// returns false to stop.
template <typename Visit>
bool readBytes(const char* name, Visit visit) {
  platform::OpenResult opened = platform::openFileForReading(name);
  if (opened.failure != 0) return false;
  std::array<char, 64 * 1024> buffer{};
  bool ok = true;
  for (bool going = true; going;) {
    platform::IoResult read = platform::readFile(opened.handle, buffer.data(), buffer.size());
    if (read.failure != 0) ok = false;
    if (read.failure != 0 || read.count == 0) break;
    for (std::size_t i = 0; i < read.count && going; ++i) going = visit(buffer[i]);
  }
  platform::closeFile(opened.handle);
  return ok;
}

}  // namespace

std::optional<RecordLocation> locateRecordBefore(std::string_view name, std::uint64_t offset) {
  std::string path(name);
  RecordLocation found;
  RecordLocation current;
  current.line = 1;
  std::uint64_t position = 0;
  bool inWord = false;
  bool afterCarriageReturn = false;
  bool haveWord = false;
  auto visit = [&](char c) {
    unsigned char byte = static_cast<unsigned char>(c);
    if (byte <= kLastSeparator || byte == 26) {
      // A word that started before the offset is complete: it is the one.
      if (inWord && position >= offset) return false;
      inWord = false;
      if (c == '\n' && !afterCarriageReturn) ++current.line;
      if (c == '\r') ++current.line;
      afterCarriageReturn = c == '\r';
    } else {
      afterCarriageReturn = false;
      if (!inWord) {
        if (position >= offset) return false;
        inWord = true;
        haveWord = true;
        found.line = current.line;
        found.text.clear();
      }
      if (found.text.size() < kShownRecordLength) found.text.push_back(c);
    }
    ++position;
    return true;
  };
  if (!readBytes(path.c_str(), visit) || !haveWord) return std::nullopt;
  return found;
}
