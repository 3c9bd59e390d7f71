// Checks the shipped scene data as a whole: every scene of the build with its own templates and
// every template under assets/resources, loaded the way the game loads them, on the executable's
// own set-up.
//   - every reference a component marks as required is set;
//   - every component class of the game is placed in some scene or template, but for the few
//     left out on purpose;
//   - every object name and tag the code looks up exists, and every layer used has a name;
//   - no label draws beneath a panel that holds it.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "common/object_names.h"
#include "common/whole_game.h"
#include "common/tags.h"
#include "platform/core/class_info.h"
#include "platform/core/engine.h"
#include "platform/core/scene_loader.h"
#include "platform/hud/hud_widget.h"
#include "platform/backend/headless/platform_services.h"
#include "platform/physics/layer_table.h"
#include "platform/physics/physics_world.h"

namespace {

namespace fs = std::filesystem;

// Component classes no shipped scene places, each for its reason.
const std::map<std::string, std::string> kUnplacedOnPurpose = {
    {"Ape_Backup", "the older copy of the Ape, which nothing references"},
    {"Ball", "prototype test character"},
    {"GameEnd", "prototype test object"},
    {"Arrow", "prototype test object"},
    {"ArrowBounce", "prototype test object"},
    {"Movement", "prototype test character"},
    {"TempMoveButton", "prototype test object"},
    {"PurchaseItem", "prototype test object"},
    {"PhysicsObject", "prototype test character"},
    {"PlayerPlatformerController", "prototype test character"},
    {"MouseController", "point-and-click prototype"},
    {"MouseClickBomb", "point-and-click prototype"},
    {"GridInformation", "point-and-click prototype"},
    {"PathGraphNodeTest", "enemy navigation test object"},
    {"testCrap", "enemy test object"},
    {"SteamworksHelper", "desktop store build's placeholder"},
    {"StoredVariablesXbox", "console build's placeholder"},
    {"TestXBoxPrefsSetup", "console build's placeholder"},
    {"Leaderboards", "the leaderboards of another build; the title menu skips the high scores"},
    {"TestRun", "enemy test figure"},
    {"Brick", "a debug body steered by hand"},
    {"TrapTrigger", "fires only for the prototype test character"},
    // The walk-in menu level is a title scene of other builds; no shipped menu reaches it.
    {"MainMenuLevelManager", "walk-in menu level"},
    {"MainMenuPlayButton", "walk-in menu level"},
    {"MainMenuLoadScene", "walk-in menu level"},
    {"QuitGame", "walk-in menu level"},
    {"ShortcutTemp", "walk-in menu level's developer shortcut"},
    {"ShortcutLauncher", "walk-in menu level's developer shortcut"},
};

// Classes whose scenes other work still brings (the segments' hazards, enemies and decorations,
// the bonus rooms, the editor scene): each entry must go when its class is placed.
const std::map<std::string, std::string> kAwaitingPlacement = {};

// Names and tags that the same work brings.
const std::set<std::string> kAwaitingNames = {};
const std::set<std::string> kAwaitingTags = {};

struct Placement {
  std::string file;
  std::string path;  // object path inside the file
};

class ShippedData {
 public:
  ShippedData() {
    for (const auto& n : eng::ClassRegistry::Get().Names()) {
      if (engineClasses.count(n) == 0) gameClasses.insert(n);
    }
    for (const std::string& scene : engine.SceneList()) LoadScene(scene);
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(FK_ASSETS_DIR) / "resources")) {
      if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
      std::string rel = fs::relative(entry.path(), fs::path(FK_ASSETS_DIR) / "resources").replace_extension("").string();
      LoadTemplate(rel);
    }
  }

  // The engine's own classes: all that are registered before the game's.
  static std::set<std::string> EngineClassNames() {
    eng::PlatformServices::RegisterComponents();
    const auto names = eng::ClassRegistry::Get().Names();
    return {names.begin(), names.end()};
  }

  void LoadScene(const std::string& scene) {
    std::set<const eng::SceneObject*> earlierTemplates;
    for (const eng::ObjectRef& t : engine.SceneTemplates()) earlierTemplates.insert(t.Get());
    eng::SceneLoader::Result result;
    const std::string error = eng::SceneLoader::LoadSceneFile(engine, scene, result);
    if (!error.empty()) {
      errors.push_back("scene \"" + scene + "\": " + error);
      return;
    }
    files.push_back(scene);
    bool listener = false;
    for (eng::SceneObject* root : result.roots) {
      Walk(*root, scene, root->GetName(), true, &listener);
      roots.emplace_back(scene, root);
    }
    // The scene's own templates place what its code builds from them at run time.
    for (const eng::ObjectRef& t : engine.SceneTemplates()) {
      if (earlierTemplates.count(t.Get()) > 0) continue;
      Walk(*t.Get(), scene, "templates/" + t.Get()->GetName(), true, nullptr);
      roots.emplace_back(scene, t.Get());
    }
    if (!listener) scenesWithoutListener.push_back(scene);
    instanceSources_.merge(InstanceSourcesOf(fs::path(FK_ASSETS_DIR) / "scenes" / (scene + ".json")));
  }

  void LoadTemplate(const std::string& path) {
    eng::SceneObject* root = nullptr;
    const std::string error = eng::SceneLoader::LoadTemplateFile(engine, path, root);
    if (!error.empty() || root == nullptr) {
      errors.push_back("template \"" + path + "\": " + error);
      return;
    }
    templates.emplace_back(path, root);
    instanceSources_.merge(InstanceSourcesOf(fs::path(FK_ASSETS_DIR) / "resources" / (path + ".json")));
  }

  // Required references: in scenes, and in templates that are used as they are (not only as
  // the start of an instance, whose scene sets them).
  void CheckTemplatesRequired() {
    for (const auto& [path, root] : templates) {
      Walk(*root, "template " + path, root->GetName(), instanceSources_.count(path) == 0, nullptr);
    }
  }

  void Walk(const eng::SceneObject& o, const std::string& file, const std::string& path, bool checkRequired,
            bool* listener) {
    names.insert(o.GetName());
    if (!o.GetTag().empty()) tags.insert(o.GetTag());
    layers.insert(o.GetLayer());
    for (const auto& c : o.Components()) {
      const eng::ClassInfo& info = c->GetClass();
      placed[info.name].push_back({file, path});
      if (listener && info.name == "AudioListener") *listener = true;
      if (!checkRequired) continue;
      for (const eng::ClassInfo* k = &info; k != nullptr; k = k->base) {
        for (const eng::FieldInfo& f : k->Fields()) {
          if (f.required && f.isSet && !f.isSet(*c)) missing.insert(file + ": " + path + " " + info.name + "." + f.name);
        }
      }
    }
    for (const eng::SceneObject* child : o.Children()) Walk(*child, file, path + "/" + child->GetName(), checkRequired, listener);
  }

  // The resource paths a file starts instances from.
  static std::set<std::string> InstanceSourcesOf(const fs::path& file) {
    std::ifstream in(file);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::set<std::string> out;
    static const std::regex instance("\"instance\"\\s*:\\s*\"([^\"]+)\"");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), instance); it != std::sregex_iterator(); ++it) {
      out.insert((*it)[1].str());
    }
    return out;
  }

  std::set<std::string> engineClasses = EngineClassNames();  // before the game registers its own
  fktest::Game game{7u};
  eng::Engine& engine = game.engine;
  eng::PlatformServices& platform = game.platform;
  std::set<std::string> gameClasses;
  std::vector<std::string> files;
  std::vector<std::pair<std::string, eng::SceneObject*>> templates;
  std::vector<std::pair<std::string, const eng::SceneObject*>> roots;  // each scene's objects and own templates
  std::vector<std::string> errors;
  std::vector<std::string> scenesWithoutListener;
  std::set<std::string> missing;
  std::map<std::string, std::vector<Placement>> placed;
  std::set<std::string> names, tags;
  std::set<int> layers;

 private:
  std::set<std::string> instanceSources_;
};

