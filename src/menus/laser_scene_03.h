#pragma once
// Cut scene 3's laser shot: on its first showing it stretches out over three physics steps,
// shows its spark and hides itself.

#include "platform/core/engine.h"

namespace fk {

class Laser_Scene03 : public eng::Component {
  FK_COMPONENT(Laser_Scene03)

 public:
  eng::ObjectRef laserBase, laserTip, sparkObject;

  void OnStart() override;

 private:
  eng::Routine Shoot();
};

}  // namespace fk
