/*
 * Makes the enemy, projectile and navigation component types known to the engine through one plain
 * function. Nothing registers itself as a side effect of being included, so the types are unknown
 * until that function is called. A new component in this group needs its header included above and
 * its own line in the list.
 */
#include "enemies/enemies_components.h"

#include "enemies/enemy_shooter.h"
#include "enemies/enemy_shooter_targeting.h"
#include "enemies/enemy_spout_shooter.h"
#include "enemies/projectile_bouncing.h"
#include "enemies/projectile_bouncing_pool_controller.h"
#include "enemies/projectile_bouncing_positioner.h"
#include "enemies/projectile_contacts.h"
#include "enemies/projectile_straight.h"
#include "enemies/projectile_straight_pool_controller.h"
#include "enemies/ape.h"
#include "enemies/ape_backup.h"
#include "enemies/ape_edge_detector.h"
#include "enemies/glommer.h"
#include "enemies/laser_controller.h"
#include "enemies/space_cat.h"
#include "enemies/space_cat_parts.h"
#include "enemies/sand_worm.h"
#include "enemies/tunnel_controller.h"
#include "enemies/path_graph_component.h"
#include "enemies/path_graph_node_test.h"
#include "enemies/transporter.h"
#include "enemies/transporter_line_beam.h"
#include "enemies/transporter_shader.h"

namespace fk {
// Has to run before anything needs these types from the engine's registry. It keeps no record of
// having run, so calling it once is up to the caller.
void RegisterEnemiesComponents() {
  eng::RegisterComponent<Transporter>();
  eng::RegisterComponent<TransporterLineBeam>();
  eng::RegisterComponent<Transporter_Shader>();
  eng::RegisterComponent<PathGraphComponent>();
  eng::RegisterComponent<PathGraphNodeTest>();
  eng::RegisterComponent<Glommer>();
  eng::RegisterComponent<NextGlommer>();
  eng::RegisterComponent<SandWorm>();
  eng::RegisterComponent<Ape>();
  // This and the next three types share one header with each other, apart from the Ape they serve.
  eng::RegisterComponent<ApeEdgeDetector>();
  eng::RegisterComponent<ApeColliders>();
  eng::RegisterComponent<WakeUpApe>();
  eng::RegisterComponent<ApeAnimationEvents>();
  eng::RegisterComponent<SpaceCat>();
  eng::RegisterComponent<SpaceCatEdgeDetector>();
  eng::RegisterComponent<SpaceCatProtector>();
  eng::RegisterComponent<WakeUpCat>();
  eng::RegisterComponent<ShootingTrigger>();
  eng::RegisterComponent<SpaceCatAnimationEvents>();
  eng::RegisterComponent<LaserController>();
  eng::RegisterComponent<LaserShot>();
  eng::RegisterComponent<SpaceCatBonusRoom>();
  // Registered although its header says nothing in the game places it. TestRun and testCrap come
  // from that same header, so removing its include means removing all three lines.
  eng::RegisterComponent<Ape_Backup>();
  eng::RegisterComponent<TestRun>();
  eng::RegisterComponent<testCrap>();
  eng::RegisterComponent<TunnelController>();
  eng::RegisterComponent<EnemyShooter>();
  eng::RegisterComponent<EnemyShooterTargeting>();
  eng::RegisterComponent<EnemySpoutShooter>();
  eng::RegisterComponent<ProjectileBouncing>();
  eng::RegisterComponent<ProjectileBouncingPoolController>();
  eng::RegisterComponent<ProjectileBouncingPositioner>();
  eng::RegisterComponent<ProjectileContacts>();
  eng::RegisterComponent<ProjectileStraight>();
  eng::RegisterComponent<ProjectileStraightPoolController>();
}
}  // namespace fk
