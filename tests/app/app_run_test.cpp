// Runs the game's executable the way a player or a script would.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>

namespace {

// A status of -1 means no exit code was obtained: the pipe did not open or the command did not
// exit normally. The tests expect 0, 1 or 2, so it fails each of them.
struct RunResult {
  int status = -1;
  std::string output;
};

// A fresh data folder per run, so tests never touch a player's saves.
std::string TempDir() {
  // mkdtemp writes the generated name over the X's, so the pattern has to be a writable array; the
  // name is copied into the returned string before the array goes.
  char pattern[] = "/tmp/fuzzlet-app-test-XXXXXX";
  const char* dir = mkdtemp(pattern);
  return dir ? dir : "/tmp";
}

// Builds one shell command and collects its output until the pipe closes. The shell splits args,
// so a name with a space must arrive quoted; error output is merged in, so a test finds a message
// whichever stream it was printed to.
RunResult RunGame(const std::string& args) {
  RunResult r;
  const std::string dataDir = TempDir();
  const std::string command = std::string(FK_GAME_EXE) + " --data-dir " + dataDir + " " + args + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return r;
  std::array<char, 4096> buffer{};
  size_t n;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) r.output.append(buffer.data(), n);
  // pclose waits for the command to end, so the data folder is removed only after the game has
  // finished with it.
  const int status = pclose(pipe);
  std::filesystem::remove_all(dataDir);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

TEST(GameExecutable, HelpListsTheOptions) {
  RunResult r = RunGame("--help");
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.output.find("--headless"), std::string::npos);
  EXPECT_NE(r.output.find("--data-dir"), std::string::npos);
}

TEST(GameExecutable, RunsTheFirstSceneHeadless) {
  RunResult r = RunGame("--headless --frames 10");
  EXPECT_EQ(r.status, 0) << r.output;
}

TEST(GameExecutable, ASceneThatCannotLoadExitsWithAClearMessage) {
  // The escaped quotes reach the shell and keep the three words together as one scene name.
  RunResult r = RunGame("--headless --frames 1 --scene \"no such scene\"");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.output.find("cannot start scene \"no such scene\""), std::string::npos) << r.output;
  RunResult bad = RunGame("--headless --frames 1 --assets-dir " FK_TEST_FIXTURES "/core --scene broken");
  EXPECT_EQ(bad.status, 1);
  EXPECT_NE(bad.output.find("broken.json: not valid scene data"), std::string::npos) << bad.output;
}

TEST(GameExecutable, AMalformedSettingsFileIsRefusedNamingTheLine) {
  const std::string folder = TempDir();
  const std::string file = folder + "/settings.conf";
  // The temporary stream closes at the end of the statement, so the text is written out before the
  // game starts. The comment line counts too, which makes the faulty line number 3.
  std::ofstream(file) << "# comment\nweb_host = https://example.org\nthis line has no equals sign\n";
  RunResult r = RunGame("--headless --frames 1 --settings " + file);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.output.find("settings.conf:3"), std::string::npos) << r.output;
  std::filesystem::remove_all(folder);
}

TEST(GameExecutable, PlaysAnInputScriptAndRefusesABadOneNamingTheLine) {
  const std::string folder = TempDir();
  std::ofstream(folder + "/good.input") << "frame 2: down Space\nframe 4: up Space\n";
  std::ofstream(folder + "/bad.input") << "frame 2: down Space\nframe 3: down Spcae\n";
  RunResult good = RunGame("--headless --frames 5 --input " + folder + "/good.input");
  EXPECT_EQ(good.status, 0) << good.output;
  RunResult bad = RunGame("--headless --frames 5 --input " + folder + "/bad.input");
  EXPECT_EQ(bad.status, 1);
  EXPECT_NE(bad.output.find("bad.input:2"), std::string::npos) << bad.output;
  std::filesystem::remove_all(folder);
}

TEST(GameExecutable, APlaySceneOfFixtureSegmentsAssemblesItsRun) {
  RunResult r = RunGame("--headless --frames 10 --seed 5 --scene fixture_segmentRun");
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("Health = 5"), std::string::npos) << r.output;
}

// A player's first minutes: the logo and the intro play by themselves, Space picks Play and a
// difficulty in the title menu, the story scene runs, and Space in the progress menu starts the
// first world level.
TEST(GameExecutable, PlaysFromTheFirstSceneIntoTheFirstWorldLevel) {
  const std::string folder = TempDir();
  // No key is tapped between frames 520 and 5000, while the story scene runs; the run then goes on
  // for 300 frames after the last tap.
  std::ofstream(folder + "/start.input") << "frame 400: tap Space\nframe 460: tap Space\nframe 520: tap Space\n"
                                            "frame 5000: tap Space\nframe 5100: tap Space\nframe 5200: tap Space\n"
                                            "frame 5300: tap Space\n";
  RunResult r = RunGame("--headless --frames 5600 --seed 3 --input " + folder + "/start.input");
  EXPECT_EQ(r.status, 0) << r.output;
  size_t at = 0;
  for (const char* scene : {"companyLogo", "00_CutScene_00", "01 mainMenu", "11_CutScene_01", "02 progressMenu",
                            "03 underground"}) {
    // Each search starts at the previous match, so the scenes must appear in this order, though
    // others may come between. The quotes around the name make it match whole.
    at = r.output.find(std::string("scene \"") + scene + "\"", at);
    ASSERT_NE(at, std::string::npos) << scene << " not reached in order:\n" << r.output;
  }
  EXPECT_EQ(r.output.find("error:"), std::string::npos) << r.output;
  std::filesystem::remove_all(folder);
}

TEST(GameExecutable, ABadOptionExitsNonZero) {
  RunResult r = RunGame("--bogus");
  // A refused option exits with 2, while a scene, settings file or input script that cannot be
  // used exits with 1.
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.output.find("unknown option"), std::string::npos);
}

}  // namespace
