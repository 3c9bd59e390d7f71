/*
 * Reads the art manifest and answers which art name or file a sprite needs. Load passes the file's
 * text to Parse, which validates each entry and builds the map that Find and NamesFor look names
 * up in. FrameFor then picks a frame from an entry, and ArtFileFor turns a name into a path on
 * disk. The readers report problems as a returned string, where empty means success.
 */
#include "platform/render/art_manifest.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"

namespace eng {

using json = nlohmann::json;

namespace {

constexpr const char* kManifestPath = "art/art.json";
constexpr const char* kInnerCorners[] = {"ur", "ul", "dr", "dl"};

// The finite check refuses numbers too large for a float; out may already be overwritten when this
// returns false.
bool ReadVector2(const json& v, Vector2& out) {
  if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) return false;
  out = {v[0].get<float>(), v[1].get<float>()};
  return std::isfinite(out.x) && std::isfinite(out.y);
}

// Refuses an empty list, so a state in a parsed manifest has at least one frame, which FrameFor
// relies on when it takes i % n.
std::string ReadNames(const json& v, std::vector<std::string>& out) {
  if (!v.is_array() || v.empty()) return "must be a list of art names";
  for (const json& n : v) {
    if (!n.is_string() || n.get<std::string>().empty()) return "must be a list of art names";
    out.push_back(n.get<std::string>());
  }
  return {};
}

std::string ReadEntry(const json& e, ArtInfo& info) {
  if (!e.is_object()) return "must be an object";
  for (auto f = e.begin(); f != e.end(); ++f) {
    const std::string& key = f.key();
    if (key == "size") {
      if (!ReadVector2(*f, info.size) || info.size.x <= 0 || info.size.y <= 0) return "\"size\" must be [w, h] above 0";
      info.hasSize = true;
    } else if (key == "pivot") {
      if (!ReadVector2(*f, info.pivot)) return "\"pivot\" must be [x, y]";
    } else if (key == "ownColour" || key == "autotile") {
      if (!f->is_boolean()) return "\"" + key + "\" must be true or false";
      (key == "ownColour" ? info.ownColour : info.autotile) = f->get<bool>();
    } else if (key == "fps") {
      if (!f->is_number() || !(f->get<float>() > 0)) return "\"fps\" must be above 0";
      info.fps = f->get<float>();
    } else if (key == "frames") {
      if (std::string error = ReadNames(*f, info.frames); !error.empty()) return "\"frames\" " + error;
    } else if (key == "states") {
      if (!f->is_object()) return "\"states\" must map state names to frame lists";
      for (auto s = f->begin(); s != f->end(); ++s) {
        if (std::string error = ReadNames(*s, info.states[s.key()]); !error.empty()) {
          return "state \"" + s.key() + "\" " + error;
        }
      }
    } else {
      // Unknown keys are errors, so a misspelt key is reported instead of leaving its default in
      // place unnoticed.
      return "unknown key \"" + key + "\"";
    }
  }
  return {};
}

}  // namespace

std::string ArtFileFor(const std::string& assetsDir, std::string_view name) {
  // A leading slash must be refused because joining an absolute path with operator/ would discard
  // the art folder.
  if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos ||
      name.find('\0') != std::string_view::npos) {
    return {};
  }
  const std::filesystem::path relative{std::string(name)};
  for (const auto& part : relative) {
    // Whole path components are compared, so "a..b" is accepted while "a/../b" is not.
    if (part == ".." || part == ".") return {};
  }
  for (const char* ext : {".svg", ".png"}) {
    std::filesystem::path path = std::filesystem::path(assetsDir) / "art" / relative;
    // Appends instead of replacing an extension: "rock.big" looks for "rock.big.svg", then
    // "rock.big.png".
    path += ext;
    // With an error code, a failed lookup counts as no file instead of throwing.
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec)) return path.string();
  }
  return {};
}

