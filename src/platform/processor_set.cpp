// Reading the system's processor lists, and choosing a processor apart from another.
#include "platform/processor_set.h"

#include <charconv>

namespace {

// A processor number at the front of `text`, taken off it.
std::optional<int> takeNumber(std::string_view& text) {
  int number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // from_chars fails on empty text or a leading non-digit; negative numbers and ones past the set,
  // such as "1024", are refused too, so every number taken can index a ProcessorSet.
  if (error != std::errc{} || number < 0 || number >= platform::kMostProcessors) {
    return std::nullopt;
  }
  text.remove_prefix(static_cast<std::size_t>(end - text.data()));
  return number;
}

}  // namespace

std::optional<platform::ProcessorSet> platform::parseProcessorList(std::string_view text) {
  // Only one trailing LF is dropped; an empty list then gives nothing.
  if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
  if (text.empty()) return std::nullopt;
  ProcessorSet set;
  while (true) {
    const std::optional<int> first = takeNumber(text);
    if (!first) return std::nullopt;
    int last = *first;
    if (!text.empty() && text.front() == '-') {
      text.remove_prefix(1);
      const std::optional<int> end = takeNumber(text);
      // A backward range such as "3-1" makes the whole list invalid.
      if (!end || *end < *first) return std::nullopt;
      last = *end;
    }
    for (int processor = *first; processor <= last; ++processor) set.set(processor);
    if (text.empty()) return set;
    // Only a comma may follow a number or range, so "0 1" fails.
    if (text.front() != ',') return std::nullopt;
    text.remove_prefix(1);
  }
}

int platform::processorApartFrom(int here, const ProcessorSet& usable,
                                 const ProcessorSet& coreOfHere) {
  int sameCore = -1;
  // Steps run from 1 to kMostProcessors - 1, so `here` is never chosen; with here 1023, step 1
  // gives processor 0.
  for (int step = 1; step < kMostProcessors; ++step) {
    const int processor = (here + step) % kMostProcessors;
    if (!usable.test(static_cast<std::size_t>(processor))) continue;
    if (!coreOfHere.test(static_cast<std::size_t>(processor))) return processor;
    // Only the first sibling found is kept, as the answer when no other core is usable.
    if (sameCore < 0) sameCore = processor;
  }
  return sameCore;
}
