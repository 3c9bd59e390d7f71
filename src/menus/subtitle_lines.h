#pragma once
// Shared by the four cut-scene subtitle components: a subtitle key is a label letter ("L"
// left, "R" right, "C" centre) and a two-digit line number from "01".

#include <span>
#include <string>
#include <string_view>

#include "platform/core/engine.h"
#include "platform/hud/hud_widget.h"

namespace fk {

struct SubtitleLabels {
  eng::Ref<eng::HudLabel> leftText, rightText, centerText;
};

// Line `number` (from 1) of the table; empty for a number without a line.
std::string_view SubtitleLine(std::span<const char* const> lines, int number);
// The line number of a key ("R05" gives 5); 0 when the key has no two digits after its letter.
int SubtitleNumber(std::string_view key);
// With subtitles on: clears the three labels, then puts the key's line on its label.
// Returns false (and changes nothing) while subtitles are off.
bool ShowSubtitleOn(const SubtitleLabels& labels, std::span<const char* const> lines, std::string_view key);

}  // namespace fk
