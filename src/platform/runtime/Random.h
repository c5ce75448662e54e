#pragma once
// The platform's pseudo-random generator, the stand-in for the system's
// `random()`: non-negative integers from 0 to 2^31 − 1. Unseeded it starts from
// a seed that differs from run to run; seeding it (the `--seed N` option, the
// script command `seed N`) makes every later value repeatable, so a scripted
// session places its number markers at the same places every time.
//
// The sequence of a seed is fixed by the standard's 64-bit Mersenne Twister, so
// it is the same with every compiler and library. Safe from any thread.

#include <cstdint>
#include <optional>
#include <string_view>

namespace lv {

class Random {
 public:
  Random() = delete;

  // The largest value random() gives.
  static constexpr int64_t kMaximum = 0x7fffffff;

  // The next value, 0 … kMaximum.
  static int64_t random();
  // Starts the sequence again from `seed`.
  static void seed(uint64_t seed);
  // A seed as written on a command line or in a script: a whole decimal number
  // from 0 to 2^64 − 1, nothing else; none otherwise.
  static std::optional<uint64_t> parseSeed(std::string_view text);
};

}  // namespace lv
