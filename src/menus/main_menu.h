#pragma once
// The title menu: a main page of seven items leading to the info panel, the play page (the
// difficulty), the continue page, the outfit page, the side-mission panel, the high-score
// panel and the options. A new game clears the run state and plays the first cut scene; a
// continued game restores the mode's checkpoint and opens the progress menu.

#include <memory>
#include <string>
#include <vector>

#include "common/controllers.h"
#include "common/message_box.h"
#include "menus/music_on_off.h"
#include "menus/sound_on_off.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/hud/hud_scale_tween.h"
#include "platform/hud/hud_widget.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"

namespace fk {

class MainMenu : public eng::Component {
  FK_COMPONENT(MainMenu)

 public:
  enum class MenuModes {
    MainMenu = 0, MainMenuInfo, Play, ContinueSelect, Customize, Options, Localization, Controls,
    ButtonPosition, Resolution, Audio, Credits, Missions, Leaderboards
  };

  MenuModes menuMode = MenuModes::MainMenu;
  bool joystickActive = false;
  int mainMenuSelection = 0;
  eng::ObjectRef mainMenuGroup;
  std::vector<eng::ObjectRef> mainMenuObjects, mainMenuHighlights;
  eng::Ref<eng::HudSprite> localizationImage;
  eng::ObjectRef mainMenuInfoGroup, mainMenuInfoHighlight;
  int playGameSelection = 0;
  eng::ObjectRef playGameMenuGroup;
  std::vector<eng::ObjectRef> playGameObjects, playGameHighlights;
  int continueGameSelection = 0;
  eng::ObjectRef continueGameMenuGroup;
  std::vector<eng::ObjectRef> continueGameObjects, continueGameHighlights;
  // The outfit page.
  int customizationSelection = 0;  // 0 look, 1 colour, 2 select, 3 return
  int selectedOutfit = 0;
  bool canChangeColor = false;
  eng::ObjectRef customizeLeftButton, customizeRightButton;
  eng::ObjectRef customizationGroup;
  eng::Ref<eng::HudLabel> outfitNameText, colorText, selectOutfitText;
  std::vector<eng::ObjectRef> customizationObjects, customizationHighlights;
  std::vector<eng::ObjectRef> topMounts, midMounts, bottomMounts;
  eng::ObjectRef playerGroup, customizeChoicesTextGroup, customizeColorGroup;
  eng::Ref<eng::SpriteRenderer> baseballCap, cowboyHat, hairBow, punkHair, tennisHeadband, wizardHat;
  int colorCustomizationSelection = 0;  // 0 red, 1 green, 2 blue, 3 accept, 4 cancel
  std::vector<eng::ObjectRef> colorSelectHighlights;
  eng::Ref<eng::HudLabel> redColorValueText, greenColorValueText, blueColorValueText;
  eng::Vector3 currentOutfitColor;
  eng::Ref<eng::HudScaleTween> lockedButtonAnim;
  int optionsSelection = 1;
  eng::ObjectRef optionsMenuGroup;
  std::vector<eng::ObjectRef> optionsObjects, optionsHighlights;
  // The controls screen's root; its component is reached by message name.
  eng::ObjectRef controlsScript;
  eng::ObjectRef resolutionMenuGroup, creditsMenuGroup, audioMenuGroup;
  int audioSelection = 0;
  eng::ObjectRef audioHighlight, musicHighlight, subtitlesHighlight, audioBackHighlight;
  eng::Ref<eng::HudLabel> audioSelectText, musicSelectText, subtitlesSelectText;
  eng::Ref<MessageBox> generalMessage;
  eng::ObjectRef loadingText;
  eng::Ref<eng::HudSprite> blackScreen;
  eng::Ref<SoundOnOff> soundController;
  eng::Ref<MusicOnOff> musicController;
  eng::Ref<eng::AudioSource> myAudio;
  eng::AudioClip selectionChange, selectionMade;
  eng::Ref<eng::HudLabel> versionText;
  eng::ObjectRef missionStatusObject, leaderboardsObject;
  int k_left = kNoKey, k_right = kNoKey, k_up = kNoKey, k_down = kNoKey, k_jump = kNoKey;
  int k_shields = kNoKey, k_sonic = kNoKey, k_zoom = kNoKey, k_menu = kNoKey;
  std::shared_ptr<GamepadTables> gamepadTables;  // shared with `controllers`, not copied
  int j_left = 0, j_right = 1, j_up = 2, j_down = 3, j_jump = 4, j_shields = 5, j_sonic = 6, j_zoom = 7, j_menu = 8;
  eng::Ref<Controllers> controllers;
  bool buttonRight = false, buttonLeft = false;
  eng::Ref<eng::Camera> uiCamera;
  eng::ObjectRef logo;

  // Touch controls.
  void Pressed_MM_Button(std::string buttonName);
  void ButtonSelectPlayEasy();
  void ButtonSelectPlayNormal();
  void ButtonSelectPlayHard();
  void ButtonSelectContinue();
  void ButtonSelectRestart();
  void ShowMainMenuInfo();
  void ReturnToMainMenu();
  void TempPostScore();
  // The options page and its sub-pages.
  void SelectChangeResolution();
  void SelectControls();
  void SelectAudio();
  void SelectCredits();
  void ReturnToOptionsMenu();
  void SetAudioOff();
  void SetAudioOn();
  void SetMusicOff();
  void SetMusicOn();
  void SetSubtitlesOff();
  void SetSubtitlesOn();

  // The outfit page's touch controls.
  void ButtonRightPressed();
  void ButtonLeftPressed();
  void ButtonCustomizeColorPressed();
  void ChangeColorRequest();
  void RedColorHigher();
  void GreenColorHigher();
  void BlueColorHigher();
  void RedColorLower();
  void GreenColorLower();
  void BlueColorLower();
  void SelectOutfit();
  void AcceptColorChanges();
  void CancelColorChanges();

  // Others' calls.
  // Binding theInput fired in this frame: a button went down, or an axis passed half way.
  bool Joystick(int theInput) const;
  // Binding theInput is held now: a button held, or an axis past half way.
  bool JoystickHeld(int theInput) const;
  void LoadControllerSettings();
  // The controls screen closes (it hides its own object).
  void ReturnFromCustomizeControls();

  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;

  // The info text of the continue page's first item, from the stored game.
  static std::string ContinueText();

 private:
  void MakeSelection();
  void StartGame(const std::string& gameMode);
  void ClearValues();
  eng::Routine LoadSceneNow(std::string theScene);
  eng::Routine FadeIn();
  eng::Routine Refresh(int page, bool firstDisplay);
  eng::Routine RefreshAudioMenu();
  void SwitchAudioRow();
  void RightAction();
  void LeftAction();
  void EnterOptions();
  // The outfit page (main_menu_customize.cpp).
  void EnterCustomize();
  void CustomizeInput(int right, int down);
  void CustomizeSelect();
  void RefreshCustomizeMenu(bool firstDisplay);
  void RefreshCustomizeColorMenu();
  void RefreshColorTextValues();
  void RefreshOutfitColors();
  void SaveOutfitColors();
  void FlashLockedButton() {}
  bool IsLocked(int look) const;
  void StepLook(int by);
  float& Channel(int row);
  eng::SpriteRenderer* LookSprite(int look) const;
  void ShowMainMenuInfoHighlight();
  void HideMainMenuInfoHighlight();
  void NewSelectionSound();
  void SelectionMadeSound();
  void Step(int by);
  void OpenPage(eng::SceneObject* show, eng::SceneObject* hide, int page, MenuModes mode);
};

}  // namespace fk
