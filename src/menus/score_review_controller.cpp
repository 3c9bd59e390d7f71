/*
 * Plays the review as a chain of routines. The first OnEnable copies the stored figures and starts
 * Review, which waits for one CountBonus at a time so that the counts never overlap. CountBonus
 * shows a figure, starts CountFigure and waits until that clears transferringPoints, while score
 * holds the running total. That total starts from the score before bonuses and is only shown here,
 * not stored.
 */
#include "menus/score_review_controller.h"

#include <string>

#include "common/stored_keys.h"

namespace fk {

namespace {
constexpr int kCountSteps = 20;
constexpr float kAfterCountSeconds = 0.25f;

void SetText(const eng::Ref<eng::HudLabel>& label, const std::string& text) {
  if (eng::HudLabel* l = label.Get()) l->text = text;
}
}  // namespace

void ScoreReviewController::Describe(eng::ClassBuilder<ScoreReviewController>& c) {
  c.Field("scoreText", &ScoreReviewController::scoreText)
      .Field("categoryText", &ScoreReviewController::categoryText)
      .Field("bonusText", &ScoreReviewController::bonusText)
      .Field("bonusValueText", &ScoreReviewController::bonusValueText)
      .Field("bonusCenterText", &ScoreReviewController::bonusCenterText)
      .Field("pointsDelay", &ScoreReviewController::pointsDelay);
}

void ScoreReviewController::OnEnable() {
  // Later activations keep the first run's result; a second Review would start from a reset score
  // and could count alongside the first.
  if (started_) return;
  started_ = true;
  score = Read(keys::kScorePreBonus);
  thisRoundScore = Read(keys::kScoreThisLevel);
  time = Read(keys::kTime);
  timeBonus = Read(keys::kTimeBonus);
  shieldBonus = Read(keys::kShieldBonus);
  sonicBonus = Read(keys::kSonicAttackBonus);
  undamagedBonus = Read(keys::kUndamagedBonus);
  StartRoutine(Review());
}

void ScoreReviewController::SetTexts(const char* bonus, const std::string& value, const char* center) {
  SetText(bonusText, bonus);
  SetText(bonusValueText, value);
  SetText(bonusCenterText, center);
}

void ScoreReviewController::ShowTotal() { SetText(scoreText, "TOTAL SCORE: " + std::to_string(score)); }

eng::Routine ScoreReviewController::Review() {
  if (Read(keys::kContinueGame)) {
    // A continued game has nothing to count, so the stored score replaces the pre-bonus one read
    // in OnEnable.
    score = Read(keys::kScore);
    ShowTotal();
    SetText(categoryText, "CONTINUING THE GAME.");
    SetTexts("", "", "GOOD LUCK!");
    // Cleared so that the next review counts again instead of greeting.
    Write(keys::kContinueGame, false);
    co_return;
  }
  ShowTotal();
  SetText(categoryText, "POINTS SCORED");
  if (thisRoundScore != 0) {
    co_await CountBonus(thisRoundScore, nullptr, "POINTS:");
  } else {
    SetTexts("", "", "SORRY, NO POINTS.");
    co_await eng::WaitSeconds{pointsDelay};
  }
  SetText(categoryText, "TIME TAKEN: " + std::to_string(time));
  if (timeBonus != 0) {
    co_await CountBonus(timeBonus, nullptr, "TIME BONUS:");
  } else {
    SetTexts("", "POINTS:", "SORRY, NO BONUS.");
    co_await eng::WaitSeconds{pointsDelay};
  }
  // These three appear only when earned; unlike the time bonus, a zero here brings no message and
  // no pause.
  if (undamagedBonus > 0) co_await CountBonus(undamagedBonus, "NO DAMAGE TAKEN!", "FLAWLESS BONUS:");
  if (shieldBonus > 0) co_await CountBonus(shieldBonus, "NO SHIELDS USED!", "SHIELD BONUS:");
  if (sonicBonus > 0) co_await CountBonus(sonicBonus, "NO SONIC ATTACKS USED!", "SONIC ATTACK BONUS:");
  if (gotBonus) {
    SetText(categoryText, "GREAT JOB!");
    SetTexts("", "", "KEEP GOING!!!");
  } else {
    SetText(categoryText, "SORRY, NO BONUSES.");
    SetTexts("", "", "KEEP TRYING!");
  }
  Write(keys::kContinueGame, false);
}

eng::Routine ScoreReviewController::CountBonus(int figure, const char* category, const char* caption) {
  gotBonus = true;
  if (category) SetText(categoryText, category);
  SetTexts(caption, std::to_string(figure), "");
  // Set before CountFigure starts, because a small figure can finish and clear the flag at once;
  // setting it afterwards would leave the loop below waiting forever.
  transferringPoints = true;
  co_await eng::WaitSeconds{pointsDelay};
  StartRoutine(CountFigure(figure));
  while (transferringPoints) co_await eng::NextPhysicsStep{};
}

eng::Routine ScoreReviewController::CountFigure(int figure) {
  // A figure of 250 gives steps of 12: twenty steps leave 10, which goes in after the loop, so the
  // integer division loses no points.
  const int step = figure / kCountSteps;
  int remaining = figure;
  // A figure below 20 has a step of 0 and goes in at once (else the count would never end).
  while (step > 0 && step < remaining) {
    remaining -= step;
    score += step;
    ShowTotal();
    SetText(bonusValueText, std::to_string(remaining));
    co_await eng::NextPhysicsStep{};
  }
  score += remaining;
  ShowTotal();
  SetText(bonusValueText, "0");
  transferringPoints = false;
  co_await eng::WaitSeconds{kAfterCountSeconds};
}

}  // namespace fk
