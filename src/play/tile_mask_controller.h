#pragma once

#include "platform/core/engine.h"

namespace fk {

// Picks the easy or the hard tile mask by the difficulty mode, at start.
class TileMaskController : public eng::Component {
 public:
  eng::ObjectRef tileMaskEasy, tileMaskHard;

  void OnStart() override;

  FK_COMPONENT(TileMaskController)
};

}  // namespace fk
