/*
 * Adds ten unconnected nodes at random whole-number positions to the first path graph component
 * found when it is created.
 */
#include "enemies/path_graph_node_test.h"

#include "enemies/path_graph_component.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"

namespace fk {

namespace {
constexpr int kTestNodes = 10;
constexpr int kCoordinateEnd = 10;  // exclusive
}  // namespace

void PathGraphNodeTest::Describe(eng::ClassBuilder<PathGraphNodeTest>&) {}

void PathGraphNodeTest::OnCreate() {
  PathGraphComponent* holder = eng::Engine::Current().FindObjectOfType<PathGraphComponent>();
  if (holder == nullptr) {
    eng::Log::Warning(Object().GetName() + ": no path graph in the scene to add test nodes to");
    return;
  }
  for (int i = 0; i < kTestNodes; ++i) {
    const float x = static_cast<float>(eng::Random::Range(0, kCoordinateEnd));
    const float y = static_cast<float>(eng::Random::Range(0, kCoordinateEnd));
    // Ids run from 0 to 9 and coordinates from 0 to 9, so two nodes may land on the same spot.
    holder->Graph()->AddNode(i, {x, y, 0});
  }
}

}  // namespace fk
