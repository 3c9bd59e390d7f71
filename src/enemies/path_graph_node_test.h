#pragma once
// A test object: adds ten unconnected nodes (ids 0..9, whole-number x and y from 0 to 9) to the
// first path graph of its scene when it is created.

#include "platform/core/component.h"

namespace fk {

class PathGraphNodeTest : public eng::Component {
  FK_COMPONENT(PathGraphNodeTest)
 public:
  void OnCreate() override;
};

}  // namespace fk
