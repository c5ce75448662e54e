/*
 * Keeps one process-wide 64-bit Mersenne Twister behind a mutex, so random() and seed() on any
 * thread draw from and restart the same sequence. parseSeed turns command-line or script text into
 * a seed.
 */
#include "platform/runtime/Random.h"

#include <charconv>
#include <mutex>
#include <random>

namespace lv {

namespace {

struct Generator {
  std::mutex mutex;
  std::mt19937_64 engine{std::random_device{}()};
};

Generator& generator() {
  static Generator g;
  return g;
}

}  // namespace

int64_t Random::random() {
  Generator& g = generator();
  std::lock_guard lock(g.mutex);
  // The top 31 bits: the low bits of a generator are the weakest.
  return static_cast<int64_t>(g.engine() >> 33);
}

void Random::seed(uint64_t seed) {
  Generator& g = generator();
  std::lock_guard lock(g.mutex);
  g.engine.seed(seed);
}

std::optional<uint64_t> Random::parseSeed(std::string_view text) {
  uint64_t value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // Rejects empty text, any sign, values past 2^64 − 1 and trailing characters. For "12x",
  // from_chars stops at 'x', so ptr != end and the result is none.
  if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

}  // namespace lv
