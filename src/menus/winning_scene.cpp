/*
 * Plays the winner screen as a chain of timed steps, each started by the end of a tween or by a
 * delayed call. A step whose object is unset hands on to the next one, so the chain does not wait
 * for scene parts that are not there. The last step sets canContinue, and from then on OnFrame
 * turns a key press or the jump input into the change of scene.
 */
#include "menus/winning_scene.h"

#include <string>

#include "common/level_codes.h"
#include "common/scene_names.h"
#include "common/stored_keys.h"
#include "platform/input/input_system.h"
#include "platform/system/system_services.h"
#include "platform/tween/component_tweens.h"
#include "platform/tween/tween.h"

namespace fk {

namespace {

constexpr float kPlanetTurnSeconds = 300;
constexpr float kPlanetDriftSeconds = 30;
constexpr float kPlanetScale = 0.277f;
const eng::Vector3 kPlanetEnd{-2.21f, 5.98f, 16.42f};
constexpr float kBlackFadeDelay = 0.5f;
constexpr float kBlackFadeSeconds = 0.5f;
constexpr float kEscapedScaleSeconds = 0.75f;
constexpr float kShakeDelay = 0.3f;  // after the black fade ends
constexpr float kShakeSeconds = 0.5f;
constexpr float kShakeStrength = 20;
constexpr int kShakeVibrato = 30;
constexpr float kShakeRandomness = 90;
const eng::Vector3 kGreatJobStart{-1450, 188, 0};
constexpr float kScoreOpenSeconds = 0.25f;
constexpr int kJump = 4;

}  // namespace

// BlackFaded, EscapedShake and GreatJobIn are listed because Invoke starts them by name; ScoreIn
// and ReadyToContinue are reached by direct calls and member pointers.
void WinningScene::Describe(eng::ClassBuilder<WinningScene>& c) {
  c.Field("planetController", &WinningScene::planetController)
      .Field("planet", &WinningScene::planet)
      .Field("blackImage", &WinningScene::blackImage)
      .Field("youEscapedText", &WinningScene::youEscapedText)
      .Field("greatJobText", &WinningScene::greatJobText)
      .Field("finalScoreTextGroup", &WinningScene::finalScoreTextGroup)
      .Field("scoreValuetext", &WinningScene::scoreValuetext)
      .Field("continueButton", &WinningScene::continueButton)
      .Field("music", &WinningScene::music)
      .Field("canContinue", &WinningScene::canContinue)
      .Field("k_left", &WinningScene::k_left)
      .Field("k_right", &WinningScene::k_right)
      .Field("k_up", &WinningScene::k_up)
      .Field("k_down", &WinningScene::k_down)
      .Field("k_jump", &WinningScene::k_jump)
      .Field("k_shields", &WinningScene::k_shields)
      .Field("k_sonic", &WinningScene::k_sonic)
      .Field("k_zoom", &WinningScene::k_zoom)
      .Field("k_menu", &WinningScene::k_menu)
      .Field("j_left", &WinningScene::j_left)
      .Field("j_right", &WinningScene::j_right)
      .Field("j_up", &WinningScene::j_up)
      .Field("j_down", &WinningScene::j_down)
      .Field("j_jump", &WinningScene::j_jump)
      .Field("j_shields", &WinningScene::j_shields)
      .Field("j_sonic", &WinningScene::j_sonic)
      .Field("j_zoom", &WinningScene::j_zoom)
      .Field("j_menu", &WinningScene::j_menu)
      .Field("controllers", &WinningScene::controllers)
      .Method("ContinueRequest", &WinningScene::ContinueRequest)
      .Method("BlackFaded", &WinningScene::BlackFaded)
      .Method("EscapedShake", &WinningScene::EscapedShake)
      .Method("GreatJobIn", &WinningScene::GreatJobIn);
}

void WinningScene::OnStart() {
  eng::SystemServices::Current().SetCursorVisible(false);
  if (eng::SceneObject* p = planet.Get()) {
    // A relative 360 degrees over 300 s is 1.2 degrees a second, kept even by the linear ease.
    eng::Tween::Rotate(p, {0, 0, 360}, kPlanetTurnSeconds, eng::RotateMode::FullTurns)
        .SetRelative()
        .SetEase(eng::Ease::Linear);
    eng::Tween::Scale(p, kPlanetScale, kPlanetDriftSeconds).SetEase(eng::Ease::OutSine);
    eng::Tween::LocalMove(p, kPlanetEnd, kPlanetDriftSeconds).SetEase(eng::Ease::OutSine);
  }
  if (eng::SceneObject* escaped = youEscapedText.Get()) {
    escaped->SetActive(true);
    // Active but scaled to nothing, the text stays out of sight until BlackFaded scales it up.
    escaped->GetTransform().SetLocalScale({0, 0, 0});
  }
  // Stored before the animation, so the reset does not depend on the sequence reaching its end.
  Write(keys::kActiveWorld, kNewGameLevelCode);
  if (eng::HudSprite* cover = blackImage.Get()) {
    cover->Object().SetActive(true);
    cover->SetColor({0, 0, 0, 1});
    cover->SetAlpha(1);
    // The cover is clear after 0.5 + 0.5 = 1.0 s, and BlackFaded follows.
    eng::tween::Alpha(cover, 0, kBlackFadeSeconds)
        .SetDelay(kBlackFadeDelay)
        .SetEase(eng::Ease::Linear)
        .OnComplete(this, &WinningScene::BlackFaded);
  } else {
    // Without a cover the next step still starts at 1.0 s.
    Invoke(eng::Name("BlackFaded"), kBlackFadeDelay + kBlackFadeSeconds);
  }
}

void WinningScene::OnFrame() {
  if (!canContinue) return;
  const Controllers* c = controllers.Get();
  // The controllers reference may be unset; the key test then works alone.
  if (eng::Input::AnyKeyDown() || (c && c->Joystick(kJump))) ContinueRequest();
}

void WinningScene::ContinueRequest() { eng::Engine::Current().LoadScene(scenes::kMainMenu); }

void WinningScene::BlackFaded() {
  if (eng::SceneObject* m = music.Get()) m->SetActive(true);
  eng::SceneObject* escaped = youEscapedText.Get();
  if (escaped == nullptr) {
    // The 0.3 + 0.5 = 0.8 s equal the wait and the shake, so GreatJobIn starts at 1.8 s with or
    // without the text.
    Invoke(eng::Name("GreatJobIn"), kShakeDelay + kShakeSeconds);
    return;
  }
  eng::Tween::Scale(escaped, 1.0f, kEscapedScaleSeconds).SetEase(eng::Ease::OutBounce);
  // The shake begins 0.3 s into the 0.75 s bounce, so scale and position are animated together for
  // a while.
  Invoke(eng::Name("EscapedShake"), kShakeDelay);
}

void WinningScene::EscapedShake() {
  eng::SceneObject* escaped = youEscapedText.Get();
  if (escaped == nullptr) return GreatJobIn();
  eng::Tween::ShakePosition(escaped, kShakeSeconds, kShakeStrength, kShakeVibrato, kShakeRandomness, false, true)
      .OnComplete(this, &WinningScene::GreatJobIn);
}

void WinningScene::GreatJobIn() {
  eng::SceneObject* line = greatJobText.Get();
  if (line == nullptr) return ScoreIn();
  line->SetActive(true);
  line->GetTransform().SetLocalPosition(kGreatJobStart);
  // The callbacks below run in later frames, so they hold references and ask them again with Get()
  // instead of keeping raw pointers to objects that may be gone by then.
  eng::Ref<WinningScene> self(this);
  eng::ObjectRef lineRef(line);
  // The line overshoots to 140, swings back to -30 and settles at 0. The three moves take 0.4 +
  // 0.3 + 0.15 = 0.85 s, which puts ScoreIn at 2.65 s.
  eng::Tween::LocalMoveX(line, 140, 0.4f).SetEase(eng::Ease::OutSine).OnComplete(this, [lineRef, self] {
    eng::SceneObject* l = lineRef.Get();
    if (l == nullptr) return;
    eng::Tween::LocalMoveX(l, -30, 0.3f).SetEase(eng::Ease::InOutSine).OnComplete(self.Get(), [lineRef, self] {
      eng::SceneObject* l2 = lineRef.Get();
      if (l2 == nullptr) return;
      eng::Tween::LocalMoveX(l2, 0, 0.15f).SetEase(eng::Ease::InOutSine).OnComplete(self.Get(), &WinningScene::ScoreIn);
    });
  });
}

void WinningScene::ScoreIn() {
  // Filled in before the group opens, so the opening group already shows the stored score.
  if (eng::HudLabel* value = scoreValuetext.Get()) value->text = std::to_string(Read(keys::kScore));
  eng::HudLabel* group = finalScoreTextGroup.Get();
  if (group == nullptr) return ReadyToContinue();
  eng::SceneObject* o = &group->Object();
  o->SetActive(true);
  // Flat in y only; the tween opens it in 0.25 s, up to 2.9 s.
  o->GetTransform().SetLocalScale({1, 0, 1});
  eng::Tween::ScaleY(o, 1, kScoreOpenSeconds).SetEase(eng::Ease::OutBack).OnComplete(this, &WinningScene::ReadyToContinue);
}

void WinningScene::ReadyToContinue() {
  // Set apart from the button, so keys work even when no button is assigned.
  canContinue = true;
  if (eng::SceneObject* button = continueButton.Get()) button->SetActive(true);
}

}  // namespace fk
