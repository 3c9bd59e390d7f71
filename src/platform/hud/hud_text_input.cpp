/*
 * Edits a UTF-8 string from the characters typed each frame and submits it through a bound method.
 * The focus itself is kept by HudSystem, which is asked on each call, so at most one input is
 * selected at a time. OnFrame applies the typed characters to value, then refreshes the label and
 * the caret, and submits last so that the call sees the finished text.
 */
#include "platform/hud/hud_text_input.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/hud/hud_system.h"
#include "platform/hud/hud_widget.h"
#include "platform/input/input_system.h"

namespace eng {
namespace {
// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx): "é" is C3 A9 and counts as 1.
size_t CharacterCount(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}
void PopCharacter(std::string& s) {
  while (!s.empty()) {
    const unsigned char c = static_cast<unsigned char>(s.back());
    s.pop_back();
    if ((c & 0xC0) != 0x80) break;  // stop after the lead byte of a UTF-8 sequence
  }
}
}  // namespace

void HudTextInput::Describe(ClassBuilder<HudTextInput>& c) {
  c.Field("value", &HudTextInput::value)
      .Field("label", &HudTextInput::label)
      .Field("characterLimit", &HudTextInput::characterLimit)
      .Field("onSubmit", &HudTextInput::onSubmit)
      .Method("Submit", &HudTextInput::Submit);
}

bool HudTextInput::IsSelected() const {
  const HudSystem* hud = HudSystem::Current();
  return hud != nullptr && hud->SelectedInput() == this;
}

void HudTextInput::SetSelected(bool selected) {
  HudSystem* hud = HudSystem::Current();
  if (hud == nullptr) return;
  // Giving up the focus acts only if this input holds it, so disabling one input can't deselect
  // another.
  if (selected) hud->Select(this);
  else if (hud->SelectedInput() == this) hud->Select(nullptr);
}

// Stores the text as given; characterLimit is applied to typed characters in OnFrame, not here.
void HudTextInput::SetValue(std::string text) {
  value = std::move(text);
  RefreshLabel();
  RestartCaret();
}

size_t HudTextInput::CaretIndex() const { return CharacterCount(value); }

void HudTextInput::RestartCaret() {
  const Engine* engine = Engine::CurrentOrNull();
  caretFrom_ = engine ? engine->UnscaledTime() : 0;
}

bool HudTextInput::CaretShown() const {
  const Engine* engine = Engine::CurrentOrNull();
  if (engine == nullptr || !IsSelected()) return false;
  // Whole microseconds, as the engine counts them, so that a half period ends on its frame.
  const int64_t elapsed = std::max<int64_t>(std::llround((engine->UnscaledTime() - caretFrom_) * 1e6), 0);
  const auto half = static_cast<int64_t>(kCaretBlinkSeconds * 1e6);
  // With a half period of 500000, 700000 microseconds after a restart is dark and 1200000
  // (remainder 200000) is lit. Clamping elapsed at 0 keeps the remainder from going negative.
  return elapsed % (2 * half) < half;
}

void HudTextInput::RefreshLabel() {
  if (HudLabel* l = label.Get()) l->text = value;
}

void HudTextInput::OnDisable() { SetSelected(false); }

void HudTextInput::OnFrame() {
  if (!IsSelected()) return;
  bool submit = Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::KeypadEnter);
  const std::string typed = Input::InputString();
  bool changed = false;
  // One UTF-8 character at a time: a lead byte and its continuation bytes.
  for (size_t i = 0; i < typed.size();) {
    const unsigned char lead = static_cast<unsigned char>(typed[i]);
    size_t length = 1;
    while (i + length < typed.size() && (static_cast<unsigned char>(typed[i + length]) & 0xC0) == 0x80) ++length;
    const std::string_view ch(typed.data() + i, length);
    // Advanced before the branches, so the continue below can't repeat a character.
    i += length;
    if (lead == '\b') {
      PopCharacter(value);
      changed = true;
    } else if (lead == '\n' || lead == '\r') {
      // Only noted here: characters after the return in the same frame still enter the value
      // before Submit runs.
      submit = true;
    } else if (lead < 0x20 || lead == 0x7f) {
      continue;  // other control characters are not text
    } else if (characterLimit <= 0 || CharacterCount(value) < static_cast<size_t>(characterLimit)) {
      // The limit is checked for each character: with a limit of 3 and "ab" in place, typing "cde"
      // adds only the c.
      value.append(ch);
      changed = true;
    }
  }
  if (changed) {
    RefreshLabel();
    RestartCaret();
  }
  if (submit) Submit();  // once per frame, however the return came
}

void HudTextInput::Submit() {
  if (!onSubmit.IsSet()) return;
  // Works on a copy, so filling in the typed text leaves onSubmit without an argument and the next
  // submit sends the value of that time.
  MethodBinding call = onSubmit;
  if (call.argument.index() == 0) call.argument = value;
  if (!call.Invoke()) Log::Warning("text input '" + Object().GetName() + "': nothing answered \"" + call.method + "\"");
}

}  // namespace eng
