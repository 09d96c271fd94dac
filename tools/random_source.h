// Random draws for the example profiles: explicit distributions over std::mt19937, whose output
// is fixed by the C++ standard, so the profiles come out byte-identical with every library.
#pragma once

#include <cstdint>
#include <random>

class RandomSource {
 public:
  explicit RandomSource(std::uint32_t seed) : engine_(seed) {}

  // Uniform in [0, 1): one 32-bit draw scaled exactly.
  double unit() { return engine_() * 0x1p-32; }

  // Uniform in [low, high).
  double between(double low, double high) { return low + (high - low) * unit(); }

  // Uniform integer in [0, count), count > 0: multiply-shift of one 32-bit draw.
  std::uint32_t below(std::uint32_t count) {
    return static_cast<std::uint32_t>((std::uint64_t{engine_()} * count) >> 32);
  }

  // Uniform integer in [low, high].
  int inRange(int low, int high) {
    return low + static_cast<int>(below(static_cast<std::uint32_t>(high - low + 1)));
  }

 private:
  std::mt19937 engine_;
};
