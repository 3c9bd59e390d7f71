#include "enemies/enemies_components.h"

#include "enemies/glommer.h"
#include "enemies/path_graph_component.h"
#include "enemies/path_graph_node_test.h"
#include "enemies/transporter.h"
#include "enemies/transporter_line_beam.h"
#include "enemies/transporter_shader.h"

namespace fk {
void RegisterEnemiesComponents() {
  eng::RegisterComponent<Transporter>();
  eng::RegisterComponent<TransporterLineBeam>();
  eng::RegisterComponent<Transporter_Shader>();
  eng::RegisterComponent<PathGraphComponent>();
  eng::RegisterComponent<PathGraphNodeTest>();
  eng::RegisterComponent<Glommer>();
  eng::RegisterComponent<NextGlommer>();
}
}  // namespace fk
