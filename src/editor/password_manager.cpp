/*
 * Checks a typed code against the one in the settings and, on a match, swaps the input for a
 * loading message and loads the editor scene shortly after. A wrong code shakes the input block,
 * and the end of the shake calls ResetInput, which empties and reselects the field. Missing scene
 * objects are skipped, so the check still works without them.
 */
#include "editor/password_manager.h"

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/system/system_services.h"
#include "platform/tween/tween.h"

namespace fk {

namespace {
constexpr float kLoadDelay = 0.1f;
constexpr float kShakeSeconds = 0.5f;
constexpr float kShakeStrength = 30;
constexpr int kShakeVibrato = 300;
constexpr float kShakeRandomness = 90;
const eng::Vector3 kInputHome{0, 103, 0};
}  // namespace

void passwordManager::Describe(eng::ClassBuilder<passwordManager>& c) {
  c.Field("passwordGroup", &passwordManager::passwordGroup)
      .Field("passwordInput", &passwordManager::passwordInput)
      .Field("inputBlock", &passwordManager::inputBlock)
      .Field("loadingMessage", &passwordManager::loadingMessage)
      .Method("PasswordTest", &passwordManager::PasswordTest)
      .Method("ResetInput", &passwordManager::ResetInput)
      .Method("LoadScene", &passwordManager::LoadScene);
}

void passwordManager::OnStart() {
  if (eng::HudTextInput* input = passwordInput.Get()) {
    input->SetValue("");
    input->SetSelected(true);
  }
}

void passwordManager::PasswordTest(std::string passwordText) {
  // An unset code opens nothing (Matches is false then).
  if (eng::SystemServices::Current().GetSettings().AccessCode().Matches(passwordText)) {
    static const eng::Name kLoadScene("LoadScene");
    eng::Log::Info("BINGO!");
    if (eng::SceneObject* o = loadingMessage.Get()) o->SetActive(true);
    if (eng::SceneObject* o = passwordGroup.Get()) o->SetActive(false);
    // The short delay lets the loading message appear before the scene change begins.
    Invoke(kLoadScene, kLoadDelay);
    return;
  }
  eng::SceneObject* block = inputBlock.Get();
  // Without a block there is no shake whose end could clear the field, so it is reset at once.
  if (!block) {
    ResetInput();
    return;
  }
  eng::Tween::ShakePosition(block, kShakeSeconds, kShakeStrength, kShakeVibrato, kShakeRandomness, false, true)
      .OnComplete(this, &passwordManager::ResetInput);
}

void passwordManager::ResetInput() {
  // Puts the block back at its fixed home, whatever offset the shake left.
  if (eng::SceneObject* block = inputBlock.Get()) block->GetTransform().SetLocalPosition(kInputHome);
  if (eng::HudTextInput* input = passwordInput.Get()) {
    input->SetValue("");
    input->SetSelected(true);
  }
}

void passwordManager::LoadScene() { eng::Engine::Current().LoadScene("levelEditor"); }

}  // namespace fk
