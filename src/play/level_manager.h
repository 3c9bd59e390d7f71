#pragma once
// The component on every level segment (and on the top piece, for its exit triggers). It
// switches on the segment's difficulty element set, mirrors the segment, moves its parallax
// layers with the camera, writes the level and boss timer signs, makes the highlight tilemaps
// flicker, counts the segment's cans and defeated enemies to open its bonus portal, relays
// messages to the segment's enemies, gates links of the segment's path graph when an
// electricity barrier switches, and reports the level's end to the GameController.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/hud/hud_widget.h"
#include "platform/pathgraph/path_graph.h"
#include "platform/physics/collider.h"
#include "platform/physics/composite_collider.h"
#include "platform/render/text_mesh.h"
#include "platform/render/tilemap.h"
#include "play/sign_texts.h"

namespace fk {

class GameController;

// The segment's path graph belongs to its path-graph object; a copy of the segment starts
// without one until that object hands it over.
struct PathGraphLink {
  std::weak_ptr<eng::PathGraph> graph;
  PathGraphLink() = default;
  PathGraphLink(const PathGraphLink&) {}
  PathGraphLink& operator=(const PathGraphLink&) { return *this; }
};

class LevelManager : public SignTexts {
 public:
  // ---- fields as the scene sets them ----
  bool extraItems = false;  // argument of "FlipEnemy"
  eng::ObjectRef extremeForeground, backgroundTiles, foregroundShadow;  // parallax layers
  eng::Vector2 foregrondShadowMotionIncrease{1, 1};  // gains of the near layer's x and y motion
  std::vector<eng::ObjectRef> QTC;
  std::vector<eng::ObjectRef> Enemies;
  std::vector<eng::ObjectRef> tunnels;           // tunnel ends, mirrored with the segment
  std::vector<eng::ObjectRef> transporterEdges;  // path nodes, mirrored with the segment
  std::vector<std::string> textMessageInfo;  // bonus-room sign texts by sign id
  eng::ObjectRef offsetObject;
  eng::ObjectRef portal;
  eng::ObjectRef resetPosition;
  std::vector<eng::Ref<eng::Tilemap>> tilemapHighlights;
  eng::Ref<eng::Tilemap> backgroundTilemap;
  eng::ObjectRef exitBarrier;
  eng::Ref<eng::CompositeCollider> platformSlidingValues;
  std::vector<eng::ObjectRef> veryEasyElements, easyElements, hardElements;
  eng::Ref<eng::Collider> myCollider;  // the entry trigger
  int totalCansInLevelVeryEasy = 5;    // "easy"
  int totalCansInLevelEasy = 0;        // "normal"
  int totalCansInLevelHard = 0;        // "hard"
  int totalEnemiesInLevelEasy = 0;     // "easy" and "normal"
  int totalEnemiesInLevelHard = 0;     // "hard"
  bool bossElectricity = false;
  eng::ObjectRef electricitygroup;
  eng::Ref<eng::TextMesh> levelText;
  eng::Ref<eng::TextMesh> bossTimerText, bossTimerTextShadow;
  std::vector<eng::ObjectRef> highQualityContent;

  // ---- state others read ----
  eng::ObjectRef player;    // "Player", found at start
  eng::ObjectRef myCamera;  // "Main Camera", found at start
  eng::Ref<GameController> gc;
  eng::Vector3 offsetValue{1, 1, 1};
  bool flipped = false;
  int flipValue = 1;
  bool levelComplete = false;
  bool exitedLevel = false;
  int cansCollected = 0;
  int enemiesDefeated = 0;
  PathGraphLink myPathGraph;

  // ---- operations ----
  void FlipLevel();
  void RemovePortal();
  void ActivateLevelManager();
  void PauseAudio();
  void UnpauseAudio();
  void RefreshEnemies();
  void GotQTC();
  void GotEnemy();
  void EnemyDefeated();
  void PlayerEnteredPortal();
  // Each link is (node A id, node B id, kind); kind 2 gates both directions of the graph.
  void UpdateTransporterConnection(const std::vector<eng::Vector3>& nodeInfo, bool connectionOn);
  void SendOutMessage(int theID) override;
  void HideMessage() override;
  void ShowExit();
  void ExitLevel();
  void DisablePortal();
  void SetPathGraph(const std::shared_ptr<eng::PathGraph>& graph) { myPathGraph.graph = graph; }

  // "Level 8" at y 0 up to "Level 1" at y 196; empty for any other height.
  static std::string LevelSignText(float segmentY);

  void OnEnable() override;
  void OnStart() override;
  void OnFrame() override;
  void OnTriggerEnter(eng::Collider& other) override;

  FK_COMPONENT(LevelManager)

 private:
  void WriteLevelSign();
  void CheckPortal();
  void Relay(const std::vector<eng::ObjectRef>& targets, eng::Name message, const eng::Arg& arg = {});
  eng::Routine BossTimerSign();
  eng::Routine HighlightFlicker();
  void FindCollaborators();
};

}  // namespace fk
