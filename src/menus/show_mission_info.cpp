/*
 * Fills the side-mission panel each time it is enabled, in one of two ways chosen by
 * allMissionsCompleted. The normal way writes the texts once and dresses the figure for the stored
 * mission; the other starts a routine that changes the outfit every two seconds. Both hide all
 * pieces, call DressLook, then apply scaleSize to the figure, and that order matters because
 * DressLook only adds pieces and may change the scale. Meanwhile the frame handler waits for jump
 * to close the panel.
 */
#include "menus/show_mission_info.h"

#include <array>
#include <string>

#include "common/stored_keys.h"
#include "platform/core/random.h"
#include "platform/input/input_system.h"
#include "platform/tween/tween.h"
#include "player/outfit_catalogue.h"

namespace fk {

namespace {

constexpr float kPopSeconds = 0.5f;
constexpr float kPopFromScaleX = 0.01f;
constexpr float kCyclePopFromScaleX = 0.001f;
constexpr float kCycleSeconds = 2.0f;
// Marks a row without a scale of its own; 0 is free for this because a figure scaled to 0 would be
// invisible.
constexpr int kKeptScale = 0;
constexpr int kLookCount = 20;

// Mission N's reward is look N; its line and preview scale (kKeptScale: the figure keeps the last).
struct Reward {
  const char* line;
  int scale;
};
// Row order is the link to the outfit catalogue: row 0 belongs to look 1, so moving a row pairs
// its text and scale with another look's pieces.
constexpr std::array<Reward, kLookCount> kRewards{{
    {"REWARD: BASEBALL CAP!", kKeptScale}, {"REWARD: HAIR BOW!", 274},     {"REWARD: CENTURION OUTFIT!", 163},
    {"REWARD: GENERAL OUTFIT!", 203},     {"REWARD: CAT OUTFIT!", kKeptScale}, {"REWARD: DEER ANTLERS!", 180},
    {"REWARD: SANTA HAT!", 228},          {"REWARD: PANDA OUTFIT!", 274},  {"REWARD: PUNK OUTFIT!", 185},
    {"REWARD: PIG OUTFIT!", kKeptScale},  {"REWARD: COWBOY HAT!", 225},    {"REWARD: TENNIS PLAYER!", 294},
    {"REWARD: DOG OUTFIT!", 207},         {"REWARD: WIZARD OUTFIT!", 167}, {"REWARD: QUEEN OUTFIT!", 242},
    {"REWARD: VIKING HELMET!", 223},      {"REWARD: PIRATE OUTFIT!", 218}, {"REWARD: SCIENTIST OUTFIT!", kKeptScale},
    {"REWARD: CLOWN OUTFIT!", 232},       {"REWARD: EXPLORER OUTFIT!", 208},
}};

// An index outside the list is ignored, so a look may lack a piece in any of the three lists.
void Show(const std::vector<eng::ObjectRef>& pieces, int index) {
  if (index < 0 || static_cast<size_t>(index) >= pieces.size()) return;
  if (eng::SceneObject* o = pieces[static_cast<size_t>(index)].Get()) o->SetActive(true);
}

void SetText(const eng::Ref<eng::HudLabel>& label, std::string text) {
  if (eng::HudLabel* l = label.Get()) l->text = std::move(text);
}

}  // namespace

void ShowMissionInfo::Describe(eng::ClassBuilder<ShowMissionInfo>& c) {
  c.Field("missionDetails", &ShowMissionInfo::missionDetails)
      .Field("completedDetails", &ShowMissionInfo::completedDetails)
      .Field("task01Text", &ShowMissionInfo::task01Text)
      .Field("task02Text", &ShowMissionInfo::task02Text)
      .Field("task03Text", &ShowMissionInfo::task03Text)
      .Field("rewardInfoText", &ShowMissionInfo::rewardInfoText)
      .Field("missionRewardText", &ShowMissionInfo::missionRewardText)
      .Field("topMounts", &ShowMissionInfo::topMounts)
      .Field("midMounts", &ShowMissionInfo::midMounts)
      .Field("bottomMounts", &ShowMissionInfo::bottomMounts)
      .Field("baseballCap", &ShowMissionInfo::baseballCap)
      .Field("hairBow", &ShowMissionInfo::hairBow)
      .Field("punkHair", &ShowMissionInfo::punkHair)
      .Field("cowboyHat", &ShowMissionInfo::cowboyHat)
      .Field("tennisHeadband", &ShowMissionInfo::tennisHeadband)
      .Field("wizardHat", &ShowMissionInfo::wizardHat)
      .Field("playerObject", &ShowMissionInfo::playerObject)
      .Field("scaleSize", &ShowMissionInfo::scaleSize)
      .Field("allMissionsCompleted", &ShowMissionInfo::allMissionsCompleted)
      .Field("startFullSize", &ShowMissionInfo::startFullSize)
      .Field("missionsScript", &ShowMissionInfo::missionsScript)
      .Field("inGameMenu", &ShowMissionInfo::inGameMenu)
      .Field("controllers", &ShowMissionInfo::controllers)
      .Method("ReturnToInGameMenu", &ShowMissionInfo::ReturnToInGameMenu);
}

// Runs again at every showing, so a mission number that changed while the panel was hidden is
// picked up without further calls.
void ShowMissionInfo::OnEnable() {
  if (allMissionsCompleted) {
    if (eng::SceneObject* figure = playerObject.Get()) figure->GetTransform().SetLocalPosition({0, 0, 0});
    StartRoutine(OutfitCycle());
  } else {
    DrawCurrentMission();
  }
}

void ShowMissionInfo::OnFrame() {
  const Controllers* c = controllers.Get();
  if (c == nullptr) return;
  const auto jumpKey = eng::KeyCodeFromInt(c->k_jump);
  // A stored code that maps to no key leaves jumpKey empty; the gamepad input is still tested.
  if ((jumpKey && eng::Input::GetKeyDown(*jumpKey)) || c->Joystick(c->j_jump)) ReturnToInGameMenu();
}

void ShowMissionInfo::ReturnToInGameMenu() {
  if (eng::SceneObject* menu = inGameMenu.Get()) menu->SetActive(true);
  // Hiding the panel's own object also ends a running outfit cycle; the next OnEnable starts a new
  // one.
  Object().SetActive(false);
}

// Squeezes the panel to a sliver in x and stretches it back to full width in half a second.
// OutBack overshoots 1 slightly before settling.
void ShowMissionInfo::PopIn(float fromScaleX) {
  GetTransform().SetLocalScale({fromScaleX, 1, 1});
  eng::Tween::ScaleX(&Object(), 1, kPopSeconds).SetEase(eng::Ease::OutBack);
}

void ShowMissionInfo::HideAllPieces() {
  for (const auto* pieces : {&topMounts, &midMounts, &bottomMounts}) {
    for (const eng::ObjectRef& piece : *pieces) {
      if (eng::SceneObject* o = piece.Get()) o->SetActive(false);
    }
  }
}

// Adds to whatever is already visible, so call HideAllPieces first or the previous outfit stays on
// underneath. It only updates scaleSize; the caller applies it to the figure.
const char* ShowMissionInfo::DressLook(int look) {
  if (look < 1 || look > kLookCount) return nullptr;
  const Reward& r = kRewards[static_cast<size_t>(look - 1)];
  const OutfitLook& pieces = OutfitOf(look);
  // A row without a scale depends on what came before: in the cycle, look 5 follows look 4 and so
  // appears at 203, while a panel that opens on mission 5 uses the value scaleSize already had.
  if (r.scale != kKeptScale) scaleSize = r.scale;
  Show(topMounts, pieces.top);
  Show(midMounts, pieces.middle);
  Show(bottomMounts, pieces.bottom);
  // In the catalogue's order of tinted sprites.
  const eng::Ref<eng::SpriteRenderer>* sprites[] = {&baseballCap, &hairBow, &punkHair,
                                                    &cowboyHat, &tennisHeadband, &wizardHat};
  // The upper bound is the length of the sprite list above and must grow with it. A look with no
  // stored colour or no tinted sprite keeps its pieces as they are.
  if (pieces.colour != nullptr && pieces.tinted >= 0 && pieces.tinted < 6) {
    if (eng::SpriteRenderer* s = sprites[pieces.tinted]->Get()) {
      const eng::Vector3 rgb = Read(*pieces.colour);
      s->SetColor({rgb.x, rgb.y, rgb.z, 1});
    }
  }
  return r.line;
}

void ShowMissionInfo::DrawCurrentMission() {
  if (!startFullSize) PopIn(kPopFromScaleX);
  HideAllPieces();
  const int n = Read(keys::kCurrentMission);  // 21 and up (all done): its number, no reward
  SetText(missionDetails, "SIDE MISSION " + std::to_string(n));
  const Missions* missions = missionsScript.Get();
  // Without the missions component the count reads "0 OF 3." and the task texts further down keep
  // their old content.
  SetText(completedDetails, std::to_string(missions ? missions->CompletedTasks() : 0) + " OF 3.");
  if (rewardInfoText) SetText(rewardInfoText, "Complete side mission\n" + std::to_string(n) + " to unlock:");
  // Beyond mission 20 DressLook returns nullptr, so the reward label keeps its earlier text and
  // the figure stays bare.
  if (const char* line = DressLook(n)) SetText(missionRewardText, line);
  if (missions != nullptr) {
    SetText(task01Text, missions->ReturnMissionTask(1));
    SetText(task02Text, missions->ReturnMissionTask(2));
    SetText(task03Text, missions->ReturnMissionTask(3));
  }
  // Read only after DressLook, which may just have replaced scaleSize; taken earlier, it would
  // give the previous outfit's size.
  const float s = static_cast<float>(scaleSize);
  if (eng::SceneObject* figure = playerObject.Get()) figure->GetTransform().SetLocalScale({s, s, s});
}

// Dresses the figure in look after look, holding each for kCycleSeconds. The panel pops in once,
// before the loop, and not at each change.
eng::Routine ShowMissionInfo::OutfitCycle() {
  if (eng::SceneObject* figure = playerObject.Get()) figure->GetTransform().SetLocalPosition({0, 0, 0});
  PopIn(kCyclePopFromScaleX);
  int look = eng::Random::Range(1, kLookCount + 1);
  // Routines stop when the panel's object is hidden, which ends the cycle.
  while (true) {
    eng::SceneObject* figure = playerObject.Get();
    if (figure) figure->GetTransform().SetLocalPosition({0, 0, 0});
    HideAllPieces();
    // Steps before dressing, so a random start of 7 shows look 8 first. After look 20 comes 0,
    // then 1, which puts one bare figure into each round.
    look = look == kLookCount ? 0 : look + 1;
    // For look 0 this returns at once: nothing is shown and scaleSize stays at look 20's 208.
    DressLook(look);
    const float s = static_cast<float>(scaleSize);
    if (figure) figure->GetTransform().SetLocalScale({s, s, s});
    co_await eng::WaitSeconds{kCycleSeconds};
  }
}

}  // namespace fk
