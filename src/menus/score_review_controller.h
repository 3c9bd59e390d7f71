#pragma once
// The score review of the progress menu: counts the level's points and each bonus into the
// total, one figure after the other, or greets a continued game with its restored total.
// Starts the first time its object is shown; changes no stored value but "continueGame".

#include "platform/core/engine.h"
#include "platform/hud/hud_widget.h"

namespace fk {

class ScoreReviewController : public eng::Component {
  FK_COMPONENT(ScoreReviewController)

 public:
  eng::Ref<eng::HudLabel> scoreText, categoryText, bonusText, bonusValueText, bonusCenterText;
  bool transferringPoints = false;
  int score = 0;
  int thisRoundScore = 0;
  int time = 0;
  int timeBonus = 0, shieldBonus = 0, sonicBonus = 0, undamagedBonus = 0;
  bool gotBonus = false;
  float pointsDelay = 1;  // seconds between one bonus line and the next, >= 0

  void OnEnable() override;

  eng::Routine Review();
  // Moves figure f into the total, a twentieth per physics step.
  eng::Routine CountFigure(int figure);

 private:
  void SetTexts(const char* bonus, const std::string& value, const char* center);
  void ShowTotal();
  eng::Routine CountBonus(int figure, const char* category, const char* caption);
  bool started_ = false;
};

}  // namespace fk
