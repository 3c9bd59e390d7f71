// 5,000 running tweens updated per frame; the rate is reported per tween.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/tween/tween.h"

namespace {

constexpr int kTweens = 5000;

void BM_RunningTweensPerFrame(benchmark::State& state) {
  eng::Engine engine;
  eng::TweenModule tweens(engine);
  std::vector<eng::SceneObject*> objects;
  objects.reserve(kTweens);
  for (int i = 0; i < kTweens; ++i) {
    eng::SceneObject* o = engine.CreateObject("o");
    objects.push_back(o);
    // Long enough to stay running for the whole measurement; a mix of kinds and eases.
    switch (i % 4) {
      case 0: eng::Tween::Move(o, {10, 5, 0}, 1e6f).SetEase(eng::Ease::OutBack); break;
      case 1: eng::Tween::ScaleY(o, 3, 1e6f).SetEase(eng::Ease::InOutSine); break;
      case 2: eng::Tween::Rotate(o, {0, 0, 360}, 1e6f, eng::RotateMode::FullTurns); break;
      default: eng::Tween::LocalMoveX(o, -4, 1e6f).SetEase(eng::Ease::OutBounce).SetId(i); break;
    }
  }
  engine.RunFrame();  // starts them, and each pass below advances one 0.02 s frame
  for (auto _ : state) {
    tweens.OnTweens();
  }
  if (tweens.ActiveCount() != static_cast<size_t>(kTweens)) state.SkipWithError("tweens finished early");
  state.SetItemsProcessed(state.iterations() * kTweens);
  state.counters["per_tween"] =
      benchmark::Counter(static_cast<double>(state.iterations() * kTweens),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RunningTweensPerFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
