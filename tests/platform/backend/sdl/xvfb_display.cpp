/*
 * Runs an Xvfb server as a child process for as long as the XvfbDisplay object lives. Start finds
 * the program, spawns it with the write end of a pipe, and blocks until the server reports its
 * display number there or the wait runs out. It then publishes the number in DISPLAY for this
 * process and its children. The destructor ends the server.
 */
#include "xvfb_display.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <vector>

extern char** environ;

namespace eng::testing {
namespace {

constexpr int kStartTimeoutMs = 15000;

// An empty PATH entry means the current directory, by shell custom. Returns an empty string when
// no entry holds an executable file of that name.
std::string FindOnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "/usr/bin:/bin");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    const std::filesystem::path candidate = std::filesystem::path(dir.empty() ? "." : dir) / program;
    if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
  }
  return {};
}

}  // namespace

// The guard matters: kill with a pid of -1 would signal every process it may reach. Waiting
// afterwards reaps the child, so no zombie stays behind.
XvfbDisplay::~XvfbDisplay() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
  }
}

std::string XvfbDisplay::Start(int width, int height, bool& missing) {
  missing = false;
  const std::string xvfb = FindOnPath("Xvfb");
  if (xvfb.empty()) {
    missing = true;
    return "Xvfb is not on PATH (install the xvfb package)";
  }
  int fds[2];
  if (pipe(fds) != 0) return "pipe failed";
  // Xvfb writes the display number it chose to this descriptor once it accepts clients.
  const std::string fd = std::to_string(fds[1]);
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  std::vector<std::string> args = {xvfb, "-displayfd", fd, "-screen", "0", screen, "-nolisten", "tcp", "-noreset"};
  std::vector<char*> argv;
  // argv points into the strings of args, which must not change or go away before the spawn.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, xvfb.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // Without closing this copy of the write end, a server that dies early would not show up as end
  // of file on the read end.
  close(fds[1]);
  if (rc != 0) {
    close(fds[0]);
    return "cannot start " + xvfb;
  }
  // Stored before the wait, so the destructor also ends a server that never reported.
  pid_ = pid;
  std::string number;
  pollfd p{fds[0], POLLIN, 0};
  int waited = 0;
  while (waited < kStartTimeoutMs) {
    if (poll(&p, 1, 100) > 0) {
      char buf[16];
      const ssize_t n = read(fds[0], buf, sizeof buf);
      if (n <= 0) break;
      number.append(buf, static_cast<size_t>(n));
      // The number may arrive in pieces; the newline marks it as whole.
      if (number.find('\n') != std::string::npos) break;
    } else {
      waited += 100;
    }
  }
  close(fds[0]);
  while (!number.empty() && (number.back() == '\n' || number.back() == ' ')) number.pop_back();
  if (number.empty()) return "Xvfb did not come up within " + std::to_string(kStartTimeoutMs / 1000) + " s";
  display_ = ":" + number;
  setenv("DISPLAY", display_.c_str(), 1);
  return {};
}

}  // namespace eng::testing
