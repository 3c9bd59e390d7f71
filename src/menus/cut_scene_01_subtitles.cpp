/*
 * Holds the spoken lines of the first cut scene and passes the one named by a subtitle key,
 * together with the three labels, to the shared ShowSubtitleOn.
 */
#include "menus/cut_scene_01_subtitles.h"

#include <array>

namespace fk {

namespace {
// Lines 01 on; an empty line clears the labels.
constexpr std::array<const char*, 23> kLines{
    "[Radio] Fuzzlet, come in. Your scout ship is drifting off course.",
    "Fuzzlet here. The engines went quiet a minute ago.",
    "[Radio] We read a strange ship closing in on you.",
    "It's huge! Its hatch is opening!",
    "Greetings, small furry one. You are now my guest.",
    "Guest? This looks more like a cage.",
    "My collection needs a creature as fluffy as you.",
    "[Radio] Fuzzlet, your signal is fading. Hold on!",
    "I'm not staying in anybody's collection!",
    "You cannot leave. My ship sits deep under a burning planet.",
    "Then I'll climb out.",
    "Climb? The lava rises every hour. Ha ha ha!",
    "[Radio] Fuzzlet, find food cans to keep your strength up.",
    "QTC! My favourite.",
    "My guards will squish you long before you reach the top.",
    "We'll see who squishes whom.",
    "[Radio] Gems buy shields and sonic attacks. Grab every one.",
    "Shields, sonic attacks... and a very big jump.",
    "Guards! Put the fluffy one back in its cage!",
    "Too late, I'm already gone!",
    "[Radio] Head up through the underground caves.",
    "Up and away. Don't let the lava catch me.",
    "Kerflump!"};
}  // namespace

// Registers the labels and ShowSubtitle by string name. The strings are not checked against the
// members by the compiler, so keep each pair in step.
void CutScene01Subtitles::Describe(eng::ClassBuilder<CutScene01Subtitles>& c) {
  c.Field("leftText", &CutScene01Subtitles::leftText)
      .Field("rightText", &CutScene01Subtitles::rightText)
      .Field("centerText", &CutScene01Subtitles::centerText)
      .Method("ShowSubtitle", &CutScene01Subtitles::ShowSubtitle);
}

// A view of the static table, so it stays valid for the whole run and copies nothing. Its length
// follows the array, here 23 lines.
std::span<const char* const> CutScene01Subtitles::Lines() { return kLines; }

// The labels go in the order left, right, centre. They share one type, so swapping two would still
// compile. In a key such as "L05" the digits mean the fifth entry, "Greetings, small furry one."
void CutScene01Subtitles::ShowSubtitle(std::string theSubtitle) {
  ShowSubtitleOn({leftText, rightText, centerText}, Lines(), theSubtitle);
}

}  // namespace fk
