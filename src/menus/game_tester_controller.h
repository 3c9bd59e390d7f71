#pragma once
// The playtest controller: one object that survives every scene change and can report
// datapoints of the signed-in tester to the playtest service. A second one destroys itself.

#include <string>

#include "menus/gametester_group.h"
#include "platform/core/engine.h"

namespace fk {

class GameTesterController : public eng::Component {
  FK_COMPONENT(GameTesterController)

 public:
  eng::Ref<GametesterGroup> inputGroup;                        // not used
  eng::ObjectRef gametesterRegisteredText, gameTesterNotFoundText;  // not used

  void SubmitDatapoint(int dataPoint);
  void Callback(int dataPoint, int response_Code, std::string response_Message);

  void OnCreate() override;
};

}  // namespace fk
