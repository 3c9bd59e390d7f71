/*
 * Turns a subtitle key into a label and a line of text: the first character picks the label, the
 * next two digits pick the line.
 */
#include "menus/subtitle_lines.h"

#include "common/stored_keys.h"

namespace fk {

std::string_view SubtitleLine(std::span<const char* const> lines, int number) {
  if (number < 1 || static_cast<size_t>(number) > lines.size()) return {};
  return lines[static_cast<size_t>(number) - 1];
}

// Only characters 1 and 2 are read: "L12" gives 12, "L00" gives 0, and anything after the digits
// is ignored.
int SubtitleNumber(std::string_view key) {
  // Keys come from animation events in scene data: a short or malformed one has no line.
  if (key.size() < 3) return 0;
  const char tens = key[1], ones = key[2];
  if (tens < '0' || tens > '9' || ones < '0' || ones > '9') return 0;
  return (tens - '0') * 10 + (ones - '0');
}

bool ShowSubtitleOn(const SubtitleLabels& labels, std::span<const char* const> lines, std::string_view key) {
  if (!Read(keys::kSubtitles)) return false;
  eng::HudLabel* left = labels.leftText.Get();
  eng::HudLabel* right = labels.rightText.Get();
  eng::HudLabel* center = labels.centerText.Get();
  // Clearing comes before the key is examined, so a key with an unknown letter or line number
  // leaves all three labels blank.
  for (eng::HudLabel* l : {left, right, center}) {
    if (l) l->text.clear();
  }
  const std::string_view line = SubtitleLine(lines, SubtitleNumber(key));
  eng::HudLabel* target = nullptr;
  if (!key.empty()) {
    switch (key[0]) {
      case 'L': target = left; break;
      case 'R': target = right; break;
      case 'C': target = center; break;
      default: break;
    }
  }
  if (target) target->text = std::string(line);
  return true;
}

}  // namespace fk
