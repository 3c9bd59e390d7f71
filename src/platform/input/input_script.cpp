/*
 * Turns script text into a list of input events sorted by frame, then replays that list into the
 * engine's raw input frame. Parsing goes line by line: each command becomes one or more events,
 * and the first error stops the parse with a message naming the label and line. The finished list
 * is sorted by frame, checked for a sensible order of touches and then handed to the caller's
 * script. Playback walks the list with a cursor that moves forward, so frames must be sampled in
 * ascending order. It also relies on getting the same frame object back each time, because held
 * keys, axes, mouse position and touches live there between calls.
 */
#include "platform/input/input_script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>

#include "platform/core/regular_file.h"

namespace eng {
namespace {

// 16 MiB, that is 16,777,216 bytes. Parse and LoadFile share this limit.
constexpr size_t kMaxScriptBytes = 16u << 20;
// Far below the int64_t range, so the frames that click and drag add to a line's own number (at
// most 100,001 for a drag) cannot overflow.
constexpr int64_t kMaxFrame = 1'000'000'000;
constexpr int kMaxDragFrames = 100'000;
// All events of a script together (a drag makes one per frame): a few tens of megabytes at most.
constexpr size_t kMaxEvents = 250'000;
constexpr float kMaxCoordinate = 1e6f;

// Returns a view into the caller's text, so that text must outlive the result. Dropping '\r' lets
// files with CRLF line ends parse like those with plain '\n'.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// The words are views into `s`, not copies. A run of blanks counts as one separator, and blank
// input gives an empty list.
std::vector<std::string_view> Words(std::string_view s) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    size_t j = i;
    while (j < s.size() && s[j] != ' ' && s[j] != '\t') ++j;
    if (j > i) out.push_back(s.substr(i, j - i));
    i = j;
  }
  return out;
}

// The whole word must be the number: "3x" fails because parsing stops before the end, and "+3"
// fails because from_chars takes no plus sign. A value too large for int64_t comes back as an
// error code and fails too.
bool ParseInt(std::string_view s, int64_t& out) {
  if (s.empty()) return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

// The finite check refuses "inf" and "nan", which strtof accepts, and numbers such as 1e99 that
// overflow to infinity.
bool ParseFloat(std::string_view s, float& out) {
  // from_chars for float is missing on some standard libraries; strtof on a copy is enough.
  if (s.empty() || s.size() > 64) return false;
  std::string copy(s);
  char* end = nullptr;
  out = std::strtof(copy.c_str(), &end);
  return end == copy.c_str() + copy.size() && std::isfinite(out);
}

// Reads one line's arguments and words its errors. The methods that fill an `out` return an empty
// string on success and the full message on failure, so callers can chain them on error.empty().
// The label is held by reference and must outlive the parser.
class LineParser {
 public:
  LineParser(const std::string& label, int line) : label_(label), line_(line) {}
  std::string Error(const std::string& what) const { return label_ + ":" + std::to_string(line_) + ": " + what; }

  // KeyCodeFromName accepts "None" as a valid name, so it has to be refused here; otherwise a
  // script could press the code that stands for no key.
  std::string Key(std::string_view word, KeyCode& out) const {
    auto key = KeyCodeFromName(word);
    if (!key || *key == KeyCode::None) return Error("unknown key name \"" + std::string(word) + "\"");
    out = *key;
    return {};
  }
  std::string Coordinate(std::string_view word, float& out) const {
    if (!ParseFloat(word, out) || std::fabs(out) > kMaxCoordinate) {
      return Error("expects a screen coordinate, got \"" + std::string(word) + "\"");
    }
    return {};
  }
  // Reads w[at] and w[at + 1] unchecked: the caller must have verified the word count first.
  std::string Point(const std::vector<std::string_view>& w, size_t at, Vector2& out) const {
    if (auto e = Coordinate(w[at], out.x); !e.empty()) return e;
    return Coordinate(w[at + 1], out.y);
  }

 private:
  const std::string& label_;
  int line_;
};

// Appends to `out`, so on an error `out` keeps the part decoded so far. The four characters a\nb
// become three: a, a line feed, b.
std::string Unescape(std::string_view s, const LineParser& p, std::string& out) {
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\\') {
      out += s[i];
      continue;
    }
    // Checked before ++i below, which would otherwise step past the end of the view.
    if (i + 1 >= s.size()) return p.Error("a text ends in a lone backslash");
    const char c = s[++i];
    if (c == 'n') out += '\n';
    else if (c == 'b') out += '\b';
    else if (c == '\\') out += '\\';
    else return p.Error(std::string("unknown escape \\") + c + " in a text (\\n, \\b and \\\\ are known)");
  }
  return {};
}

