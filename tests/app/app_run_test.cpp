// Runs the game's executable the way a player or a script would.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A status of -1 means that no exit code was obtained: the pipe could not be opened, or the
// command did not exit normally.
struct RunResult {
  int status = -1;
  std::string output;
};

// A fresh data folder per run, so tests never touch a player's saves.
std::string TempDir() {
  // mkdtemp writes the folder's name over the six X's, so the pattern has to be a writable array;
  // the return copies it into a string before the array goes out of scope.
  char pattern[] = "/tmp/fuzzlet-app-test-XXXXXX";
  const char* dir = mkdtemp(pattern);
  return dir ? dir : "/tmp";
}

// Runs the game on `dataDir`; a run that hangs is ended after a minute (status 124). With
// `unprivileged`, a root test run plays as "nobody", so that file modes bind as they do for a
// player.
RunResult RunGameOn(const std::string& dataDir, const std::string& args, bool unprivileged = false) {
  RunResult r;
  // After 60 seconds timeout sends a TERM signal, and 5 seconds later a KILL if the game still
  // runs; in that second case the status is 137 rather than 124.
  std::string prefix = "timeout -k 5 60 ";
  // Only root may switch user, so any other user runs the game as itself. Clearing the
  // supplementary groups keeps root's groups from granting access that the file modes deny.
  if (unprivileged && ::geteuid() == 0) prefix += "setpriv --reuid=65534 --regid=65534 --clear-groups ";
  // A shell runs this line, so args must bring its own quotes around a value with spaces. The
  // error stream is merged into the output, which lets the tests search messages from both.
  const std::string command = prefix + FK_GAME_EXE + " --data-dir " + dataDir + " " + args + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return r;
  std::array<char, 4096> buffer{};
  size_t n;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) r.output.append(buffer.data(), n);
  // pclose gives a wait status, not an exit code: an exit with 1 arrives as 256 on Linux, and
  // WEXITSTATUS turns it back into 1. The loop above reads to the end of the stream first, so the
  // game cannot block on a full pipe.
  const int status = pclose(pipe);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// Under root the game runs as "nobody" (see RunGameOn), which must own what it is given.
void GiveToPlayer(const std::string& path) {
  // Giving a file away takes root; otherwise the test's own user created it and also runs the
  // game. A failed assertion here returns from this helper only, and the calling test goes on.
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
  }
}

// The folder can go at once because RunGameOn returns only after the command has ended. Tests that
// prepare the data folder themselves call RunGameOn instead.
RunResult RunGame(const std::string& args) {
  const std::string dataDir = TempDir();
  RunResult r = RunGameOn(dataDir, args);
  std::filesystem::remove_all(dataDir);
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
  // FK_TEST_FIXTURES has to be a string literal, since it is joined to its neighbours at compile
  // time. This scene fails on its data, whereas the one above fails on its name.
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
  std::ofstream(folder + "/start.input") << "frame 400: tap Space\nframe 460: tap Space\nframe 520: tap Space\n"
                                            "frame 5000: tap Space\nframe 5100: tap Space\nframe 5200: tap Space\n"
                                            "frame 5300: tap Space\n";
  // All 5600 frames must finish within the minute that RunGameOn allows, or the status is no
  // longer 0.
  RunResult r = RunGame("--headless --frames 5600 --seed 3 --input " + folder + "/start.input");
  EXPECT_EQ(r.status, 0) << r.output;
  size_t at = 0;
  for (const char* scene : {"companyLogo", "00_CutScene_00", "01 mainMenu", "11_CutScene_01", "02 progressMenu",
                            "03 underground"}) {
    // Each search starts where the previous scene was found, so the names must appear in this
    // order; a scene logged only before its predecessor gives npos and ends the test.
    at = r.output.find(std::string("scene \"") + scene + "\"", at);
    ASSERT_NE(at, std::string::npos) << scene << " not reached in order:\n" << r.output;
  }
  EXPECT_EQ(r.output.find("error:"), std::string::npos) << r.output;
  std::filesystem::remove_all(folder);
}

