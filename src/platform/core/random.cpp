/*
 * Supplies random numbers through a replaceable source. The Random functions forward to one shared
 * RandomSource: the seeded DefaultRandom generator, or another such as ScriptedRandom, which plays
 * back queued values. A replay seed, once set, takes the place of the clock in SeedFromClock.
 */
#include "platform/core/random.h"

#include <algorithm>
#include <chrono>

namespace eng {

void DefaultRandom::Seed(uint32_t seed) {
  uint64_t z = seed;
  // Spreads the seed with splitmix64 steps, so neighbouring seeds start from very different
  // states.
  for (auto& s : s_) {
    z += 0x9E3779B97F4A7C15ull;
    uint64_t x = z;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    s = static_cast<uint32_t>(x ^ (x >> 31));
  }
  // An all-zero state would make Next() return 0 forever.
  if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
}

uint32_t DefaultRandom::Next() {
  // One step of xoshiro128**. The result is taken from the old state, and the order of the xors
  // matters.
  auto rotl = [](uint32_t x, int k) { return (x << k) | (x >> (32 - k)); };
  const uint32_t result = rotl(s_[1] * 5, 7) * 9;
  const uint32_t t = s_[1] << 9;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = rotl(s_[3], 11);
  return result;
}

int DefaultRandom::Range(int min, int max) {
  if (max <= min) return min;
  // Widened to 64 bits because max - min can overflow int. max is exclusive: for Range(3, 7) the
  // span is 4, and a draw of 0x80000000 picks 2, giving 5.
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
  // Lemire's multiply-shift; the tiny bias is irrelevant for game draws.
  const uint64_t pick = (static_cast<uint64_t>(Next()) * span) >> 32;
  return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(pick));
}

float DefaultRandom::Value() {
  // 24 random bits over 2^24 - 1: both 0 and 1 can come out.
  return static_cast<float>(Next() >> 8) / 16777215.0f;
}

float DefaultRandom::Range(float min, float max) {
  return min + (max - min) * Value();
}

ScriptedRandom& ScriptedRandom::Ints(std::initializer_list<int> values) {
  ints_.insert(ints_.end(), values);
  return *this;
}

ScriptedRandom& ScriptedRandom::Floats(std::initializer_list<float> values) {
  floats_.insert(floats_.end(), values);
  return *this;
}

int ScriptedRandom::Range(int min, int max) {
  if (max <= min) {
    // An empty range still uses up one scripted value, though DefaultRandom draws nothing in that
    // case.
    if (!ints_.empty()) ints_.pop_front();
    return min;
  }
  if (ints_.empty()) return min;
  int v = ints_.front();
  ints_.pop_front();
  // Clamped to keep the promised range: a scripted 9 in Range(0, 5) gives 4. Once the queue is
  // empty, min is returned.
  return std::clamp(v, min, max - 1);
}

float ScriptedRandom::Range(float min, float max) {
  if (floats_.empty()) return min;
  float v = floats_.front();
  floats_.pop_front();
  // The bounds are sorted because std::clamp needs low <= high and callers may pass them reversed.
  return std::clamp(v, std::min(min, max), std::max(min, max));
}

namespace {
std::shared_ptr<RandomSource>& Current() {
  static std::shared_ptr<RandomSource> source = std::make_shared<DefaultRandom>();
  return source;
}
std::optional<uint32_t>& ReplaySeed() {
  static std::optional<uint32_t> seed;
  return seed;
}
}  // namespace

void Random::Seed(uint32_t seed) { Current()->Seed(seed); }
void Random::SeedFromClock() {
  if (ReplaySeed()) {
    Current()->Seed(*ReplaySeed());
    return;
  }
  using namespace std::chrono;
  const auto millis = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  // Only the millisecond part is kept, so there are 1000 possible seeds.
  Current()->Seed(static_cast<uint32_t>(millis % 1000));
}
void Random::SetReplaySeed(std::optional<uint32_t> seed) { ReplaySeed() = seed; }
int Random::Range(int min, int max) { return Current()->Range(min, max); }
float Random::Range(float min, float max) { return Current()->Range(min, max); }
float Random::Value() { return Current()->Value(); }
RandomSource& Random::Source() { return *Current(); }
void Random::SetSource(std::shared_ptr<RandomSource> source) {
  // Null brings back a new DefaultRandom, so Current() is not left empty.
  Current() = source ? std::move(source) : std::make_shared<DefaultRandom>();
}

}  // namespace eng