std::string TooManyEvents(const LineParser& p) {
  return p.Error("the script holds more than " + std::to_string(kMaxEvents) +
                 " input events in all (a drag counts one per frame)");
}

// Touches must begin before they move or end, and an id is not begun twice while down.
std::string CheckTouches(const std::vector<InputScriptEvent>& events, const std::string& label) {
  // Needs events already in frame order, since it replays them as Sample will. An id seen for the
  // first time reads as not down, because map's operator[] inserts false.
  std::map<int, bool> down;
  std::map<int, int64_t> endedIn;
  for (const auto& e : events) {
    if (e.kind != InputScriptEvent::Kind::Touch) continue;
    const std::string where = label + ":" + std::to_string(e.line) + ": touch " + std::to_string(e.fingerId);
    // Sample keeps an ended touch in the frame's list until the next call. If finger 0 ended in
    // frame 22 and began again there, the list would hold two entries with the same id, so the
    // earliest new start is frame 23.
    if (auto it = endedIn.find(e.fingerId); it != endedIn.end() && it->second == e.frame) {
      return where + " is used again in the frame it ended";
    }
    const bool isDown = down[e.fingerId];
    if (e.phase == TouchPhase::Began) {
      if (isDown) return where + " began while already down";
      down[e.fingerId] = true;
    } else {
      if (!isDown) return where + " " + (e.phase == TouchPhase::Moved ? "moved" : "ended") + " without beginning";
      if (e.phase == TouchPhase::Ended || e.phase == TouchPhase::Canceled) {
        down[e.fingerId] = false;
        endedIn[e.fingerId] = e.frame;
      }
    }
  }
  return {};
}

}  // namespace

