// Saving a store the size of a late game: 300 keys of every type. Each iteration changes one
// value and saves, so the time per iteration is the cost of one save (seal, write, flush,
// rename, flush of the folder).

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/store/plain_store.h"
#include "platform/store/preferences_store.h"

namespace {

// Saving and loading are timed against real files in a temporary folder, for the preferences store
// and for the plain store. Each benchmark fills its store and saves once before timing. The save
// loops then change one value per pass, while the load loop constructs a new store on the same
// folder each time.
constexpr int kKeys = 300;

// Owns a unique temporary folder and deletes it on destruction. Declare it before the stores that
// use it, so that they are destroyed first.
class BenchFolder {
 public:
  BenchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "fk-bench-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so it needs a writable buffer, and the
    // finished name is read back from the same string.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~BenchFolder() { std::filesystem::remove_all(path_); }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

void Fill(eng::PreferencesStore& prefs) {
  for (int i = 0; i < kKeys; ++i) {
    const std::string key = "key" + std::to_string(i);
    // 300 keys over six types gives 50 of each.
    switch (i % 6) {
      case 0: prefs.SetInt(key, i); break;
      case 1: prefs.SetFloat(key, float(i) * 0.5f); break;
      case 2: prefs.SetString(key, "value of " + key); break;
      case 3: prefs.SetBool(key, i % 2 == 0); break;
      case 4: prefs.SetVector3(key, {float(i), 1, 0.5f}); break;
      case 5: prefs.SetStringArray(key, {"LeftArrow", "Space", "JoystickButton" + std::to_string(i % 20)}); break;
    }
  }
}

void BM_PreferencesStoreSave300Keys(benchmark::State& state) {
  BenchFolder folder;
  eng::PreferencesStore prefs(folder.Path());
  Fill(prefs);
  prefs.Save();
  int counter = 0;
  for (auto _ : state) {
    // The counter gives a new value on every pass, so there is a change to save each time.
    prefs.SetInt("gems", ++counter);
    if (!prefs.Save()) state.SkipWithError("save failed");
  }
  state.SetItemsProcessed(state.iterations());
  state.SetLabel("per save");
}
BENCHMARK(BM_PreferencesStoreSave300Keys)->Unit(benchmark::kMicrosecond);

void BM_PreferencesStoreLoad300Keys(benchmark::State& state) {
  BenchFolder folder;
  {
    // The inner scope destroys the writing store before the first timed load.
    eng::PreferencesStore prefs(folder.Path());
    Fill(prefs);
    prefs.Save();
  }
  for (auto _ : state) {
    eng::PreferencesStore prefs(folder.Path());
    // Key 0 falls in the integer case of Fill. Using its value keeps the read from being optimised
    // away.
    benchmark::DoNotOptimize(prefs.GetInt("key0"));
  }
  state.SetLabel("per load");
}
BENCHMARK(BM_PreferencesStoreLoad300Keys)->Unit(benchmark::kMicrosecond);

void BM_PlainStoreSave150Slots(benchmark::State& state) {
  BenchFolder folder;
  eng::PlainStore plain(folder.Path());
  // 150 slots of 2000 characters make about 300,000 characters of values per save.
  for (int i = 0; i < 150; ++i) plain.SetString("slot" + std::to_string(i), std::string(2000, 'a' + i % 26));
  plain.Save();
  int counter = 0;
  for (auto _ : state) {
    plain.SetInt("currentlyEditedLevel", ++counter % 150);
    if (!plain.Save()) state.SkipWithError("save failed");
  }
  state.SetLabel("per save");
}
BENCHMARK(BM_PlainStoreSave150Slots)->Unit(benchmark::kMicrosecond);

}  // namespace
