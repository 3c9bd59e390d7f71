/*
 * Turns JSON text into an InputConfig, checking each entry strictly and stopping at the first
 * problem. The small readers return an error text, empty on success, and extend a `where` path as
 * they descend, so a message points at the exact entry. Parse walks the sections in a fixed order
 * into a scratch config, and ParseInputConfig adds the label and hands the result over once the
 * whole document has passed. Lookups by name serve both the later users of the config and the
 * duplicate checks during parsing.
 */
#include "platform/input/input_config.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace eng {
namespace {
using json = nlohmann::json;

// 1,048,576 bytes; a text of exactly this size is still accepted.
constexpr size_t kMaxConfigBytes = 1 << 20;

// Each reader returns an error text without the file label; the caller prefixes it.
std::string ReadKey(const json& v, const std::string& where, KeyCode& out) {
  if (!v.is_string()) return where + ": expects a key name";
  const std::string name = v.get<std::string>();
  auto key = KeyCodeFromName(name);
  // None stands for "no key" in the config structs, so a name that resolves to it is refused;
  // otherwise a written key would look like an absent one.
  if (!key || *key == KeyCode::None) return where + ": unknown key name \"" + name + "\"";
  out = *key;
  return {};
}

// Appends to `out` and stops at the first bad name, so keys read before the error remain there.
// The index goes into the message, as in `buttons[0] "Jump".keys[1]`.
std::string ReadKeys(const json& v, const std::string& where, std::vector<KeyCode>& out) {
  if (!v.is_array() || v.empty()) return where + ": expects a non-empty array of key names";
  for (size_t i = 0; i < v.size(); ++i) {
    KeyCode k;
    if (auto e = ReadKey(v[i], where + "[" + std::to_string(i) + "]", k); !e.empty()) return e;
    out.push_back(k);
  }
  return {};
}

// The index stored is zero-based: "Axis01" gives 0 and "Axis28" gives 27, which leaves -1 free to
// mean no axis.
std::string ReadAxis(const json& v, const std::string& where, int& out) {
  if (!v.is_string()) return where + ": expects an axis name \"Axis01\" to \"Axis28\"";
  const std::string name = v.get<std::string>();
  auto index = AxisIndexFromName(name);
  if (!index) return where + ": unknown axis name \"" + name + "\" (expects \"Axis01\" to \"Axis28\")";
  out = *index;
  return {};
}

// Refusing unknown keys turns a misspelling such as "deadzone" into an error instead of a silently
// kept default. It also establishes that the entry is an object before the caller looks up members
// in it.
std::string CheckKeys(const json& entry, const std::string& where, std::initializer_list<const char*> allowed) {
  if (!entry.is_object()) return where + ": expects an object";
  for (auto it = entry.begin(); it != entry.end(); ++it) {
    bool ok = false;
    for (const char* a : allowed) ok = ok || it.key() == a;
    if (!ok) return where + ": unknown key \"" + it.key() + "\"";
  }
  return {};
}

std::string ReadName(const json& entry, const std::string& where, std::string& out) {
  // The test for presence comes first because operator[] on a const json must not be given a
  // missing key; the same order is kept throughout Parse.
  if (!entry.contains("name") || !entry["name"].is_string() || entry["name"].get<std::string>().empty()) {
    return where + ": needs a \"name\"";
  }
  out = entry["name"].get<std::string>();
  return {};
}

// Fills `cfg` as it goes, so after an error it holds the entries read so far and should be
// discarded. A section that is absent leaves the defaults in place.
std::string Parse(const json& doc, InputConfig& cfg) {
  if (auto e = CheckKeys(doc, "top level", {"deadZone", "keyboardToGamepad", "axes", "buttons"}); !e.empty()) return e;
  if (doc.contains("deadZone")) {
    const json& d = doc["deadZone"];
    if (!d.is_number() || !(d.get<double>() >= 0 && d.get<double>() < 1)) return "deadZone: expects a number in [0, 1)";
    cfg.deadZone = d.get<float>();
  }
  if (doc.contains("keyboardToGamepad")) {
    const json& k = doc["keyboardToGamepad"];
    if (auto e = CheckKeys(k, "keyboardToGamepad", {"axes", "buttons"}); !e.empty()) return e;
    if (k.contains("axes")) {
      if (!k["axes"].is_array()) return "keyboardToGamepad.axes: expects an array";
      for (size_t i = 0; i < k["axes"].size(); ++i) {
        const json& a = k["axes"][i];
        const std::string where = "keyboardToGamepad.axes[" + std::to_string(i) + "]";
        if (auto e = CheckKeys(a, where, {"axis", "negative", "positive"}); !e.empty()) return e;
        KeyboardAxisMapping m;
        if (!a.contains("axis")) return where + ": needs an \"axis\"";
        if (auto e = ReadAxis(a["axis"], where + ".axis", m.axis); !e.empty()) return e;
        // One direction is enough; the other key then stays None.
        if (!a.contains("negative") && !a.contains("positive")) return where + ": needs \"negative\" or \"positive\"";
        if (a.contains("negative")) {
          if (auto e = ReadKey(a["negative"], where + ".negative", m.negative); !e.empty()) return e;
        }
        if (a.contains("positive")) {
          if (auto e = ReadKey(a["positive"], where + ".positive", m.positive); !e.empty()) return e;
        }
        cfg.keyboardAxes.push_back(m);
      }
    }
    if (k.contains("buttons")) {
      if (!k["buttons"].is_array()) return "keyboardToGamepad.buttons: expects an array";
      for (size_t i = 0; i < k["buttons"].size(); ++i) {
        const json& b = k["buttons"][i];
        const std::string where = "keyboardToGamepad.buttons[" + std::to_string(i) + "]";
        if (auto e = CheckKeys(b, where, {"button", "keys"}); !e.empty()) return e;
        KeyboardButtonMapping m;
        if (!b.contains("button")) return where + ": needs a \"button\"";
        if (auto e = ReadKey(b["button"], where + ".button", m.button); !e.empty()) return e;
        // The target must be a joystick button and the sources must not be, so a mapping runs from
        // keyboard to gamepad and cannot feed one joystick button from another. ReadKey has
        // already proved that the value is a string, so get cannot throw here.
        if (!IsJoystickButton(m.button)) return where + ".button: \"" + b["button"].get<std::string>() + "\" is not a joystick button";
        if (!b.contains("keys")) return where + ": needs \"keys\"";
        if (auto e = ReadKeys(b["keys"], where + ".keys", m.keys); !e.empty()) return e;
        for (KeyCode key : m.keys) {
          if (IsJoystickButton(key)) return where + ".keys: \"" + std::string(KeyCodeName(key)) + "\" is a joystick button, not a key";
        }
        cfg.keyboardButtons.push_back(std::move(m));
      }
    }
  }
  if (doc.contains("axes")) {
    if (!doc["axes"].is_array()) return "axes: expects an array";
    for (size_t i = 0; i < doc["axes"].size(); ++i) {
      const json& a = doc["axes"][i];
      std::string where = "axes[" + std::to_string(i) + "]";
      if (auto e = CheckKeys(a, where, {"name", "axis", "invert", "negative", "positive"}); !e.empty()) return e;
      VirtualAxis axis;
      if (auto e = ReadName(a, where, axis.name); !e.empty()) return e;
      where += " \"" + axis.name + "\"";
      // Earlier entries are already in `cfg`, so the second of two equal names is the one
      // reported. The comparison is exact: "Fire" and "fire" are two axes.
      if (cfg.FindAxis(axis.name)) return where + ": defined twice";
      // A virtual axis called "Axis01" would make that name mean two things, so the gamepad names
      // are reserved.
      if (AxisIndexFromName(axis.name)) return where + ": the gamepad axis names are built in";
      if (a.contains("axis")) {
        if (auto e = ReadAxis(a["axis"], where + ".axis", axis.axis); !e.empty()) return e;
      }
      if (a.contains("invert")) {
        if (!a["invert"].is_boolean()) return where + ".invert: expects true or false";
        axis.invert = a["invert"].get<bool>();
      }
      if (a.contains("negative")) {
        if (auto e = ReadKey(a["negative"], where + ".negative", axis.negative); !e.empty()) return e;
      }
      if (a.contains("positive")) {
        if (auto e = ReadKey(a["positive"], where + ".positive", axis.positive); !e.empty()) return e;
      }
      // An index still at -1 and two None keys mean that no source was given. A single key passes,
      // for example just "positive": "W".
      if (axis.axis < 0 && axis.negative == KeyCode::None && axis.positive == KeyCode::None) {
        return where + ": needs an \"axis\" or keys";
      }
      cfg.axes.push_back(std::move(axis));
    }
  }
  if (doc.contains("buttons")) {
    if (!doc["buttons"].is_array()) return "buttons: expects an array";
    for (size_t i = 0; i < doc["buttons"].size(); ++i) {
      const json& b = doc["buttons"][i];
      std::string where = "buttons[" + std::to_string(i) + "]";
      if (auto e = CheckKeys(b, where, {"name", "keys"}); !e.empty()) return e;
      VirtualButton button;
      if (auto e = ReadName(b, where, button.name); !e.empty()) return e;
      where += " \"" + button.name + "\"";
      // Buttons are checked against buttons alone, so an axis and a button may share a name.
      if (cfg.FindButton(button.name)) return where + ": defined twice";
      if (!b.contains("keys")) return where + ": needs \"keys\"";
      if (auto e = ReadKeys(b["keys"], where + ".keys", button.keys); !e.empty()) return e;
      cfg.buttons.push_back(std::move(button));
    }
  }
  return {};
}

}  // namespace