// `out` is assigned at the very end, so a failed parse leaves the script it held before unchanged.
// Empty text is valid and gives a script without events.
std::string InputScript::Parse(std::string_view text, const std::string& label, InputScript& out) {
  using Kind = InputScriptEvent::Kind;
  if (text.size() > kMaxScriptBytes) return label + ": larger than " + std::to_string(kMaxScriptBytes) + " bytes";
  std::vector<InputScriptEvent> events;
  int lineNumber = 0;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view raw = text.substr(start, end - start);
    start = end + 1;
    ++lineNumber;
    const std::string_view line = Trim(raw);
    if (line.empty() || line.front() == '#') {
      if (end == text.size()) break;
      continue;
    }
    LineParser p(label, lineNumber);
    const size_t colon = line.find(':');
    // The first colon ends the frame number; later ones belong to the command, so "frame 3: text
    // a:b" types a:b. Since the line begins with the six characters "frame ", the colon is at
    // index 6 or later and colon - 6 below cannot wrap around.
    if (line.substr(0, 6) != "frame " || colon == std::string_view::npos) {
      return p.Error("expects \"frame N: command\"");
    }
    int64_t frame = 0;
    const std::string_view frameText = Trim(line.substr(6, colon - 6));
    if (!ParseInt(frameText, frame) || frame < 1 || frame > kMaxFrame) {
      return p.Error("frame number \"" + std::string(frameText) + "\" is not a whole number from 1 to " +
                     std::to_string(kMaxFrame));
    }
    const std::string_view command = Trim(line.substr(colon + 1));
    const size_t verbEnd = command.find_first_of(" \t");
    const std::string_view verb = command.substr(0, verbEnd);
    // Trimming removes blanks around the arguments but not between them, which matters to "text",
    // the command that uses `rest` unsplit.
    const std::string_view rest = verbEnd == std::string_view::npos ? std::string_view() : Trim(command.substr(verbEnd));
    const std::vector<std::string_view> w = Words(rest);

    InputScriptEvent e;
    e.frame = frame;
    e.line = lineNumber;
    // Must succeed before w is indexed; the branches below test error.empty() before each further
    // step for this reason.
    auto expect = [&](size_t n, const char* form) -> std::string {
      if (w.size() != n) return p.Error(std::string("\"") + std::string(verb) + "\" expects: " + form);
      return {};
    };
    std::string error;
    if (verb == "down" || verb == "up" || verb == "tap") {
      error = expect(1, "a key name");
      if (error.empty()) error = p.Key(w[0], e.key);
      e.kind = verb == "down" ? Kind::Down : verb == "up" ? Kind::Up : Kind::Tap;
      if (error.empty()) events.push_back(e);
    } else if (verb == "axis") {
      error = expect(2, "an axis name and a value, e.g. axis Axis01 -1");
      if (error.empty()) {
        auto index = AxisIndexFromName(w[0]);
        if (!index) error = p.Error("unknown axis name \"" + std::string(w[0]) + "\" (expects Axis01 to Axis28)");
        else if (!ParseFloat(w[1], e.value) || e.value < -1 || e.value > 1)
          error = p.Error("axis value \"" + std::string(w[1]) + "\" is not a number in [-1, 1]");
        else e.axis = *index;
      }
      e.kind = Kind::Axis;
      if (error.empty()) events.push_back(e);
    } else if (verb == "mouse" || verb == "click") {
      error = expect(2, "x y");
      if (error.empty()) error = p.Point(w, 0, e.position);
      if (error.empty()) {
        e.kind = Kind::Mouse;
        events.push_back(e);
        if (verb == "click") {
          InputScriptEvent press = e, release = e;
          press.kind = Kind::Down;
          press.key = KeyCode::Mouse0;
          release.kind = Kind::Up;
          release.key = KeyCode::Mouse0;
          // The release has to fall in a later frame. With both in one frame, Sample would end
          // that frame with the button up and the click would never read as held.
          release.frame = frame + 1;
          events.push_back(press);
          events.push_back(release);
        }
      }
    } else if (verb == "drag") {
      error = expect(5, "x1 y1 x2 y2 frames");
      Vector2 from, to;
      int64_t steps = 0;
      if (error.empty()) error = p.Point(w, 0, from);
      if (error.empty()) error = p.Point(w, 2, to);
      if (error.empty() && (!ParseInt(w[4], steps) || steps < 1 || steps > kMaxDragFrames)) {
        error = p.Error("drag frames \"" + std::string(w[4]) + "\" is not a whole number from 1 to " +
                        std::to_string(kMaxDragFrames));
      }
      // Counts the whole drag before expanding it: one move to the start, one press, `steps` moves
      // and one release. A drag over 3 frames thus makes 6 events.
      if (error.empty() && events.size() + size_t(steps) + 3 > kMaxEvents) error = TooManyEvents(p);
      if (error.empty()) {
        InputScriptEvent move = e;
        move.kind = Kind::Mouse;
        move.position = from;
        events.push_back(move);
        InputScriptEvent press = e;
        press.kind = Kind::Down;
        press.key = KeyCode::Mouse0;
        events.push_back(press);
        for (int64_t i = 1; i <= steps; ++i) {
          move.frame = frame + i;
          // From x = 100 to x = 160 in 3 steps, i = 1, 2, 3 gives 120, 140, 160, one per frame
          // after the press.
          move.position = Vector2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(steps));
          // The last step takes the end point itself, so rounding in Lerp cannot leave the mouse
          // slightly off target.
          if (i == steps) move.position = to;
          events.push_back(move);
        }
        InputScriptEvent release = press;
        release.kind = Kind::Up;
        // One frame after the last move: a drag at frame 14 with 3 steps arrives in frame 17 and
        // releases in frame 18, so the button is still held at the end point for a frame.
        release.frame = frame + steps + 1;
        events.push_back(release);
      }
    } else if (verb == "touch") {
      e.kind = Kind::Touch;
      int64_t id = 0;
      // The size test comes first, so w[0] and w[1] exist for the code that follows. The id range
      // also makes the cast to int lossless.
      if (w.size() < 2 || !ParseInt(w[0], id) || id < 0 || id > 1000) {
        error = p.Error("\"touch\" expects: id (0 to 1000) and began/moved/ended/canceled with x y");
      } else {
        e.fingerId = static_cast<int>(id);
        const std::string_view phase = w[1];
        if (phase == "began" || phase == "moved") {
          e.phase = phase == "began" ? TouchPhase::Began : TouchPhase::Moved;
          if (w.size() != 4) error = p.Error(std::string("touch ") + std::string(phase) + " expects x y");
          else error = p.Point(w, 2, e.position);
          e.hasPosition = true;
        } else if (phase == "ended" || phase == "canceled") {
          e.phase = phase == "ended" ? TouchPhase::Ended : TouchPhase::Canceled;
          // Without a position hasPosition stays false, which tells Sample to end the touch where
          // it last was rather than at (0, 0).
          if (w.size() == 4) {
            error = p.Point(w, 2, e.position);
            e.hasPosition = true;
          } else if (w.size() != 2) {
            error = p.Error(std::string("touch ") + std::string(phase) + " takes an optional x y");
          }
        } else {
          error = p.Error("unknown touch phase \"" + std::string(phase) + "\" (began, moved, ended, canceled)");
        }
      }
      if (error.empty()) events.push_back(e);
    } else if (verb == "text") {
      e.kind = Kind::Text;
      // Takes `rest` instead of the split words so that several spaces in a row are typed as
      // written.
      if (rest.empty()) error = p.Error("\"text\" expects the characters typed");
      else error = Unescape(rest, p, e.text);
      if (error.empty()) events.push_back(e);
    } else {
      error = p.Error("unknown command \"" + std::string(verb) +
                      "\" (down, up, tap, axis, mouse, click, drag, touch, text)");
    }
    // Commands other than drag add at most three events, so the list overshoots the limit by no
    // more than that before it is refused here.
    if (error.empty() && events.size() > kMaxEvents) error = TooManyEvents(p);
    if (!error.empty()) return error;
    if (end == text.size()) break;
  }
  // The sort must be stable: for one key in one frame, "down" then "up" ends released while "up"
  // then "down" ends held, so file order has to survive. It also has to run before CheckTouches
  // and before LastFrame reads the final event.
  std::stable_sort(events.begin(), events.end(),
                   [](const InputScriptEvent& a, const InputScriptEvent& b) { return a.frame < b.frame; });
  if (auto e = CheckTouches(events, label); !e.empty()) return e;
  out.events_ = std::move(events);
  return {};
}

