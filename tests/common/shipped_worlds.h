#pragma once
// The four worlds as the shipped game plays them: each world's folder under LEVELS, its play
// scene and the level code of its first climbing level.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fktest {

struct WorldInfo {
  const char* world;
  const char* scene;
  int level;
};
inline constexpr WorldInfo kWorlds[] = {{"Underground", "03 underground", 11},
                                        {"Canyon", "04 canyon", 21},
                                        {"Jungle", "05 jungle", 31},
                                        {"Spaceship", "06 spaceship", 41}};

// The world of that folder name ("Canyon"), or null.
inline const WorldInfo* WorldNamed(const std::string& world) {
  for (const WorldInfo& w : kWorlds) {
    if (world == w.world) return &w;
  }
  return nullptr;
}

// A world's climbing and boss segments as "segments/NAME" and "boss/NAME", in name order.
inline std::vector<std::string> SegmentFiles(const std::string& world) {
  std::vector<std::string> out;
  for (const char* folder : {"segments", "boss"}) {
    const auto dir = std::filesystem::path(FK_ASSETS_DIR) / "resources" / "LEVELS" / world / folder;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
      const std::string stem = e.path().stem().string();
      if (stem.rfind("section", 0) == 0) out.push_back(std::string(folder) + "/" + stem);
    }
  }
  std::sort(out.begin(), out.end());
  return out;
}

// Whether a content file under assets/resources (a path without ".json") places `templateName`.
inline bool Places(const std::string& file, const std::string& templateName) {
  std::ifstream in(std::string(FK_ASSETS_DIR) + "/resources/" + file + ".json");
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return text.find("LEVELS/common/" + templateName + "\"") != std::string::npos;
}

}  // namespace fktest
