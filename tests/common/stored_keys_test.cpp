/*
 * Checks the typed preference keys, the level codes and the narrow-screen rule. The store tests
 * first build a PlayWorld with empty stores, because fk::Read and fk::Write are given a key but no
 * store. Values put in through the raw store and read through the keys, or the other way round,
 * show that both use the same names. The last two tests call plain functions and need no world.
 */
#include "common/stored_keys.h"

#include <gtest/gtest.h>

#include "common/level_codes.h"
#include "common/play_world.h"
#include "common/scene_names.h"
#include "common/screen_shape.h"
#include "platform/core/log.h"

namespace {

TEST(StoredKeys, AnEmptyStoreReadsTheTableDefaults) {
  fktest::PlayWorld world;
  EXPECT_EQ(fk::Read(fk::keys::kActiveWorld), 11);
  EXPECT_EQ(fk::Read(fk::keys::kGameMode), "normal");
  EXPECT_EQ(fk::Read(fk::keys::kAtGameStart), "shuffleLevels");
  EXPECT_EQ(fk::Read(fk::keys::kHealth), 5);
  EXPECT_EQ(fk::Read(fk::keys::kShield), 0);
  EXPECT_EQ(fk::Read(fk::keys::kEasySaved.progress), 11);
  EXPECT_EQ(fk::Read(fk::keys::kNormalSaved.health), 5);
  EXPECT_EQ(fk::Read(fk::keys::kCurrentMission), 1);
  EXPECT_EQ(fk::Read(fk::keys::kAudio), "on");
  EXPECT_EQ(fk::Read(fk::keys::kLocalization), "English");
  EXPECT_FALSE(fk::Read(fk::keys::kSubtitles));
  EXPECT_TRUE(fk::Read(fk::keys::kLevelNames).empty());
  EXPECT_EQ(fk::Read(fk::keys::kCowboyHat), (eng::Vector3{0.7f, 0.5f, 0}));
  EXPECT_EQ(fk::Read(fk::keys::kJoystickBinding[8]), "Button10");
  // A reader with its own default (the bonus room's "hard").
  EXPECT_EQ(fk::ReadOr(fk::keys::kGameMode, "hard"), "hard");
}

// An expected value equal to the stored one means the value is accepted; a different one is the
// key's default and also means a warning must be logged.
struct CheckedCase {
  const fk::keys::IntKey* key;
  int stored;
  int expected;
};

TEST(StoredKeys, CheckedIntsOutOfRangeReadAsTheDefaultWithALogLine) {
  // World codes are not one plain range: 15 lies between 11 and 44 yet reads as 11. Mission 21 is
  // accepted although there are twenty missions, while 0 and below read as 1.
  const CheckedCase cases[] = {
      {&fk::keys::kActiveWorld, 23, 23},  {&fk::keys::kActiveWorld, 44, 44}, {&fk::keys::kActiveWorld, 99, 11},
      {&fk::keys::kActiveWorld, 15, 11},  {&fk::keys::kActiveWorld, 0, 11},  {&fk::keys::kActiveWorld, -11, 11},
      {&fk::keys::kCurrentMission, 21, 21}, {&fk::keys::kCurrentMission, 0, 1}, {&fk::keys::kCurrentMission, -4, 1},
      {&fk::keys::kOutfit, 20, 20},       {&fk::keys::kOutfit, 21, 0},       {&fk::keys::kOutfit, -1, 0},
      {&fk::keys::kNormalSaved.progress, 50, 11},
  };
  fktest::PlayWorld world;
  for (const CheckedCase& c : cases) {
    // A new capture for each case keeps a warning from an earlier case from counting for this one.
    eng::LogCapture log;
    world.Prefs().SetInt(c.key->name, c.stored);
    EXPECT_EQ(fk::Read(*c.key), c.expected) << c.key->name << " = " << c.stored;
    // Checks both directions: 23 reads back as 23 and must log no warning, 99 reads as 11 and must
    // log one naming the key.
    EXPECT_EQ(log.Contains(eng::LogLevel::Warning, c.key->name), c.stored != c.expected) << log.All();
  }
  // A value of another type reads as the default too (the store's rule).
  world.Prefs().SetString("activeWorld", "twenty-one");
  EXPECT_EQ(fk::Read(fk::keys::kActiveWorld), 11);
}

TEST(StoredKeys, WritesAreSeenByLaterReads) {
  fktest::PlayWorld world;
  fk::Write(fk::keys::kLevelNames, {"section001_LC", "section101_CL"});
  fk::Write(fk::keys::kAtGameStart, "loadLevels");
  fk::Write(fk::keys::kTotalTime, 12.5f);
  EXPECT_EQ(fk::Read(fk::keys::kLevelNames), (std::vector<std::string>{"section001_LC", "section101_CL"}));
  EXPECT_EQ(world.Prefs().GetString("atGameStart"), "loadLevels");
  EXPECT_FLOAT_EQ(fk::Read(fk::keys::kTotalTime), 12.5f);
}

// Both digits of a code run from 1 to 4: 45 fails on the second, 51 on the first. The first digit
// picks the world scene, and 24 is a boss level where 23 is not.
TEST(LevelCodes, KindsOfCodesAndTheirWorldScenes) {
  EXPECT_TRUE(fk::IsLevelCode(11));
  EXPECT_TRUE(fk::IsLevelCode(44));
  EXPECT_FALSE(fk::IsLevelCode(10));
  EXPECT_FALSE(fk::IsLevelCode(45));
  EXPECT_FALSE(fk::IsLevelCode(51));
  EXPECT_FALSE(fk::IsLevelCode(-14));
  EXPECT_TRUE(fk::IsBossLevelCode(24));
  EXPECT_FALSE(fk::IsBossLevelCode(23));
  EXPECT_EQ(fk::scenes::WorldSceneOf(13), "03 underground");
  EXPECT_EQ(fk::scenes::WorldSceneOf(24), "04 canyon");
  EXPECT_EQ(fk::scenes::WorldSceneOf(31), "05 jungle");
  EXPECT_EQ(fk::scenes::WorldSceneOf(44), "06 spaceship");
  EXPECT_EQ(fk::scenes::WorldSceneOf(15), "");
}

TEST(ScreenShape, NarrowBelowAnAspectOfOnePointFour) {
  struct Case {
    int width, height;
    bool narrow;
  };
  // The limit itself is not narrow: 1400 by 1000 is exactly 1.4, while 1399 by 1000 is 1.399 and
  // narrow. A screen of zero size counts as narrow.
  const Case cases[] = {{1280, 1024, true}, {1024, 768, true},  {1399, 1000, true}, {1400, 1000, false},
                        {1920, 1080, false}, {2048, 1536, true}, {0, 0, true}};
  for (const Case& c : cases) {
    EXPECT_EQ(fk::IsNarrowScreen(c.width, c.height), c.narrow) << c.width << "x" << c.height;
  }
}

}  // namespace
