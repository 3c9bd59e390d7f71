// Everything the shipped scenes and templates draw or play has a file: every sprite, HUD sprite
// and tile name has art under assets/art (each frame and autotile case of it), so has every
// entry of the tile palettes the editor paints from, and every clip of the clip table has its
// sound file.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "common/whole_game.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/engine.h"
#include "platform/core/scene_loader.h"
#include "platform/hud/hud_widget.h"
#include "platform/render/art_manifest.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/tilemap.h"

namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class ShippedArt : public ::testing::Test {
 protected:
  // Every name drawn under these roots, with the file that places it.
  void Collect(const std::vector<eng::SceneObject*>& roots, const std::string& where) {
    for (eng::SceneObject* root : roots) {
      for (auto* s : root->GetComponentsInChildren<eng::SpriteRenderer>(true)) Note(s->sprite, where);
      for (auto* h : root->GetComponentsInChildren<eng::HudSprite>(true)) Note(h->spriteName, where);
      for (auto* t : root->GetComponentsInChildren<eng::Tilemap>(true)) {
        for (const auto& [cell, tile] : t->Cells()) Note(tile.tile, where);
      }
    }
  }
  // Tile palettes that a component paints from at run time (the editor's "platformTiles" and
  // the like): string arrays in fields whose names end in "Tiles".
  void CollectPalettes(const nlohmann::json& node, const std::string& where) {
    if (node.is_object()) {
      for (const auto& [key, value] : node.items()) {
        if (key.size() > 5 && key.ends_with("Tiles") && value.is_array()) {
          for (const auto& name : value) {
            if (name.is_string()) Note(name.get<std::string>(), where);
          }
        }
        CollectPalettes(value, where);
      }
    } else if (node.is_array()) {
      for (const auto& item : node) CollectPalettes(item, where);
    }
  }
  void Note(const std::string& name, const std::string& where) {
    if (!name.empty()) drawn.emplace(name, where);
  }

  fktest::Game game;
  eng::Engine& engine = game.engine;
  std::map<std::string, std::string> drawn;  // name -> a file that draws it
};

TEST_F(ShippedArt, EverySpriteTileAndClipOfTheShippedContentHasItsFile) {
  const fs::path assets = FK_ASSETS_DIR;
  // Scenes, with their inline templates built as objects so that their names count too.
  for (const auto& file : fs::directory_iterator(assets / "scenes")) {
    if (file.path().extension() != ".json") continue;
    nlohmann::json doc = nlohmann::json::parse(ReadText(file.path()), nullptr, false, true);
    ASSERT_FALSE(doc.is_discarded()) << file.path();
    CollectPalettes(doc, file.path().filename().string());
    if (doc.contains("templates")) {
      for (auto& t : doc["templates"]) doc["objects"].push_back(t);
      doc.erase("templates");
    }
    eng::SceneLoader::Result result;
    ASSERT_EQ(eng::SceneLoader::LoadSceneText(engine, doc.dump(), file.path().string(), result), "");
    Collect(result.roots, file.path().filename().string());
  }
  int templates = 0;
  for (const auto& file : fs::recursive_directory_iterator(assets / "resources")) {
    const fs::path rel = fs::relative(file.path(), assets / "resources");
    if (file.path().extension() != ".json" || *rel.begin() == "fixture") continue;
    eng::SceneObject* root = nullptr;
    std::string path = rel.string();
    path.resize(path.size() - 5);
    ASSERT_EQ(eng::SceneLoader::LoadTemplateFile(engine, path, root), "") << path;
    Collect({root}, path);
    ++templates;
  }
  EXPECT_GT(templates, 40);
  EXPECT_GT(drawn.size(), 100u) << "the scenes draw the game's sprites, tiles and HUD";

  const eng::ArtManifest manifest = eng::ArtManifest::Load(assets.string());
  std::string missing;
  for (const auto& [name, where] : drawn) {
    for (const std::string& art : manifest.NamesFor(name)) {
      if (eng::ArtFileFor(assets.string(), art).empty()) missing += "\n  " + art + " (drawn in " + where + ")";
    }
  }
  EXPECT_EQ(missing, "") << "names without art under assets/art:";

  std::string error;
  const eng::AudioClipTable& clips = eng::AudioClipTable::Get(assets.string(), error);
  ASSERT_EQ(error, "");
  std::string silent;
  for (const std::string& name : clips.Names()) {
    const eng::AudioClipData* data = clips.Find(name).Data();
    if (data->file.empty() || !fs::is_regular_file(assets / data->file)) silent += "\n  " + name;
  }
  EXPECT_EQ(silent, "") << "clips without a sound file:";
}

}  // namespace
