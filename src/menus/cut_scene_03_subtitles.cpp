/*
 * Supplies the sixteen lines of the third cut scene and shows them by key, after testing the
 * subtitle setting itself and logging the key it was given.
 */
#include "menus/cut_scene_03_subtitles.h"

#include <array>

#include "common/stored_keys.h"
#include "platform/core/log.h"

namespace fk {

namespace {
// Lines 01 on; an empty line clears the labels.
constexpr std::array<const char*, 16> kLines{
    "Aaaaaaaah!",
    "Captain: You made it to the bridge. Impressive.",
    "Give me back my scout ship!",
    "Captain: Take it, if you can beat the clock.",
    "What clock?",
    "Captain: The self-destruct clock. It has started.",
    "You're blowing up your own ship?",
    "Captain: Better that than lose my collection.",
    "[Radio] Fuzzlet, the hangar is at the very top. Hurry!",
    "Every second counts.",
    "Captain: Guards, stop the fluffy one!",
    "Not this time!",
    "[Radio] We have your signal again!",
    "Almost there...",
    "Here goes everything!",
    ""};
}  // namespace

void CutScene03Subtitles::Describe(eng::ClassBuilder<CutScene03Subtitles>& c) {
  c.Field("leftText", &CutScene03Subtitles::leftText)
      .Field("rightText", &CutScene03Subtitles::rightText)
      .Field("centerText", &CutScene03Subtitles::centerText)
      .Method("ShowSubtitle", &CutScene03Subtitles::ShowSubtitle);
}

// The span refers to the static array, so callers may keep it but cannot change the lines through
// it.
std::span<const char* const> CutScene03Subtitles::Lines() { return kLines; }

void CutScene03Subtitles::ShowSubtitle(std::string theSubtitle) {
  // Comes before the logging, so with subtitles switched off a key leaves no trace in the log and
  // the labels are not touched.
  if (!Read(keys::kSubtitles)) return;
  eng::Log::Info("theCard: " + theSubtitle);
  if (SubtitleNumber(theSubtitle) == 1) eng::Log::Info("here01");
  // substr(0, 1) yields an empty string for an empty key instead of throwing, so this log line
  // needs no length test. The logging does not alter the key.
  eng::Log::Info("theSubtitle.Substring(0, 1) " + theSubtitle.substr(0, 1));
  ShowSubtitleOn({leftText, rightText, centerText}, Lines(), theSubtitle);
}

}  // namespace fk
