/*
 * Supplies the thirteen lines of the second cut scene and hands each requested key to the shared
 * subtitle routine with this component's labels.
 */
#include "menus/cut_scene_02_subtitles.h"

#include <array>

namespace fk {

namespace {
// Lines 01 on; an empty line clears the labels.
constexpr std::array<const char*, 13> kLines{
    "Out of the jungle at last!",
    "Captain: Not so fast, little one.",
    "You again! Don't you ever give up?",
    "Captain: My spaceship waits above. You will never reach it.",
    "Your spaceship is my way home.",
    "Captain: Then my space cats will greet you.",
    "Space cats? That sounds fluffy too.",
    "Captain: Their lasers are not.",
    "[Radio] Fuzzlet, we can pick you up if you reach the top deck.",
    "Keep the channel open. I'm coming.",
    "Captain: Seal every door!",
    "Kerflump!",
    ""};
}  // namespace

void CutScene02Subtitles::Describe(eng::ClassBuilder<CutScene02Subtitles>& c) {
  c.Field("leftText", &CutScene02Subtitles::leftText)
      .Field("rightText", &CutScene02Subtitles::rightText)
      .Field("centerText", &CutScene02Subtitles::centerText)
      .Method("ShowSubtitle", &CutScene02Subtitles::ShowSubtitle);
}

// Line numbers in the keys follow the position in the table, so inserting an entry in the middle
// shifts the number of each later one. Number 09 is now the radio call about the top deck.
std::span<const char* const> CutScene02Subtitles::Lines() { return kLines; }

// The labels are read at each call, so a changed reference takes effect with the next subtitle.
void CutScene02Subtitles::ShowSubtitle(std::string theSubtitle) {
  ShowSubtitleOn({leftText, rightText, centerText}, Lines(), theSubtitle);
}

}  // namespace fk
