// Finds a record again for a message: the line it stands on and its text as found, from the
// place in the file where reading it stopped.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct RecordLocation {
  std::int64_t line = 0;  // from 1; CR LF, a lone CR and a lone LF each end a line
  std::string text;       // the record's word, at most kShownRecordLength characters
};

inline constexpr std::size_t kShownRecordLength = 40;

// The record whose word ends at, or runs on past, byte `offset` of the file `name`: the last
// word that starts before `offset`. nullopt when the file cannot be read or has no word there.
// Reads the file afresh; needs no pending failure to be clear.
std::optional<RecordLocation> locateRecordBefore(std::string_view name, std::uint64_t offset);