ShippedData& Data() {
  static ShippedData data;
  static bool checked = [] {
    data.CheckTemplatesRequired();
    return true;
  }();
  (void)checked;
  return data;
}

std::string Lines(const std::vector<std::string>& items) {
  std::string out;
  for (const auto& i : items) out += "\n  " + i;
  return out;
}

TEST(ShippedSceneData, EverySceneAndTemplateLoads) {
  ShippedData& d = Data();
  EXPECT_TRUE(d.errors.empty()) << Lines(d.errors);
  EXPECT_GE(d.files.size(), 18u);
  EXPECT_GE(d.templates.size(), 60u);
}

TEST(ShippedSceneData, EveryRequiredReferenceIsSet) {
  ShippedData& d = Data();
  EXPECT_TRUE(d.missing.empty()) << "unset required references:"
                                 << Lines(std::vector<std::string>(d.missing.begin(), d.missing.end()));
}

TEST(ShippedSceneData, EveryComponentClassIsPlacedButTheFewLeftOutOnPurpose) {
  ShippedData& d = Data();
  std::vector<std::string> unplaced, stale;
  for (const std::string& name : d.gameClasses) {
    const bool isPlaced = d.placed.count(name) > 0;
    const auto waiting = kAwaitingPlacement.find(name);
    const bool onPurpose = kUnplacedOnPurpose.count(name) > 0;
    const bool excused = onPurpose || waiting != kAwaitingPlacement.end();
    if (!isPlaced && !excused) unplaced.push_back(name);
    if (isPlaced && excused) {
      stale.push_back(name + " is placed in " + d.placed[name].front().file + " (listed as " +
                      (onPurpose ? "unplaced on purpose" : "waiting for " + waiting->second) + ")");
    }
  }
  EXPECT_TRUE(unplaced.empty()) << "classes no scene or template places:" << Lines(unplaced);
  EXPECT_TRUE(stale.empty()) << "listed as unplaced but placed (take them off the list):" << Lines(stale);
  for (const auto& [name, reason] : kUnplacedOnPurpose) EXPECT_TRUE(d.gameClasses.count(name)) << name << " is no class";
  for (const auto& [name, reason] : kAwaitingPlacement) EXPECT_TRUE(d.gameClasses.count(name)) << name << " is no class";
}

