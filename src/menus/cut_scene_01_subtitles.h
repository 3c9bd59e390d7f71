#pragma once
// The subtitles of cut scene 1, shown by animation events through ShowSubtitle.

#include <string>

#include "menus/subtitle_lines.h"

namespace fk {

class CutScene01Subtitles : public eng::Component {
  FK_COMPONENT(CutScene01Subtitles)

 public:
  eng::Ref<eng::HudLabel> leftText, rightText, centerText;

  // A subtitle key: "L", "R" or "C" and a two-digit line number.
  void ShowSubtitle(std::string theSubtitle);

  static std::span<const char* const> Lines();
};

}  // namespace fk
