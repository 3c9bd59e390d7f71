// The engine core's per-object costs, each beside the plain C++ it stands in for.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace {

// Each timed loop drives many small objects through one engine operation, or through its
// hand-written equivalent, and the per-object counters let the two be compared. Ticker and
// PlainTicker both do a single increment, so the time measured is mostly the cost of reaching the
// object. The frame, broadcast and template benchmarks each have a plain partner using the same
// object count; the single-object message stands alone. Setup happens before the loop and stays
// untimed.
class Ticker : public eng::Component {
  FK_COMPONENT(Ticker)
 public:
  int ticks = 0;
  void OnFrame() override { ++ticks; }
  void Poke() { ++ticks; }
};
// Messages are sent by name, so the string registered here must match the eng::Name the message
// benchmarks build.
void Ticker::Describe(eng::ClassBuilder<Ticker>& c) { c.Field("ticks", &Ticker::ticks).Method("Poke", &Ticker::Poke); }

struct PlainBase {
  virtual ~PlainBase() = default;
  virtual void Tick() = 0;
};
// Kept out of line and with a sibling class, so that the compiler makes a real virtual call
// rather than inlining a guessed target: that call is what a component's frame call replaces.
struct PlainTicker : PlainBase {
  int ticks = 0;
  [[gnu::noinline]] void Tick() override { ++ticks; }
};
struct OtherTicker : PlainBase {
  int ticks = 0;
  [[gnu::noinline]] void Tick() override { ticks += 2; }
};

// The rate flag divides by elapsed time and the invert flag takes the reciprocal, leaving seconds
// per object. For example, 100 iterations over 2000 objects in 0.01 s give 20 million per second,
// shown as 50 ns.
benchmark::Counter PerObject(benchmark::State& state, int objects) {
  return benchmark::Counter(static_cast<double>(state.iterations()) * objects,
                            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_FrameOf2000Objects(benchmark::State& state) {
  eng::Log::SetQuiet(true);
  eng::Engine engine;
  for (int i = 0; i < 2000; ++i) engine.CreateObject("o")->AddComponent<Ticker>();
  engine.RunFrame();
  for (auto _ : state) engine.RunFrame();
  state.counters["s_per_object"] = PerObject(state, 2000);
}
BENCHMARK(BM_FrameOf2000Objects);

void BM_PlainVirtualCallOver2000Objects(benchmark::State& state) {
  std::vector<std::unique_ptr<PlainBase>> objects;
  for (int i = 0; i < 2000; ++i) objects.push_back(std::make_unique<PlainTicker>());
  objects.push_back(std::make_unique<OtherTicker>());
  for (auto _ : state) {
    for (auto& o : objects) o->Tick();
    // Makes the compiler treat memory as read and written here, so the increments of one pass
    // can't be dropped or merged with the next.
    benchmark::ClobberMemory();
  }
  state.counters["s_per_object"] = PerObject(state, 2000);
}
BENCHMARK(BM_PlainVirtualCallOver2000Objects);

void BM_BroadcastOver1000Receivers(benchmark::State& state) {
  eng::Log::SetQuiet(true);
  eng::Engine engine;
  eng::SceneObject* root = engine.CreateObject("root");
  for (int i = 0; i < 1000; ++i) engine.CreateObject("r", root)->AddComponent<Ticker>();
  // Built once outside the loop, so making the name from a string isn't timed.
  const eng::Name poke("Poke");
  for (auto _ : state) root->BroadcastMessage(poke);
  state.counters["s_per_receiver"] = PerObject(state, 1000);
}
BENCHMARK(BM_BroadcastOver1000Receivers);

void BM_PlainVirtualCallOver1000Receivers(benchmark::State& state) {
  std::vector<std::unique_ptr<PlainBase>> objects;
  for (int i = 0; i < 1000; ++i) objects.push_back(std::make_unique<PlainTicker>());
  objects.push_back(std::make_unique<OtherTicker>());
  for (auto _ : state) {
    for (auto& o : objects) o->Tick();
    benchmark::ClobberMemory();
  }
  state.counters["s_per_receiver"] = PerObject(state, 1000);
}
BENCHMARK(BM_PlainVirtualCallOver1000Receivers);

void BM_SendMessageToOneObject(benchmark::State& state) {
  eng::Log::SetQuiet(true);
  eng::Engine engine;
  eng::SceneObject* o = engine.CreateObject("o");
  o->AddComponent<Ticker>();
  const eng::Name poke("Poke");
  for (auto _ : state) o->SendMessage(poke);
}
BENCHMARK(BM_SendMessageToOneObject);

void BM_TemplateCopyOf200Objects(benchmark::State& state) {
  eng::Log::SetQuiet(true);
  eng::Engine engine;
  eng::SceneObject* templ = engine.CreateTemplateObject("segment");
  // The template root counts as one object, so 199 children make up the 200 passed to PerObject.
  for (int i = 0; i < 199; ++i) engine.CreateTemplateObject("tile", templ)->AddComponent<Ticker>();
  for (auto _ : state) {
    eng::SceneObject* copy = engine.Instantiate(templ);
    // With the clock stopped for the teardown and the frame after it, only Instantiate is
    // measured.
    state.PauseTiming();
    engine.Destroy(copy);
    engine.RunFrame();
    state.ResumeTiming();
  }
  state.counters["s_per_object"] = PerObject(state, 200);
}
BENCHMARK(BM_TemplateCopyOf200Objects);

struct PlainNode {
  std::string name;
  float position[3];
  std::unique_ptr<PlainBase> component;
};

void BM_PlainCopyOf200Objects(benchmark::State& state) {
  // Sizing the vector value-initialises its nodes, so the positions copied below are zeros and not
  // indeterminate.
  std::vector<PlainNode> source(200);
  for (auto& n : source) {
    n.name = "tile";
    n.component = std::make_unique<PlainTicker>();
  }
  for (auto _ : state) {
    std::vector<PlainNode> copy;
    copy.reserve(source.size());
    for (const auto& n : source) {
      // The unique_ptr makes PlainNode non-copyable, so members are copied one by one. The
      // downcast is valid only while every source component is a PlainTicker.
      copy.push_back({n.name, {n.position[0], n.position[1], n.position[2]},
                      std::make_unique<PlainTicker>(static_cast<const PlainTicker&>(*n.component))});
    }
    benchmark::DoNotOptimize(copy.data());
  }
  state.counters["s_per_object"] = PerObject(state, 200);
}
BENCHMARK(BM_PlainCopyOf200Objects);

}  // namespace
