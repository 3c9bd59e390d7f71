/*
 * Keeps a tagged object across scene changes, stores 1 under kTestingWorld when created and
 * forwards datapoints to the shared playtest client.
 */
#include "menus/game_tester_controller.h"

#include "common/stored_keys.h"
#include "menus/playtest_client.h"

namespace fk {

namespace {
constexpr const char* kGameTesterTag = "GameTester";
}

void GameTesterController::Describe(eng::ClassBuilder<GameTesterController>& c) {
  c.Field("inputGroup", &GameTesterController::inputGroup)
      .Field("gametesterRegisteredText", &GameTesterController::gametesterRegisteredText)
      .Field("gameTesterNotFoundText", &GameTesterController::gameTesterNotFoundText)
      .Method("SubmitDatapoint", &GameTesterController::SubmitDatapoint);
}

void GameTesterController::OnCreate() {
  // The count includes this object if it carries the tag. Destroy does not leave the method, so
  // the lines below run for a duplicate too.
  if (eng::Engine::Current().FindAllWithTag(kGameTesterTag).size() > 1) eng::Destroy(&Object());
  Object().SetKeepOnSceneChange(true);
  Write(keys::kTestingWorld, 1);
}

void GameTesterController::SubmitDatapoint(int dataPoint) {
  // The reply is dropped, so a failed submission changes nothing here.
  PlaytestClient::Shared().SubmitDatapoint(dataPoint, [](PlaytestReply, const std::string&) {});
}

void GameTesterController::Callback(int, int, std::string) {}

}  // namespace fk
