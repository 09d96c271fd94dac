// Sets of processors as the system numbers them, and the choice of a processor for the second
// thread of the pass: not one that shares a core with the first.
#pragma once

#include <bitset>
#include <optional>
#include <string_view>

namespace platform {

// As many processors as the system's thread placement handles (a cpu_set_t on Linux).
inline constexpr int kMostProcessors = 1024;
using ProcessorSet = std::bitset<kMostProcessors>;

// A list such as the system gives it for a core's hardware threads: "3", "0,4", "0-1" or
// "0-1,8-9", with or without a line end; nothing for anything else.
std::optional<ProcessorSet> parseProcessorList(std::string_view text);

// The processor for a thread that should run beside one on `here`: the first usable one after
// `here` (from the first again past the last) that does not share its core (is not in
// `coreOfHere`, which may hold `here` itself); where all do, the first usable one after `here`
// all the same; -1 where `here` is the only usable processor.
int processorApartFrom(int here, const ProcessorSet& usable, const ProcessorSet& coreOfHere);

}  // namespace platform
