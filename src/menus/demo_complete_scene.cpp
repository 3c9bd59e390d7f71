/*
 * Runs a two-way choice held in goingToSteam. OnFrame changes the choice from keys or stick, kills
 * the running pulse by its tween id and calls BounceContinueButton, which pulses the new button
 * and is called again when each cycle completes. Confirming ends in the main menu for either
 * choice. The turning of the two rotators in OnPhysicsStep is independent of the choice.
 */
#include "menus/demo_complete_scene.h"

#include "common/scene_names.h"
#include "common/stored_keys.h"
#include "common/tween_ids.h"
#include "menus/xbox_data.h"
#include "platform/input/input_system.h"
#include "platform/system/system_services.h"
#include "platform/tween/tween.h"

namespace fk {

namespace {

// Half of a pulse: 0.15 s up and 0.15 s down make a cycle of 0.3 s.
constexpr float kPulseSeconds = 0.15f;
constexpr float kPulseUp = 1.05f, kPulseDown = 0.95f;
constexpr float kStickThreshold = 0.5f;
// Added once per physics step, so the turning speed follows the step rate, not the frame rate.
constexpr eng::Vector3 kTurnPerStep{0, 0.75f, 0};  // degrees

}  // namespace

void DemoCompleteScene::Describe(eng::ClassBuilder<DemoCompleteScene>& c) {
  c.Field("rotator", &DemoCompleteScene::rotator)
      .Field("rotator2", &DemoCompleteScene::rotator2)
      .Field("yesButton", &DemoCompleteScene::yesButton)
      .Field("laterButton", &DemoCompleteScene::laterButton)
      .Field("goingToSteam", &DemoCompleteScene::goingToSteam)
      .Field("generalmessage", &DemoCompleteScene::generalmessage)
      .Field("steamVersion", &DemoCompleteScene::steamVersion)
      .Field("nonSteamVersion", &DemoCompleteScene::nonSteamVersion)
      .Field("steamBuildVersion", &DemoCompleteScene::steamBuildVersion)
      .Field("playerPrefsXbox", &DemoCompleteScene::playerPrefsXbox)
      .Method("BounceContinueButton", &DemoCompleteScene::BounceContinueButton)
      .Method("GoToMainMenu", &DemoCompleteScene::GoToMainMenu);
}

void DemoCompleteScene::OnStart() {
  BounceContinueButton();
  const std::string message = Read(keys::kTheMessage);
  if (!message.empty()) {
    if (MessageBox* box = generalmessage.Get()) box->ShowMessage(message, false);
  }
  if (eng::SceneObject* variant = (steamBuildVersion ? steamVersion : nonSteamVersion).Get()) variant->SetActive(true);
}

// Keeps itself going through the second tween's completion and reads goingToSteam afresh each
// time. Code that changes the choice must first kill the tweens under the shared id, or the old
// cycle would run on beside the new one.
void DemoCompleteScene::BounceContinueButton() {
  eng::SceneObject* current = (goingToSteam ? yesButton : laterButton).Get();
  eng::SceneObject* other = (goingToSteam ? laterButton : yesButton).Get();
  if (current != nullptr) {
    eng::Tween::Scale(current, kPulseUp, kPulseSeconds).SetId(std::string(tween_ids::kButton));
    // Delayed by the length of the growth, so it takes over at 0.15 s and ends at 0.3 s.
    eng::Tween::Scale(current, kPulseDown, kPulseSeconds)
        .SetDelay(kPulseSeconds)
        .SetId(std::string(tween_ids::kButton))
        .OnComplete(this, &DemoCompleteScene::BounceContinueButton);
  }
  // A killed pulse can leave this button part way through a scale, so it is put back to full size.
  if (other != nullptr) other->GetTransform().SetLocalScale({1, 1, 1});
}

void DemoCompleteScene::OnFrame() {
  const float stick = eng::Input::GetAxis("Player1_Horizontal");
  // Testing the current choice makes a held stick act once: the first frame past -0.5 sets the
  // flag, and the following frames fail the test.
  if ((eng::Input::GetKeyDown(eng::KeyCode::LeftArrow) || stick < -kStickThreshold) && !goingToSteam) {
    goingToSteam = true;
    eng::Tween::Kill(std::string(tween_ids::kButton));
    BounceContinueButton();
  }
  if ((eng::Input::GetKeyDown(eng::KeyCode::RightArrow) || stick > kStickThreshold) && goingToSteam) {
    goingToSteam = false;
    eng::Tween::Kill(std::string(tween_ids::kButton));
    BounceContinueButton();
  }
  if (eng::Input::GetButtonDown("Player1_Jump") || eng::Input::GetKeyDown(eng::KeyCode::Space)) {
    // Without steamBuildVersion the store choice opens no page and simply returns to the menu.
    if (goingToSteam && steamBuildVersion) {
      eng::SystemServices& system = eng::SystemServices::Current();
      system.OpenWebPage(system.GetSettings().StorePageLink());
    }
    GoToMainMenu();
  }
}

void DemoCompleteScene::OnPhysicsStep() {
  for (const eng::ObjectRef* r : {&rotator, &rotator2}) {
    if (eng::SceneObject* o = r->Get()) o->GetTransform().SetLocalEulerAngles(o->GetTransform().LocalEulerAngles() + kTurnPerStep);
  }
}

void DemoCompleteScene::GoToMainMenu() { eng::Engine::Current().LoadScene(std::string(scenes::kMainMenu)); }

}  // namespace fk
