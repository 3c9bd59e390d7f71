#pragma once
// What the art files under assets/art cannot say for themselves, from assets/art/art.json:
//
//   {"fuzzlet": {"size": [5.6, 5.6],          drawn size in the renderer's local units (else the
//                                              renderer's own size)
//                "pivot": [0.5, 0.05],         the point on the transform, as a fraction of the
//                                              size from the bottom-left (the centre by default)
//                "ownColour": true,            the renderer's tint keeps only its alpha (for art
//                                              whose colours are its own: tiles, gems)
//                "states": {"walking": ["fuzzlet_walk0", ...]},   frames spread over the
//                                              animator state's length, by state name
//                "frames": ["fuzzlet_idle0", ...], "fps": 8},      frames by game time otherwise
//    "rockCanyon": {"autotile": true, "ownColour": true}}
//
// An autotile name has art for each neighbour case, "<name>_<u><r><d><l>" with 1 where that
// neighbour cell holds the same tile, and "<name>_inner_<ur|ul|dr|dl>" drawn over a cell whose
// two neighbours on that side are filled but whose diagonal one is empty.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace eng {

struct ArtInfo {
  bool hasSize = false;
  Vector2 size{1, 1};
  Vector2 pivot{0.5f, 0.5f};
  bool ownColour = false;
  bool autotile = false;
  std::map<std::string, std::vector<std::string>, std::less<>> states;
  std::vector<std::string> frames;
  float fps = 8;
};

// The art file under assetsDir/art for a name (the SVG first), or empty when there is none or
// the name is not a plain relative path (names come from scene data).
std::string ArtFileFor(const std::string& assetsDir, std::string_view name);

class ArtManifest {
 public:
  // Reads a manifest from text (label names it in errors); an empty text is an empty manifest.
  static std::string Parse(std::string_view text, const std::string& label, ArtManifest& out);
  // The manifest of an assets folder; a missing file is empty, a bad one logged and empty.
  static ArtManifest Load(const std::string& assetsDir);

  const ArtInfo* Find(std::string_view name) const;
  const std::map<std::string, ArtInfo, std::less<>>& Entries() const { return entries_; }

  // The art name drawn this moment for a sprite: its state's frame (normalised state time; a
  // looping state wraps, another holds its last frame), else its timed frame, else itself.
  static const std::string& FrameFor(const std::string& name, const ArtInfo* info, std::string_view state,
                                     float normalizedTime, bool loop, double gameTime);

  // The neighbour-case name of an autotile cell (up, right, down, left filled).
  static std::string AutotileName(std::string_view tile, bool up, bool right, bool down, bool left);
  // Every art name an autotile name needs: 16 cases and 4 inner corners.
  static std::vector<std::string> AutotileNames(std::string_view tile);
  // Every art name an entry draws: its frames, or its autotile cases.
  std::vector<std::string> NamesFor(const std::string& name) const;

 private:
  std::map<std::string, ArtInfo, std::less<>> entries_;
};

}  // namespace eng