TEST(ShippedSceneData, EveryScenePlaysSound) {
  ShippedData& d = Data();
  EXPECT_TRUE(d.scenesWithoutListener.empty()) << "scenes without an audio listener:" << Lines(d.scenesWithoutListener);
}

TEST(ShippedSceneData, TheNamesAndTagsTheCodeLooksUpExist) {
  ShippedData& d = Data();
  const std::vector<std::string_view> names = {
      fk::names::kGameController,       fk::names::kPlayer,               fk::names::kMainCamera,
      fk::names::kPathGraph,            fk::names::kRewardPoolController, fk::names::kPlayerPositioner,
      fk::names::kTutorialPosition,     fk::names::kHealthTextFinalBoss,  fk::names::kHeartSpriteFinalBoss,
      fk::names::kHealthBGFinalBoss,    fk::names::kShieldTextFinalBoss,  fk::names::kShieldGuiFinalBoss,
      fk::names::kTimerTextFinalBoss};
  for (std::string_view n : names) {
    const std::string name(n);
    EXPECT_NE(d.names.count(name) > 0, kAwaitingNames.count(name) > 0)
        << "\"" << n << "\": " << (d.names.count(name) ? "named now: take it off the list" : "no object has the name");
  }
  const std::vector<std::string_view> tags = {
      fk::tags::kPlayer,     fk::tags::kEnemy,      fk::tags::kPlatforms,   fk::tags::kLava,       fk::tags::kLavaFlow,
      fk::tags::kLavaRising, fk::tags::kLavaTrigger, fk::tags::kProjectiles, fk::tags::kPlantTrap, fk::tags::kGlommer,
      fk::tags::kSandWorm,   fk::tags::kApe,        fk::tags::kSpaceCat,    fk::tags::kPlatformEdge, fk::tags::kPortal,
      fk::tags::kComputer,   fk::tags::kSwitches,   fk::tags::kTutorial,    fk::tags::kGunTarget,  fk::tags::kTurnAround,
      fk::tags::kTunnel,     fk::tags::kLavaLight};
  for (std::string_view t : tags) {
    const std::string tag(t);
    EXPECT_NE(d.tags.count(tag) > 0, kAwaitingTags.count(tag) > 0)
        << "\"" << t << "\": " << (d.tags.count(tag) ? "tagged now: take it off the list" : "no object has the tag");
  }
  for (int layer : d.layers) {
    EXPECT_FALSE(d.platform.Physics().Layers().LayerName(layer).empty()) << "layer " << layer << " has no name";
  }
}

// A label drawn beneath a widget of an object that holds it shows dimmed by that panel, or not at all.
TEST(ShippedSceneData, NoLabelDrawsUnderThePanelThatHoldsIt) {
  ShippedData& d = Data();
  std::vector<std::string> under;
  std::function<void(const eng::SceneObject&, const std::string&, const eng::HudWidget*)> walk =
      [&](const eng::SceneObject& o, const std::string& path, const eng::HudWidget* panel) {
        const eng::HudWidget* top = panel;
        for (const auto& c : o.Components()) {
          const auto* w = dynamic_cast<const eng::HudWidget*>(c.get());
          if (w == nullptr) continue;
          if (panel && dynamic_cast<const eng::HudLabel*>(w) && w->depth < panel->depth) {
            under.push_back(path + " at depth " + std::to_string(w->depth) + ", under " + panel->Object().GetName() +
                            " at " + std::to_string(panel->depth));
          }
          if (top == nullptr || w->depth > top->depth) top = w;
        }
        for (const eng::SceneObject* child : o.Children()) walk(*child, path + "/" + child->GetName(), top);
      };
  for (const auto& [file, root] : d.roots) walk(*root, file + ": " + root->GetName(), nullptr);
  for (const auto& [path, root] : d.templates) walk(*root, "template " + path + ": " + root->GetName(), nullptr);
  EXPECT_TRUE(under.empty()) << "labels drawn under their panels:" << Lines(under);
}

}  // namespace
