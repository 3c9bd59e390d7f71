#pragma once
// The engine's one random generator: seedable, with a scripted replacement for tests.

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>

namespace eng {

class RandomSource {
 public:
  virtual ~RandomSource() = default;
  virtual void Seed(uint32_t seed) = 0;
  // [min, max) for ints (min when max <= min); [min, max] for floats; [0, 1] for Value.
  virtual int Range(int min, int max) = 0;
  virtual float Range(float min, float max) = 0;
  virtual float Value() = 0;
};

// xoshiro128** seeded through splitmix64: the same numbers on every platform.
class DefaultRandom final : public RandomSource {
 public:
  DefaultRandom() { Seed(0); }
  void Seed(uint32_t seed) override;
  int Range(int min, int max) override;
  float Range(float min, float max) override;
  float Value() override;

 private:
  uint32_t Next();
  uint32_t s_[4]{};
};

// Hands out scripted values in order: ints for int ranges, floats for float ranges and
// Value(). A scripted value outside the asked range is clamped into it. When the script
// runs dry it falls back to the low end of each range.
class ScriptedRandom final : public RandomSource {
 public:
  ScriptedRandom& Ints(std::initializer_list<int> values);
  ScriptedRandom& Floats(std::initializer_list<float> values);
  void Seed(uint32_t seed) override { lastSeed_ = seed; }
  int Range(int min, int max) override;
  float Range(float min, float max) override;
  float Value() override { return Range(0.0f, 1.0f); }
  uint32_t LastSeed() const { return lastSeed_; }
  size_t IntsLeft() const { return ints_.size(); }
  size_t FloatsLeft() const { return floats_.size(); }

 private:
  std::deque<int> ints_;
  std::deque<float> floats_;
  uint32_t lastSeed_ = 0;
};

// The engine generator, for game code.
class Random {
 public:
  static void Seed(uint32_t seed);
  // Seeds with the millisecond part (0 to 999) of the wall clock, or with the replay seed when
  // one is set, so that a run given a seed can be played again draw for draw.
  static void SeedFromClock();
  // The executable's --seed; nullopt goes back to the clock.
  static void SetReplaySeed(std::optional<uint32_t> seed);
  static int Range(int min, int max);
  static float Range(float min, float max);
  static float Value();
  // Replaces the generator (tests); null restores the default one.
  static void SetSource(std::shared_ptr<RandomSource> source);
  static RandomSource& Source();
};

}  // namespace eng
