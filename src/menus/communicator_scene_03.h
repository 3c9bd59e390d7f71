#pragma once
// Cut scene 3's communicator: when shown it grows to full size and moves into the hand.

#include "platform/core/engine.h"

namespace fk {

class Communicator_Scene03 : public eng::Component {
  FK_COMPONENT(Communicator_Scene03)

 public:
  void OnStart() override;
};

}  // namespace fk
