/*
 * Calls fk::ParseCommandLine directly with argument lists, without starting the game. An accepted
 * list is checked through the Options it fills, a refused one through the return value and the
 * error text.
 */
#include <gtest/gtest.h>

#include "app/command_line.h"

namespace {

TEST(CommandLine, ReadsEveryOption) {
  fk::Options o;
  std::string error;
  ASSERT_TRUE(fk::ParseCommandLine({"--headless", "--frames", "120", "--input", "walk.txt", "--scene", "03 underground",
                                    "--data-dir", "/tmp/d", "--settings", "s.conf", "--seed", "7", "--screenshot",
                                    "shot.png", "--screenshot-frame", "30"},
                                   o, error))
      << error;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.frames, 120);
  EXPECT_EQ(o.inputScript, "walk.txt");
  // No shell splits these arguments, so a scene name with a space is simply one element.
  EXPECT_EQ(o.scene, "03 underground");
  EXPECT_EQ(o.dataDir, "/tmp/d");
  EXPECT_EQ(o.settingsFile, "s.conf");
  EXPECT_EQ(o.seed, 7u);
  EXPECT_EQ(o.screenshotFile, "shot.png");
  EXPECT_EQ(o.screenshotFrame, 30);
}

TEST(CommandLine, RefusesBadArgumentsNamingThem) {
  struct Case {
    std::vector<std::string> args;
    const char* error;
  };
  // An option in the place of a value counts as a missing value: "--scene --headless" does not ask
  // for a scene called "--headless". A negative count gets the same message as a word.
  for (const Case& c : {Case{{"--frames"}, "--frames needs a value"},
                        Case{{"--frames", "ten"}, "--frames expects a whole number"},
                        Case{{"--frames", "-3"}, "--frames expects a whole number"},
                        Case{{"--scene", "--headless"}, "--scene needs a value"},
                        Case{{"--fly"}, "unknown option \"--fly\""}}) {
    fk::Options o;
    std::string error;
    EXPECT_FALSE(fk::ParseCommandLine(c.args, o, error));
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

}  // namespace
