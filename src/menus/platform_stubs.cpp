/*
 * Two of these components are empty, one logs a message when called, and one marks its object to
 * be kept.
 */
#include "menus/platform_stubs.h"

#include "platform/core/log.h"

namespace fk {

void SteamworksHelper::Describe(eng::ClassBuilder<SteamworksHelper>&) {}

void StoredVariablesXbox::Describe(eng::ClassBuilder<StoredVariablesXbox>&) {}
// Done at the start so the mark is in place before a later scene change.
void StoredVariablesXbox::OnStart() { Object().SetKeepOnSceneChange(true); }

void TestXBoxPrefsSetup::Describe(eng::ClassBuilder<TestXBoxPrefsSetup>& c) {
  c.Method("OnPreferencesInit", &TestXBoxPrefsSetup::OnPreferencesInit);
}
void TestXBoxPrefsSetup::OnPreferencesInit() { eng::Log::Info("Stored preferences are ready."); }

void DemoCompleted::Describe(eng::ClassBuilder<DemoCompleted>&) {}

}  // namespace fk