std::string ArtManifest::Parse(std::string_view text, const std::string& label, ArtManifest& out) {
  // Entries gather in a local manifest, so out stays untouched if any entry fails: one bad entry
  // rejects the whole text.
  ArtManifest manifest;
  if (text.find_first_not_of(" \t\r\n") != std::string_view::npos) {
    // The flags turn off exceptions, so bad text gives a discarded value, and let the JSON contain
    // comments.
    const json doc = json::parse(text, nullptr, false, true);
    if (doc.is_discarded()) return label + ": not valid JSON";
    if (!doc.is_object()) return label + ": expected {name: {...}}";
    for (auto it = doc.begin(); it != doc.end(); ++it) {
      ArtInfo info;
      if (std::string error = ReadEntry(it.value(), info); !error.empty()) {
        return label + ": \"" + it.key() + "\": " + error;
      }
      manifest.entries_.emplace(it.key(), std::move(info));
    }
  }
  out = std::move(manifest);
  return {};
}

ArtManifest ArtManifest::Load(const std::string& assetsDir) {
  ArtManifest manifest;
  std::ifstream in(assetsDir + "/" + kManifestPath, std::ios::binary);
  if (!in) return manifest;
  std::ostringstream ss;
  ss << in.rdbuf();
  if (std::string error = Parse(ss.str(), kManifestPath, manifest); !error.empty()) {
    Log::Error(error + "; art is drawn without it");
  }
  return manifest;
}

const ArtInfo* ArtManifest::Find(std::string_view name) const {
  auto it = entries_.find(name);
  return it == entries_.end() ? nullptr : &it->second;
}

// Returns a reference into name or info, so both must outlive the result; a temporary passed as
// name would leave it dangling.
const std::string& ArtManifest::FrameFor(const std::string& name, const ArtInfo* info, std::string_view state,
                                         float normalizedTime, bool loop, double gameTime) {
  if (info == nullptr) return name;
  if (!state.empty()) {
    if (auto it = info->states.find(state); it != info->states.end()) {
      const auto& frames = it->second;
      const int n = static_cast<int>(frames.size());
      const float t = std::isfinite(normalizedTime) ? std::max(normalizedTime, 0.0f) : 0.0f;
      // With 4 frames, time 0.6 gives index 2. Time 1.25 gives 5, which wraps to 1 when looping
      // and otherwise holds at 3.
      int i = static_cast<int>(std::floor(t * static_cast<float>(n)));
      i = loop ? i % n : std::min(i, n - 1);
      return frames[static_cast<size_t>(i)];
    }
  }
  // Also reached when the state has no frames of its own, so an unlisted state falls back to the
  // timed frames.
  if (info->frames.empty()) return name;
  const double step = std::floor(std::max(gameTime, 0.0) * info->fps);
  // At 8 fps, game time 1.3 gives step 10, and with 4 frames index 2. The remainder is taken in
  // double, so a long-running clock never has to fit an int.
  return info->frames[static_cast<size_t>(std::fmod(step, static_cast<double>(info->frames.size())))];
}

std::string ArtManifest::AutotileName(std::string_view tile, bool up, bool right, bool down, bool left) {
  std::string out(tile);
  out += '_';
  // The digits run up, right, down, left: "rock" with up and left filled gives "rock_1001".
  for (bool b : {up, right, down, left}) out += b ? '1' : '0';
  return out;
}

std::vector<std::string> ArtManifest::AutotileNames(std::string_view tile) {
  std::vector<std::string> out;
  for (int mask = 0; mask < 16; ++mask) {
    // Bit 8 is up and bit 1 is left, matching the digit order, so the names run from _0000 to
    // _1111 in binary order.
    out.push_back(AutotileName(tile, mask & 8, mask & 4, mask & 2, mask & 1));
  }
  for (const char* corner : kInnerCorners) out.push_back(std::string(tile) + "_inner_" + corner);
  return out;
}

// An unlisted name needs only itself. An autotile returns its cases without the bare name, and
// other entries may repeat a name that several lists share.
std::vector<std::string> ArtManifest::NamesFor(const std::string& name) const {
  const ArtInfo* info = Find(name);
  if (info == nullptr) return {name};
  if (info->autotile) return AutotileNames(name);
  std::vector<std::string> out{name};
  for (const auto& [state, frames] : info->states) out.insert(out.end(), frames.begin(), frames.end());
  out.insert(out.end(), info->frames.begin(), info->frames.end());
  return out;
}

}  // namespace eng
