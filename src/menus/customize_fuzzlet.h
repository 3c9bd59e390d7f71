#pragma once
// The outfit screen: browse the twenty looks (and "No Outfit") on a preview figure, wear an
// unlocked one, and edit the colour of a colourable one. Rows while browsing: 0 outfit choice,
// 1 customise colour, 2 select this outfit, 3 return. Colour editor rows: 0 red, 1 green,
// 2 blue, 3 accept, 4 cancel. Hosted by the progress menu (which closes it on row 3), or by the
// title menu, whose bindings it then reads.

#include <string>
#include <vector>

#include "common/message_box.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/hud/hud_scale_tween.h"
#include "platform/hud/hud_widget.h"
#include "platform/render/sprite_renderer.h"

namespace fk {

class MainMenu;
class ProgressMenu;

class CustomizeFuzzlet : public eng::Component {
  FK_COMPONENT(CustomizeFuzzlet)

 public:
  static constexpr float kDimmed = 0.25f;

  // ---- fields as the scene sets them ----
  int customizationSelection = 0;
  int selectedOutfit = 0;
  int currentOutfit = 0;
  bool canChangeColor = false;
  eng::Ref<eng::HudLabel> outfitNameText, colorText, selectOutfitText;
  std::vector<eng::ObjectRef> customizationObjects, customizationHighlights;  // 4 each
  std::vector<eng::ObjectRef> topMounts, midMounts, bottomMounts;             // 20, 8, 6
  eng::Ref<eng::SpriteRenderer> baseballCap, hairBow, punkHair, cowboyHat, tennisHeadband, wizardHat;
  eng::ObjectRef playerGroup;
  eng::ObjectRef customizeChoicesTextGroup, customizeColorGroup;
  int colorCustomizationSelection = 0;
  std::vector<eng::ObjectRef> colorSelectHighlights;  // 5
  eng::Ref<eng::HudLabel> redColorValueText, greenColorValueText, blueColorValueText;
  eng::Vector3 currentOutfitColor;
  bool joystickActive = false;
  eng::Ref<eng::AudioSource> myAudio;
  eng::AudioClip selectionChange, selectionMade;
  eng::Ref<MessageBox> generalMessage;
  eng::Ref<MainMenu> mainMenuScript;
  eng::Ref<ProgressMenu> progressMenuScript;
  eng::ObjectRef customizeLeftButton, customizeRightButton;
  eng::Ref<eng::HudScaleTween> lockedButtonAnim;

  // ---- touch controls ----
  void ButtonRightPressed();
  void ButtonLeftPressed();
  void ButtonCustomizeColorPressed();
  void ChangeColorRequest();
  void AcceptColorChanges();
  void CancelColorChanges();
  void RedColorHigher();
  void RedColorLower();
  void GreenColorHigher();
  void GreenColorLower();
  void BlueColorHigher();
  void BlueColorLower();
  void SelectOutfit();

  // ---- the screen's own ----
  void MakeSelection();
  void RefreshCustomizeMenu();
  void RefreshOutfitColors(bool loadValues);
  void RefreshCustomizeColorMenu();
  void RefreshColorTextValues();
  void SaveOutfitColors();
  void FlashLockedButton();
  void NewSelectionSound();
  void SelectionMadeSound();

  bool Editing() const;
  // A channel's select toggle: 0 to 1, 1 to 0, otherwise the nearest whole number (halves to even).
  static float ToggleChannel(float value);

  void OnEnable() override;
  void OnFrame() override;

 private:
  struct Inputs {
    int keys[5];  // right, left, down, up, jump
    bool fired[5];
    bool held[4];
  };
  Inputs ReadInputs() const;
  bool Locked() const;
  void ShowMessage(const std::string& text) const;
  void HideMessage() const;
  std::string LockText() const;
  void OpenColorEditor(eng::Vector3 figureAt, bool hideArrows);
  void CloseColorEditor(bool store);
  void StepChannel(int channel, float by, float lowerAbove);
  float* Channel(int channel);
  void AfterChannelChange();
  void TintPreview();
  std::vector<eng::Ref<eng::SpriteRenderer>> TintedSprites() const;
};

}  // namespace fk
