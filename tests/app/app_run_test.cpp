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

struct RunResult {
  int status = -1;
  std::string output;
};

// A fresh data folder per run, so tests never touch a player's saves.
std::string TempDir() {
  char pattern[] = "/tmp/fuzzlet-app-test-XXXXXX";
  const char* dir = mkdtemp(pattern);
  return dir ? dir : "/tmp";
}

RunResult RunGame(const std::string& args) {
  RunResult r;
  const std::string dataDir = TempDir();
  const std::string command = std::string(FK_GAME_EXE) + " --data-dir " + dataDir + " " + args + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return r;
  std::array<char, 4096> buffer{};
  size_t n;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) r.output.append(buffer.data(), n);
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
  std::ofstream(file) << "# comment\nweb_host = https://example.org\nthis line has no equals sign\n";
  RunResult r = RunGame("--headless --frames 1 --settings " + file);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.output.find("settings.conf:3"), std::string::npos) << r.output;
  std::filesystem::remove_all(folder);
}

TEST(GameExecutable, ABadOptionExitsNonZero) {
  RunResult r = RunGame("--bogus");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.output.find("unknown option"), std::string::npos);
}

}  // namespace
