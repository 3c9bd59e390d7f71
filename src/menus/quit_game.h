#pragma once
// The walk-in menu level's quit trigger.

#include "platform/core/engine.h"

namespace fk {

class QuitGame : public eng::Component {
  FK_COMPONENT(QuitGame)

 public:
  void OnTriggerEnter(eng::Collider& other) override;
};

}  // namespace fk