// The path doubles as the label, so parse errors name the file. `out` is left alone when reading
// fails.
std::string InputScript::LoadFile(const std::string& path, InputScript& out) {
  std::string text;
  if (std::string error = ReadRegularFile(path, kMaxScriptBytes, text); !error.empty()) return error;
  return Parse(text, path, out);
}

// Clears what belongs to a single frame (edges, text, scroll) and leaves held keys, axes and mouse
// position as the previous call left them.
void ScriptInputBackend::Sample(int64_t frame, RawInputFrame& out) {
  using Kind = InputScriptEvent::Kind;
  out.pressed.reset();
  out.released.reset();
  out.text.clear();
  out.mouseScroll = {};
  // Ended touches were reported once; the others stay down and stand still until moved.
  std::erase_if(out.touches, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
  for (Touch& t : out.touches) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }
  // Events of skipped frames are passed over, not applied: after frame 3, sampling frame 5 drops a
  // "down" written for frame 4, and that key does not become held.
  const auto& events = script_.Events();
  while (next_ < events.size() && events[next_].frame < frame) ++next_;  // frames already gone
  for (; next_ < events.size() && events[next_].frame == frame; ++next_) {
    const InputScriptEvent& e = events[next_];
    // Events without a key carry KeyCode::None, giving index 0, but their cases do not use k.
    const auto k = static_cast<size_t>(ToInt(e.key));
    switch (e.kind) {
      case Kind::Down:
        // A "down" for a key already held is no new press, so `pressed` stays unset. "Up" below
        // mirrors this for keys that are not held.
        if (!out.held[k]) out.pressed[k] = true;
        out.held[k] = true;
        break;
      case Kind::Up:
        if (out.held[k]) out.released[k] = true;
        out.held[k] = false;
        break;
      case Kind::Tap:
        // Sets both edges whatever the key's earlier state, and ends a hold begun by an earlier
        // "down".
        out.pressed[k] = true;
        out.released[k] = true;
        out.held[k] = false;
        break;
      case Kind::Axis: out.axes[static_cast<size_t>(e.axis)] = e.value; break;
      case Kind::Mouse: out.mousePosition = e.position; break;
      case Kind::Text: out.text += e.text; break;
      case Kind::Touch: {
        auto it = std::find_if(out.touches.begin(), out.touches.end(),
                               [&](const Touch& t) { return t.fingerId == e.fingerId; });
        if (e.phase == TouchPhase::Began) {
          // push_back may reallocate and invalidate `it`, which this branch does not use
          // afterwards.
          out.touches.push_back(Touch{e.fingerId, e.position, {}, TouchPhase::Began});
        } else if (it != out.touches.end()) {
          const Vector2 to = e.hasPosition ? e.position : it->position;
          // Adds up because a frame may hold several moves: from x = 100 to 120 and then 150 gives
          // a delta of 50. The loop above zeroed it at the start of the frame.
          it->deltaPosition += to - it->position;
          it->position = to;
          // A touch that began this frame keeps Began until it ends.
          if (e.phase != TouchPhase::Moved || it->phase != TouchPhase::Began) it->phase = e.phase;
        }
        break;
      }
    }
  }
}

}  // namespace eng