// Returns a pointer into `axes`, which stops being valid when that vector reallocates or the
// config is replaced. The search is linear and gives null when no name matches.
const VirtualAxis* InputConfig::FindAxis(std::string_view name) const {
  for (const auto& a : axes) {
    if (a.name == name) return &a;
  }
  return nullptr;
}

const VirtualButton* InputConfig::FindButton(std::string_view name) const {
  for (const auto& b : buttons) {
    if (b.name == name) return &b;
  }
  return nullptr;
}

std::string ParseInputConfig(std::string_view text, const std::string& label, InputConfig& out) {
  if (text.size() > kMaxConfigBytes) return label + ": larger than " + std::to_string(kMaxConfigBytes) + " bytes";
  json doc;
  try {
    // The null argument means no parser callback, and `true` makes errors throw, which the handler
    // below turns into a returned text. Comments are accepted although standard JSON has none.
    doc = json::parse(text.begin(), text.end(), nullptr, true, /*ignore_comments=*/true);
  } catch (const json::exception& e) {  // parse errors and numbers out of range
    return label + ": " + e.what();
  }
  // Parse into a separate object and move it at the end, because Parse can fail after it has
  // already added entries.
  InputConfig cfg;
  if (auto e = Parse(doc, cfg); !e.empty()) return label + ": " + e;
  out = std::move(cfg);
  return {};
}

// The path doubles as the label, so messages from the parser name the file. Binary mode keeps the
// bytes as they are on disk.
std::string LoadInputConfigFile(const std::string& path, InputConfig& out) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return path + ": cannot be opened";
  std::ostringstream text;
  text << file.rdbuf();
  return ParseInputConfig(text.str(), path, out);
}

}  // namespace eng