// A data folder the game cannot use ends the start with the reason and status 1, never an abort.
TEST(GameExecutable, AStoreThatCannotBeUsedEndsTheStartWithItsReason) {
  // Each case spoils a new data folder in its own way and names the text the game must print. The
  // set-ups return void, which the ASSERT macros inside them require.
  struct Case {
    const char* name;
    std::function<void(const std::string& folder)> setUp;
    const char* reason;
  } cases[] = {
      {"key file is a link",
       [](const std::string& folder) {
         std::ofstream(folder + "/elsewhere") << "x";
         // The link's target exists and is readable as a file, so the refusal has to come from the
         // link itself and not from a dangling path.
         ASSERT_EQ(::symlink((folder + "/elsewhere").c_str(), (folder + "/preferences.key").c_str()), 0);
       },
       "preferences.key is a symbolic link"},
      {"key file of mode 000",
       [](const std::string& folder) {
         // Mode 000 stops only an unprivileged user; root would open the file all the same, which
         // is why these runs pass true to RunGameOn.
         std::ofstream(folder + "/preferences.key") << "x";
         ::chmod((folder + "/preferences.key").c_str(), 0);
       },
       "cannot open key file"},
      {"data folder not writable", [](const std::string& folder) { ::chmod(folder.c_str(), 0555); },
       "cannot create key file"},
      {"key file is a FIFO",
       [](const std::string& folder) {
         ASSERT_EQ(::mkfifo((folder + "/preferences.key").c_str(), 0600), 0);
         // With mode 0600 a FIFO still owned by root would be refused for its permissions; handing
         // it over leaves its type as the reason.
         GiveToPlayer(folder + "/preferences.key");
       },
       "preferences.key is not a regular file"},
  };
  for (const Case& c : cases) {
    const std::string folder = TempDir();
    // mkdtemp creates the folder with mode 0700, so "nobody" could not even enter it without
    // owning it.
    GiveToPlayer(folder);
    c.setUp(folder);
    const RunResult r = RunGameOn(folder, "--headless --frames 1 --settings " + folder + "/none.conf", true);
    EXPECT_EQ(r.status, 1) << c.name << ":\n" << r.output;
    EXPECT_NE(r.output.find("fuzzlet: "), std::string::npos) << c.name;
    EXPECT_NE(r.output.find(c.reason), std::string::npos) << c.name << ":\n" << r.output;
    // "terminate called" is what the GNU C++ runtime prints for an uncaught exception, so its
    // absence shows that the failure was handled.
    EXPECT_EQ(r.output.find("terminate called"), std::string::npos) << c.name << ":\n" << r.output;
    ::chmod(folder.c_str(), 0700);
    // Write permission has to be back before this call: in a folder of mode 0555 an ordinary user
    // cannot delete the entries.
    std::filesystem::remove_all(folder);
  }
}

TEST(GameExecutable, AFifoInPlaceOfADataFileNeverHangsTheStart) {
  for (const char* file : {"preferences.store", "editor.store", "preferences.store.bak", "analytics.log"}) {
    const std::string folder = TempDir();
    // Opening a FIFO for reading normally blocks until a writer appears, and none ever does here.
    // A start that waited on it would be ended by timeout and return 124 instead of 0.
    ASSERT_EQ(::mkfifo((folder + "/" + file).c_str(), 0600), 0);
    const RunResult r = RunGameOn(folder, "--headless --frames 30 --settings " + folder + "/none.conf");
    EXPECT_EQ(r.status, 0) << file << ":\n" << r.output;
    std::filesystem::remove_all(folder);
  }
}

TEST(GameExecutable, AnInputScriptMustBeAFileOfBoundedSize) {
  const std::string folder = TempDir();
  std::ofstream drags(folder + "/drags.input");
  for (int i = 0; i < 300; ++i) drags << "frame " << i + 1 << ": drag 0 0 640 360 100000\n";
  // Closing flushes the buffered lines, so the game reads the whole script and not just a part of
  // it.
  drags.close();
  const RunResult many = RunGame("--headless --frames 5 --input " + folder + "/drags.input");
  EXPECT_EQ(many.status, 1);
  EXPECT_NE(many.output.find("input events in all"), std::string::npos) << many.output;
  // Here the script's path is the folder itself, which exists but is no regular file.
  const RunResult dir = RunGame("--headless --frames 5 --input " + folder);
  EXPECT_EQ(dir.status, 1);
  EXPECT_NE(dir.output.find("is a folder, not a regular file"), std::string::npos) << dir.output;
  std::filesystem::remove_all(folder);
}

TEST(GameExecutable, AnOutsideSceneNameReachesTheTerminalEscaped) {
  // The shell's printf turns \033 into a real escape byte, so the game receives a name containing
  // the terminal's clear-screen sequence. The output must show that byte as the four characters
  // \x1b and never raw.
  const RunResult r = RunGame("--headless --frames 1 --scene \"$(printf 'bad\\033[2Jname')\"");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.output.find('\x1b'), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("bad\\x1b[2Jname"), std::string::npos) << r.output;
}

TEST(GameExecutable, ABadOptionExitsNonZero) {
  RunResult r = RunGame("--bogus");
  // A command-line error has its own status, 2; the runs refused for their scene, settings, script
  // or data folder end with 1.
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.output.find("unknown option"), std::string::npos);
}

}  // namespace
