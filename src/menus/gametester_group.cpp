/*
 * Holds the title menu back until the shared playtest client accepts a PIN. Enabling the component
 * runs EnableTester, which shows the panel or the title menu according to the client's state.
 * Enter passes the typed text to GametesterInput, which authenticates it, and the answer returns
 * through AuthenticationReply. Between those two, requestInFlight_ blocks a further request.
 */
#include "menus/gametester_group.h"

#include <algorithm>
#include <string>

#include "menus/main_menu.h"
#include "platform/core/log.h"
#include "platform/input/input_system.h"
#include "platform/system/system_services.h"

namespace fk {

namespace {

constexpr float kNotFoundSeconds = 2.0f;
const eng::Name kHideNotFound("HideNotFound");

}  // namespace

void GametesterGroup::Describe(eng::ClassBuilder<GametesterGroup>& c) {
  c.Field("guiGroupObject", &GametesterGroup::guiGroupObject)
      .Field("notFoundText", &GametesterGroup::notFoundText)
      .Field("myText", &GametesterGroup::myText)
      .Field("mainMenuObject", &GametesterGroup::mainMenuObject)
      .Field("inputGui", &GametesterGroup::inputGui)
      .Field("mainMenuScript", &GametesterGroup::mainMenuScript)
      .Method("GametesterInput", &GametesterGroup::GametesterInput)
      .Method("ShowNotFound", &GametesterGroup::ShowNotFound)
      .Method("HideNotFound", &GametesterGroup::HideNotFound)
      .Method("ShowGui", &GametesterGroup::ShowGui)
      .Method("ShowSuccess", &GametesterGroup::ShowSuccess);
}

void GametesterGroup::OnEnable() { EnableTester(); }

void GametesterGroup::EnableTester() {
  eng::Log::Info("Enabling tester");
  const eng::Settings& settings = eng::SystemServices::Current().GetSettings();
  PlaytestClient& client = PlaytestClient::Shared();
  // The outcome is read back from the client's state, not from this call. If the client is not
  // initialised, the title menu opens, so a build without the service can still be played.
  client.Initialise(settings.GetPlaytestMode(), settings.DeveloperToken(), settings.PlaytestEndpoint());
  if (client.IsInitialised()) {
    eng::Log::Info("already initialized gametester");
    if (client.IsPlayerAuthenticated()) {
      eng::Log::Info("Tester already logged in");
      eng::SetActive(guiGroupObject, false);
      eng::SetActive(mainMenuObject, true);
      return;
    }
    eng::Log::Info("gametester initilized but not logged in yet");
    eng::SetActive(guiGroupObject, true);
    if (eng::HudTextInput* input = myText.Get()) {
      // A limit of 0 or less, or one above 32, becomes 32; a smaller limit from the scene, such as
      // 8, is kept.
      if (input->characterLimit <= 0 || input->characterLimit > kMaxPinLength) input->characterLimit = kMaxPinLength;
      input->SetSelected(true);
    }
    eng::SetActive(mainMenuObject, false);
  } else {
    eng::Log::Info("gametester initilize failed");
    eng::SetActive(guiGroupObject, false);
    eng::SetActive(mainMenuObject, true);
  }
  eng::Log::Info("done with gametester Init");
}

void GametesterGroup::OnFrame() {
  if (!eng::Input::GetKeyDown(eng::KeyCode::Return) && !eng::Input::GetKeyDown(eng::KeyCode::KeypadEnter)) return;
  eng::HudTextInput* input = myText.Get();
  if (input == nullptr) return;
  // GametesterInput makes the same test; this one adds a log line for an Enter pressed while
  // waiting.
  if (requestInFlight_) {
    eng::Log::Info("A request is already on its way");
    return;
  }
  eng::Log::Info("Sending request");
  GametesterInput(input->value);
}

void GametesterGroup::GametesterInput(std::string idValue) {
  // Needed here as well, because this method is registered by name and can be called without going
  // through OnFrame.
  if (requestInFlight_) return;
  // Counted in characters as the text input counts them (UTF-8 continuation bytes do not count).
  const auto characters = std::count_if(idValue.begin(), idValue.end(), [](char c) { return (c & 0xC0) != 0x80; });
  // Exactly 32 characters pass and 33 are refused. A two-byte letter counts once. The refusal
  // comes before the flag is set, so the panel is ready for another try.
  if (characters > kMaxPinLength) {
    eng::Log::Warning("gametester: a PIN longer than " + std::to_string(kMaxPinLength) + " characters is not sent");
    ShowNotFound();
    return;
  }
  // Set before Authenticate: if the reply came during that call, setting the flag afterwards would
  // leave it stuck on.
  requestInFlight_ = true;
  PlaytestClient& client = PlaytestClient::Shared();
  // idValue is moved from here, so the length test has to come first.
  client.SetPlayerPin(std::move(idValue));
  eng::Log::Info("Sending request");
  // The callback holds a reference instead of a bare pointer and does nothing if the panel no
  // longer resolves when the reply comes.
  const eng::Ref<GametesterGroup> self(this);
  client.Authenticate([self](PlaytestReply code, const std::string&, const std::string&, const std::string&) {
    if (GametesterGroup* panel = self.Get()) panel->AuthenticationReply(code);
  });
}

void GametesterGroup::AuthenticationReply(PlaytestReply code) {
  // Cleared for every reply code, so a refused PIN can be followed by another.
  requestInFlight_ = false;
  if (code == PlaytestReply::InvalidPlayerToken) {
    eng::Log::Info(std::string("Error: ") + ReplyName(code));
    ShowNotFound();
  } else if (code == PlaytestReply::Success) {
    eng::Log::Info(std::string("Success: ") + ReplyName(code));
    ShowSuccess();
  } else {
    // Differs from a refused token in the log only; the tester sees the same text.
    eng::Log::Info(std::string("GameTester init failure: ") + ReplyName(code));
    ShowNotFound();
  }
}

void GametesterGroup::ShowNotFound() {
  eng::SetActive(notFoundText, true);
  // The text takes itself down after 2 s, through the name registered in Describe.
  Invoke(kHideNotFound, kNotFoundSeconds);
}

void GametesterGroup::HideNotFound() { eng::SetActive(notFoundText, false); }
void GametesterGroup::ShowGui() { eng::SetActive(guiGroupObject, true); }

void GametesterGroup::ShowSuccess() {
  // The text of an earlier failed try may still be within its 2 s.
  eng::SetActive(notFoundText, false);
  eng::SetActive(mainMenuObject, true);
  eng::SetActive(guiGroupObject, false);
  // Comes last because it switches off the object this component sits on.
  Object().SetActive(false);
}

}  // namespace fk
