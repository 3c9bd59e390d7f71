#pragma once
// Placeholders of the desktop-store and console builds: components that scene data of those
// builds names, with next to no behaviour here.

#include "platform/core/engine.h"

namespace fk {

// The store client's helper: nothing to set up without the store.
class SteamworksHelper : public eng::Component {
  FK_COMPONENT(SteamworksHelper)
};

// Keeps its object (the console's stored values) across scene changes.
class StoredVariablesXbox : public eng::Component {
  FK_COMPONENT(StoredVariablesXbox)
 public:
  void OnStart() override;
};

// The console's preferences set-up: reports when the stored preferences are ready.
class TestXBoxPrefsSetup : public eng::Component {
  FK_COMPONENT(TestXBoxPrefsSetup)
 public:
  void OnPreferencesInit();
};

// A marker of the demo build's end.
class DemoCompleted : public eng::Component {
  FK_COMPONENT(DemoCompleted)
};

}  // namespace fk
