#pragma once
// Switches its own object off when it starts: post-processing kept out of the mobile layout.

#include "platform/core/engine.h"

namespace fk {

class PostProcessMobile : public eng::Component {
 public:
  void OnStart() override;

  FK_COMPONENT(PostProcessMobile)
};

}  // namespace fk
