/*
 * Turns the argument list into an Options record, or into one error message that names the
 * argument at fault. ParseCommandLine walks the arguments from left to right and stops at the
 * first bad one. Options that take a value go through two local helpers, which move the loop's
 * index past that value; numbers then pass ParseInt with the range of their option. Paths and
 * scene names are kept as plain text and not looked up here.
 */
#include "app/command_line.h"

#include <charconv>

namespace fk {
namespace {

// from_chars accepts no leading blank or plus sign and stops at the first character that does not
// fit, so the check against end refuses "12x"; empty text and numbers too large for long long come
// back as an error code. A number outside min..max has already been written to out when this
// returns false, so out counts only on true.
bool ParseInt(const std::string& text, long long min, long long max, long long& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end && out >= min && out <= max;
}

}  // namespace

// The defaults 600 and 60 in this text repeat the initial values in Options and have to change
// together with them.
std::string UsageText() {
  return "Usage: fuzzlet [options]\n"
         "\n"
         "Plays Fuzzlet Kerflumps. Without options it opens the game window at the first scene.\n"
         "\n"
         "Options:\n"
         "  --help                 show this text and exit\n"
         "  --headless             run without a window (deterministic clock, scripted input)\n"
         "  --frames N             headless: run N frames, then exit (default 600)\n"
         "  --input FILE           the input script to play (in a window, in place of the devices)\n"
         "  --scene NAME           start at the scene NAME instead of the first scene\n"
         "  --assets-dir DIR       read scene data from DIR instead of the build's assets\n"
         "  --data-dir DIR         keep the saved game and settings stores in DIR\n"
         "  --settings FILE        read the settings from FILE\n"
         "  --screenshot FILE      write a PNG screenshot to FILE after --screenshot-frame frames\n"
         "  --screenshot-frame N   the frame of the screenshot (default 60)\n"
         "  --seed N               seed the random generator with N\n"
         "  --quiet                print only warnings and errors\n";
}

bool ParseCommandLine(const std::vector<std::string>& args, Options& options, std::string& error) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A following argument that begins with two dashes counts as the next option, so "--scene
    // --quiet" reports that --scene needs a value. A single dash passes, so "--frames -5" reaches
    // the range check and gets its message.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
        error = arg + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    auto number = [&](long long min, long long max, long long& out) {
      std::string text;
      if (!value(text)) return false;
      if (!ParseInt(text, min, max, out)) {
        error = arg + " expects a whole number from " + std::to_string(min) + " to " + std::to_string(max) +
                ", got \"" + text + "\"";
        return false;
      }
      return true;
    };
    long long n = 0;
    if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--frames") {
      if (!number(0, 100000000, n)) return false;
      options.frames = static_cast<int>(n);
    } else if (arg == "--input") {
      if (!value(options.inputScript)) return false;
    } else if (arg == "--scene") {
      if (!value(options.scene)) return false;
    } else if (arg == "--assets-dir") {
      if (!value(options.assetsDir)) return false;
    } else if (arg == "--data-dir") {
      if (!value(options.dataDir)) return false;
    } else if (arg == "--settings") {
      if (!value(options.settingsFile)) return false;
    } else if (arg == "--screenshot") {
      if (!value(options.screenshotFile)) return false;
    } else if (arg == "--screenshot-frame") {
      if (!number(1, 100000000, n)) return false;
      options.screenshotFrame = static_cast<int>(n);
    } else if (arg == "--seed") {
      // The upper bound is the largest 32-bit unsigned value, so the cast below keeps the number.
      if (!number(0, 4294967295LL, n)) return false;
      options.seed = static_cast<unsigned>(n);
    } else if (arg == "--quiet") {
      options.quiet = true;
    } else {
      error = "unknown option \"" + arg + "\" (try --help)";
      return false;
    }
  }
  return true;
}

}  // namespace fk
