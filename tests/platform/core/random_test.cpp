/*
 * Checks the number ranges and repeatability of a seeded generator, then puts a scripted source
 * behind the static functions to control what they return. That source is shared by the whole
 * process, so the tests that install one finish by passing null.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "platform/core/random.h"

namespace {

TEST(Random, IntRangesExcludeTheUpperBoundAndFloatRangesIncludeBoth) {
  eng::DefaultRandom r;
  r.Seed(42);
  std::set<int> seen;
  // With 2000 draws over four possible values, a missing one would point to the range and not to
  // chance.
  for (int i = 0; i < 2000; ++i) {
    const int v = r.Range(3, 7);
    ASSERT_GE(v, 3);
    ASSERT_LT(v, 7);
    seen.insert(v);
    const float f = r.Range(-1.0f, 1.0f);
    ASSERT_GE(f, -1.0f);
    ASSERT_LE(f, 1.0f);
  }
  EXPECT_EQ(seen, (std::set<int>{3, 4, 5, 6}));
  // An empty or reversed range returns its first argument.
  EXPECT_EQ(r.Range(5, 5), 5);
  EXPECT_EQ(r.Range(5, 2), 5);
  EXPECT_EQ(r.Range(2.0f, 2.0f), 2.0f);
}

TEST(Random, TheSameSeedGivesTheSameNumbers) {
  eng::DefaultRandom a, b;
  a.Seed(999);
  b.Seed(999);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(a.Range(0, 1000000), b.Range(0, 1000000));
  // Only b restarts while a carries on its sequence; up to two chance matches in 50 are tolerated.
  b.Seed(998);
  int same = 0;
  for (int i = 0; i < 50; ++i) same += a.Range(0, 1000000) == b.Range(0, 1000000);
  EXPECT_LT(same, 3);
}

TEST(Random, ScriptedValuesReplaceTheGenerator) {
  auto scripted = std::make_shared<eng::ScriptedRandom>();
  scripted->Ints({2, 9, 0}).Floats({0.25f, 3.0f});
  eng::Random::SetSource(scripted);
  EXPECT_EQ(eng::Random::Range(0, 5), 2);
  EXPECT_EQ(eng::Random::Range(0, 5), 4);  // clamped into [0, 5)
  EXPECT_EQ(eng::Random::Range(0, 5), 0);
  EXPECT_EQ(eng::Random::Range(0, 5), 0);  // dry: the low end
  EXPECT_EQ(eng::Random::Value(), 0.25f);
  // The scripted 3.0 is clamped to 2.0 itself, since a float range includes its upper end.
  EXPECT_EQ(eng::Random::Range(0.0f, 2.0f), 2.0f);
  eng::Random::Seed(123);
  EXPECT_EQ(scripted->LastSeed(), 123u);
  eng::Random::SetSource(nullptr);
}

// A play scene seeds from the clock; a replay seed stands in for the clock, so a run given one
// draws the same numbers again.
TEST(Random, AReplaySeedStandsInForTheClock) {
  auto scripted = std::make_shared<eng::ScriptedRandom>();
  eng::Random::SetSource(scripted);
  eng::Random::SeedFromClock();
  EXPECT_LT(scripted->LastSeed(), 1000u);
  eng::Random::SetReplaySeed(4321);
  eng::Random::SeedFromClock();
  EXPECT_EQ(scripted->LastSeed(), 4321u);
  eng::Random::SetSource(nullptr);

  eng::Random::SeedFromClock();
  const int first = eng::Random::Range(0, 1000000);
  // This extra draw moves the generator on, so getting the first number again proves that it was
  // reseeded.
  eng::Random::Range(0, 1000000);
  eng::Random::SeedFromClock();
  EXPECT_EQ(eng::Random::Range(0, 1000000), first);
  eng::Random::SetReplaySeed(std::nullopt);
  eng::Random::SetSource(scripted);
  eng::Random::SeedFromClock();
  EXPECT_LT(scripted->LastSeed(), 1000u);
  eng::Random::SetSource(nullptr);
}

}  // namespace
