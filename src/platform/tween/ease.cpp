/*
 * Computes eased progress from linear progress with one closed formula per curve, and converts
 * eases to and from their names. Evaluate settles both ends before choosing a formula, so the
 * formulas only have to be right between them. The name table serves both ParseEase and EaseName,
 * which scan it in order.
 */
#include "platform/tween/ease.h"

#include <cmath>

#include "platform/core/math.h"

namespace eng {
namespace {

constexpr float kBackInOut = kBackOvershoot * 1.525f;
// Out-bounce: four parabolic arcs of falling heights.
constexpr float kBounceScale = 7.5625f;
constexpr float kBounceSpan = 2.75f;
// Out-elastic: a damped sine with a period of 0.3 of the tween.
constexpr float kElasticPeriod = 0.3f;

// Each later branch shifts t to the middle of its arc and adds the arc's lowest value. The scale
// is the span squared, so the first arc reaches exactly 1 at t = 1 / 2.75. For t = 0.5 the second
// arc gives 7.5625 * 0.04545² + 0.75, about 0.766.
float OutBounce(float t) {
  if (t < 1.0f / kBounceSpan) return kBounceScale * t * t;
  if (t < 2.0f / kBounceSpan) {
    t -= 1.5f / kBounceSpan;
    return kBounceScale * t * t + 0.75f;
  }
  if (t < 2.5f / kBounceSpan) {
    t -= 2.25f / kBounceSpan;
    return kBounceScale * t * t + 0.9375f;
  }
  t -= 2.625f / kBounceSpan;
  return kBounceScale * t * t + 0.984375f;
}

struct EaseEntry {
  Ease ease;
  const char* name;
};
// An ease added to the enum needs a row here as well as a case in Evaluate; without the row
// ParseEase rejects its name and EaseName returns "?".
constexpr EaseEntry kEaseNames[] = {
    {Ease::Linear, "Linear"},       {Ease::InSine, "InSine"},       {Ease::OutSine, "OutSine"},
    {Ease::InOutSine, "InOutSine"}, {Ease::InQuad, "InQuad"},       {Ease::OutQuad, "OutQuad"},
    {Ease::InOutQuad, "InOutQuad"}, {Ease::InCubic, "InCubic"},     {Ease::OutCubic, "OutCubic"},
    {Ease::InOutCubic, "InOutCubic"}, {Ease::InBack, "InBack"},     {Ease::OutBack, "OutBack"},
    {Ease::InOutBack, "InOutBack"}, {Ease::OutBounce, "OutBounce"}, {Ease::OutElastic, "OutElastic"},
};

}  // namespace

float Evaluate(Ease ease, float t) {
  if (t <= 0.0f) return 0.0f;
  // Pins the end exactly: the OutElastic formula would still be about 0.0005 above 1 here.
  if (t >= 1.0f) return 1.0f;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1.0f - std::cos(t * kPi * 0.5f);
    case Ease::OutSine: return std::sin(t * kPi * 0.5f);
    case Ease::InOutSine: return -(std::cos(kPi * t) - 1.0f) * 0.5f;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1.0f - (1.0f - t) * (1.0f - t);
    case Ease::InOutQuad: {
      if (t < 0.5f) return 2.0f * t * t;
      float u = -2.0f * t + 2.0f;
      return 1.0f - u * u * 0.5f;
    }
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: {
      float u = 1.0f - t;
      return 1.0f - u * u * u;
    }
    case Ease::InOutCubic: {
      if (t < 0.5f) return 4.0f * t * t * t;
      float u = -2.0f * t + 2.0f;
      return 1.0f - u * u * u * 0.5f;
    }
    // Dips below zero before rising: t = 0.5 gives about -0.088.
    case Ease::InBack: return (kBackOvershoot + 1.0f) * t * t * t - kBackOvershoot * t * t;
    case Ease::OutBack: {
      float u = t - 1.0f;
      return 1.0f + (kBackOvershoot + 1.0f) * u * u * u + kBackOvershoot * u * u;
    }
    case Ease::InOutBack: {
      if (t < 0.5f) {
        float u = 2.0f * t;
        return u * u * ((kBackInOut + 1.0f) * u - kBackInOut) * 0.5f;
      }
      float u = 2.0f * t - 2.0f;
      return (u * u * ((kBackInOut + 1.0f) * u + kBackInOut) + 2.0f) * 0.5f;
    }
    case Ease::OutBounce: return OutBounce(t);
    case Ease::OutElastic: {
      // A quarter period puts the sine at -1 when t is 0, so the curve starts at 0. At t = 0.15 it
      // peaks near 1.354.
      const float shift = kElasticPeriod / 4.0f;
      return std::pow(2.0f, -10.0f * t) * std::sin((t - shift) * (2.0f * kPi) / kElasticPeriod) + 1.0f;
    }
  }
  return t;
}

// The match is exact and case-sensitive, and `out` keeps its old value when the name is unknown.
bool ParseEase(std::string_view name, Ease& out) {
  for (const auto& e : kEaseNames) {
    if (name == e.name) {
      out = e.ease;
      return true;
    }
  }
  return false;
}

const char* EaseName(Ease ease) {
  for (const auto& e : kEaseNames) {
    if (e.ease == ease) return e.name;
  }
  return "?";
}

}  // namespace eng
