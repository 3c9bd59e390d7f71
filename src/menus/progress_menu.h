#pragma once
// The progress menu between world levels: draws the progress map for the level code, takes
// the checkpoint of an "easy" or "normal" game, shows the score review when the level end
// asked for it, runs the gem shop, the side-mission page and the outfit screen, and loads the
// world scene of the next level.

#include <string>
#include <vector>

#include "common/controllers.h"
#include "common/message_box.h"
#include "common/stored_keys.h"
#include "menus/score_review_controller.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/hud/hud_widget.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "progression/missions.h"

namespace fk {

class ProgressMenu : public eng::Component {
  FK_COMPONENT(ProgressMenu)

 public:
  enum class MenuModes { ProgressMenu = 0, MissionMenu = 1, GemsMenu = 2, CustomizeMenu = 3 };

  MenuModes menuMode = MenuModes::ProgressMenu;
  int activeWorld = 11;
  std::string difficulty;
  std::vector<eng::Ref<eng::SpriteRenderer>> progressButtons;  // 16 level markers
  std::vector<eng::Ref<eng::SpriteRenderer>> lines;            // 27 connecting lines
  int currentButton = -1, currentLine = -1;
  eng::Ref<eng::HudLabel> locationText, sectionText;
  eng::ObjectRef topTextGroup, menuGroup;
  eng::Ref<eng::Camera> myCamera;
  eng::Ref<eng::HudSprite> blackScreen;
  eng::ObjectRef continueButton, introPlayer, player;
  // The two outfit-wearing figures; they get "UpdateOutfit" when the outfit screen closes.
  eng::ObjectRef playerOutfitScript, playerJumpingOutfitScript;
  eng::Ref<MessageBox> generalmessage, generalmessage2;
  eng::ObjectRef playMenu;
  std::vector<eng::ObjectRef> playMenuHighlights;
  eng::ObjectRef missionMenu, missionCompleteMenu;
  // The gem shop page.
  eng::ObjectRef gemMenu;
  std::vector<eng::ObjectRef> gemMenuHighlights;
  std::vector<eng::Ref<eng::HudLabel>> gemTextA, gemTextB;
  eng::Ref<eng::HudLabel> gemsAvailableText, healthCountText, shieldsCountText, sonicCountText;
  eng::Ref<ScoreReviewController> scoringGroup;
  eng::ObjectRef customizeMenu;  // the outfit screen's object
  eng::ObjectRef loadingGroupObject, textObject, textBand1, textBand2;
  int currentSelection = 0;
  int currentGemSelection = 0;
  bool joystickActive = false;
  float inputDelay = 0;
  eng::Ref<eng::AudioSource> myAudio;
  eng::AudioClip changeSelection, makeSelection;
  eng::Ref<Missions> missionsScript;
  eng::Ref<Controllers> controllers;

  // Touch bindings and the select press.
  void ProgressMenuSelection();
  void SelectPlayNextLevel();
  void SelectSpendGems();
  void SelectCustomizeFuzzlet();
  void SelectMissionDetails();
  void SelectReturnToMainMenu();
  void StartLoading();
  void HideMissionMenu();
  // Closes the outfit screen (its own rows decide; the return row is 3).
  void CustomizeMenuSelection();
  void SelectCustomizeMenuSelection();
  void UpdateMenu();
  // The gem shop.
  void GemsMenuSelection();
  void SelectBuyHealth();
  void SelectBuyShield();
  void SelectBuySonicAttack();
  void SelectExitGemsMenu();
  void RefreshGemMenu();

  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;

  // Timed steps.
  void FlashButton();
  void FlashLine();
  void ShowIntroPlayer();
  void JumpPlayer();
  void LoadGame();
  void PulseContinueButton();

  // The row the outfit screen's cursor is on, while no outfit screen component reports it.
  int customizationSelection = 0;

 private:
  eng::Routine FadeIn();
  void ShowHighlights();
  void ReturnToProgressPage(float fromScaleY);
  void OpenSubPage(eng::SceneObject* page, MenuModes mode);
  void Answer(const char* text, bool withSound);
  void Buy(const keys::IntKey& item, MissionTaskType type, const char* answer);
  void ChangeSound();
  void SelectSound();
};

}  // namespace fk
