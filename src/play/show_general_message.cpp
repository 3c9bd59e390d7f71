/*
 * Pops a message box in and out by tweening the scale of its parts. ShowMessage ends any running
 * hide and grows each part from a flat scale; HideMessage ends any running show, shrinks the parts
 * and lets the completion of its last tween call CompleteHideMessage, which deactivates them. The
 * two tween ids are what let each direction cancel the other, so they must differ.
 */
#include "play/show_general_message.h"

#include "platform/tween/tween.h"

namespace fk {

namespace {

constexpr float kShowSeconds = 0.25f;
constexpr float kShowTextSeconds = 0.35f;
constexpr float kHideSeconds = 0.2f;
constexpr float kHideBackgroundSeconds = 0.3f;
constexpr float kAutoCloseSeconds = 1.0f;
constexpr float kFlat = 0.001f;  // a scale that hides a part without a zero matrix

// Must match the name registered in Describe, since the delayed hide is invoked by name.
const eng::Name kHideMessage("HideMessage");

eng::SceneObject* TextObject(const eng::Ref<eng::HudLabel>& label) {
  eng::HudLabel* l = label.Get();
  return l ? &l->Object() : nullptr;
}

// The start scale is set on every call, so a part that is already showing pops in again from flat.
// A null part is skipped, which lets a scene leave parts out.
void PopIn(eng::SceneObject* part, eng::Vector3 from, float seconds, eng::Ease ease, int id) {
  if (part == nullptr) return;
  part->SetActive(true);
  part->GetTransform().SetLocalScale(from);
  eng::Tween::Scale(part, eng::Vector3(1, 1, 1), seconds).SetEase(ease).SetId(id);
}

}  // namespace

void ShowGeneralMessage::Describe(eng::ClassBuilder<ShowGeneralMessage>& c) {
  c.Field("theText", &ShowGeneralMessage::theText)
      .Field("background", &ShowGeneralMessage::background)
      .Field("lineUpper", &ShowGeneralMessage::lineUpper)
      .Field("lineLower", &ShowGeneralMessage::lineLower)
      .Field("tweenShowID", &ShowGeneralMessage::tweenShowID)
      .Field("tweenHideID", &ShowGeneralMessage::tweenHideID)
      .Method("HideMessage", &ShowGeneralMessage::HideMessage)
      .Method("CompleteHideMessage", &ShowGeneralMessage::CompleteHideMessage);
}

std::string ShowGeneralMessage::WithLineBreaks(std::string text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // The eight characters Hi\nyou! become "Hi", a line break and "you!". A backslash that ends
    // the text has no partner to test and is copied as it is, as is one before another letter.
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
      out.push_back('\n');
      ++i;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

void ShowGeneralMessage::ShowMessage(std::string newText, bool autoClose) {
  // A hide under way stops here, so its completion never deactivates the new text.
  eng::Tween::Kill(tweenHideID);
  PopIn(background.Get(), {1, kFlat, 1}, kShowSeconds, eng::Ease::OutSine, tweenShowID);
  PopIn(lineUpper.Get(), {kFlat, 1, 1}, kShowSeconds, eng::Ease::OutSine, tweenShowID);
  PopIn(lineLower.Get(), {kFlat, 1, 1}, kShowSeconds, eng::Ease::OutSine, tweenShowID);
  if (eng::HudLabel* label = theText.Get()) {
    label->text = WithLineBreaks(std::move(newText));
    // The text takes 0.35 s against 0.25 s for the rest, so it settles 0.1 s after the background
    // and lines.
    PopIn(&label->Object(), {kFlat, kFlat, 1}, kShowTextSeconds, eng::Ease::OutBack, tweenShowID);
  }
  if (autoClose) Invoke(kHideMessage, kAutoCloseSeconds);
}

void ShowGeneralMessage::HideMessage() {
  // Otherwise a show still growing the parts would pull their scale against the shrink.
  eng::Tween::Kill(tweenShowID);
  eng::SceneObject* text = TextObject(theText);
  if (text) eng::Tween::Scale(text, eng::Vector3(kFlat, kFlat, 1), kHideSeconds).SetEase(eng::Ease::InBack).SetId(tweenHideID);
  for (eng::SceneObject* line : {lineUpper.Get(), lineLower.Get()}) {
    if (line) eng::Tween::Scale(line, eng::Vector3(kFlat, 1, 1), kHideSeconds).SetEase(eng::Ease::InSine).SetId(tweenHideID);
  }
  if (eng::SceneObject* bg = background.Get()) {
    eng::Tween::Scale(bg, eng::Vector3(1, kFlat, 1), kHideBackgroundSeconds).SetEase(eng::Ease::InSine).SetId(tweenHideID);
  }
  // The completion hangs on a 0.3 s tween, as long as the background's and longer than the 0.2 s
  // of the lines, so no part is deactivated halfway through its shrink.
  if (text) {
    eng::Tween::Scale(text, eng::Vector3(1, kFlat, 1), kHideBackgroundSeconds)
        .SetEase(eng::Ease::InBack)
        .SetId(tweenHideID)
        .OnComplete(this, &ShowGeneralMessage::CompleteHideMessage);
  } else {
    // Without a text there is no tween to end the hide: end it when the background's would.
    eng::Tween::Float<ShowGeneralMessage>(
        this, [](ShowGeneralMessage&) { return 0.0f; }, [](ShowGeneralMessage&, float) {}, 1.0f, kHideBackgroundSeconds)
        .SetId(tweenHideID)
        .OnComplete(this, &ShowGeneralMessage::CompleteHideMessage);
  }
}

void ShowGeneralMessage::CompleteHideMessage() {
  for (eng::SceneObject* part : {background.Get(), lineUpper.Get(), lineLower.Get(), TextObject(theText)}) {
    if (part) part->SetActive(false);
  }
}

}  // namespace fk
