/*
 * Supplies the nine lines of the last of these cut scenes and shows the one a key asks for through
 * the shared subtitle routine.
 */
#include "menus/cut_scene_04_subtitles.h"

#include <array>

namespace fk {

namespace {
// Lines 01 on; an empty line clears the labels.
constexpr std::array<const char*, 9> kLines{
    "The hangar! There's my scout ship!",
    "Captain: No! My collection!",
    "Your collection is free now, Captain.",
    "[Radio] Fuzzlet, we see you on the scanner!",
    "Engines on. Hatch closed. Let's go!",
    "Captain: I will find you again, fluffy one!",
    "Not if I find home first.",
    "Kerflump! We're out!",
    ""};
}  // namespace

void CutScene04Subtitles::Describe(eng::ClassBuilder<CutScene04Subtitles>& c) {
  c.Field("leftText", &CutScene04Subtitles::leftText)
      .Field("rightText", &CutScene04Subtitles::rightText)
      .Field("centerText", &CutScene04Subtitles::centerText)
      .Method("ShowSubtitle", &CutScene04Subtitles::ShowSubtitle);
}

// The span takes its length from the array, so adding a line at the end needs no other change
// here.
std::span<const char* const> CutScene04Subtitles::Lines() { return kLines; }

// The table is passed along with the key, so the number counts within this scene only: 05 is
// "Engines on."
void CutScene04Subtitles::ShowSubtitle(std::string theSubtitle) {
  ShowSubtitleOn({leftText, rightText, centerText}, Lines(), theSubtitle);
}

}  // namespace fk
