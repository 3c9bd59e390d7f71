// The shooter, its targeting trigger and the spout shooter.
#include "enemies/enemy_shooter.h"
#include "enemies/enemy_shooter_targeting.h"
#include "enemies/enemy_spout_shooter.h"

#include "common/tags.h"
#include "enemies/projectile_bouncing_pool_controller.h"
#include "enemies/projectile_straight_pool_controller.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/tween/tween.h"

namespace fk {

namespace {

// FindPool searches the scene for these object names, so a pool object under another name leaves
// the shooters unable to fire.
constexpr std::string_view kStraightPool = "projectileStraightPoolController";
constexpr std::string_view kBouncingPool = "projectileBouncingPoolController";
constexpr const char* kPreAttackState = "tempOgrePreAttack";

// Spout wind-up and spring, seconds and scale.
constexpr float kFirstShotEarlier = 1;
constexpr float kSquashTime = 1, kSquashScaleY = 0.6f, kSquashDrop = 1.1f;
constexpr float kSpringTime = 0.25f, kSpringScaleY = 1.4f;

const eng::Name kGoIdleNow("GoIdleNow");
const eng::Name kGenerateRewards("GenerateRewards");


// Finds a pool by object name and component type. A missing object and a missing component both
// give a warning and null, and FireNow then launches nothing.
template <class Pool>
Pool* FindPool(const eng::Component& who, std::string_view name) {
  eng::SceneObject* o = eng::Find(name);
  Pool* pool = o ? o->GetComponent<Pool>() : nullptr;
  if (pool == nullptr) {
    eng::Log::Warning(who.Object().GetName() + ": no \"" + std::string(name) + "\" in the scene; it cannot fire");
  }
  return pool;
}

// Packs a shot as the pools read it, with the speed in z: a launch point at (3, 2, 7) and speed
// -0.1 give {3, 2, -0.1}. Without a launch point the shooter's own position is used.
eng::Vector3 ShotFrom(const eng::ObjectRef& launchPoint, const eng::Component& shooter, float speed) {
  const eng::SceneObject* point = launchPoint.Get();
  const eng::Vector3 p = point ? point->GetTransform().Position() : shooter.GetTransform().Position();
  return {p.x, p.y, speed};
}

void DropRewards(eng::Component& enemy, const eng::ObjectRef& rewards, int side) {
  // With no rewards object set, the enemy itself gets the message. A reference that is set but
  // yields no object drops nothing.
  eng::SceneObject* target = rewards ? rewards.Get() : &enemy.Object();
  if (target != nullptr) target->SendMessage(kGenerateRewards, side);
}

}  // namespace

// ---- EnemyShooter -----------------------------------------------------------------------------

void EnemyShooter::Describe(eng::ClassBuilder<EnemyShooter>& c) {
  c.Field("myAnim", &EnemyShooter::myAnim)
      .Field("launchPoint", &EnemyShooter::launchPoint)
      .Field("weaponSpeed", &EnemyShooter::weaponSpeed)
      .Field("recoveryTime", &EnemyShooter::recoveryTime)
      .Field("rewardsScript", &EnemyShooter::rewardsScript)
      .Method("DoAttack", &EnemyShooter::DoAttack)
      .Method("FireNow", &EnemyShooter::FireNow)
      .Method("GoIdleNow", &EnemyShooter::GoIdleNow)
      .Method("Squished", &EnemyShooter::Squished);
}

void EnemyShooter::OnStart() {
  EnemyStatus = Status::idle;
  projectilePool = FindPool<ProjectileStraightPoolController>(*this, kStraightPool);
}

void EnemyShooter::DoAttack() {
  // The targeting trigger calls this again and again while the player stays inside; calls between
  // the start of an attack and GoIdleNow are ignored.
  if (EnemyStatus != Status::idle) return;
  EnemyStatus = Status::preAttack;
  // Only the wind-up starts here. The shot, and with it the return to idle, needs a separate
  // FireNow call.
  if (eng::Animator* anim = myAnim.Get()) anim->Play(kPreAttackState, 0);
}

void EnemyShooter::FireNow() {
  if (ProjectileStraightPoolController* pool = projectilePool.Get()) {
    pool->GenerateProjectile(ShotFrom(launchPoint, *this, weaponSpeed));
  }
  // Recovery is scheduled even without a pool, so the shooter does not stay in preAttack.
  Invoke(kGoIdleNow, recoveryTime);
}

void EnemyShooter::GoIdleNow() { EnemyStatus = Status::idle; }

void EnemyShooter::Squished(int side) {
  // Sent while the enemy is still active, since the enemy may be the receiver itself.
  DropRewards(*this, rewardsScript, side);
  Object().SetActive(false);
}

// ---- EnemyShooterTargeting ----------------------------------------------------------------------

void EnemyShooterTargeting::Describe(eng::ClassBuilder<EnemyShooterTargeting>& c) {
  c.Field("shooterScript", &EnemyShooterTargeting::shooterScript).Method("FireNow", &EnemyShooterTargeting::FireNow);
}

void EnemyShooterTargeting::FireNow() {
  if (EnemyShooter* shooter = shooterScript.Get()) shooter->FireNow();
}

// Entering is handled like staying, so the attack starts at first contact, and staying starts the
// next one once the shooter is idle again.
void EnemyShooterTargeting::OnTriggerEnter(eng::Collider& other) { OnTriggerStay(other); }

void EnemyShooterTargeting::OnTriggerStay(eng::Collider& other) {
  if (!other.Object().CompareTag(tags::kPlayer)) return;
  if (EnemyShooter* shooter = shooterScript.Get()) shooter->DoAttack();
}

// ---- EnemySpoutShooter --------------------------------------------------------------------------

void EnemySpoutShooter::Describe(eng::ClassBuilder<EnemySpoutShooter>& c) {
  c.Field("timeBetweenShots", &EnemySpoutShooter::timeBetweenShots)
      .Field("projectileSpeed", &EnemySpoutShooter::projectileSpeed)
      .Field("launchPoint", &EnemySpoutShooter::launchPoint)
      .Field("rewardsScript", &EnemySpoutShooter::rewardsScript)
      .Method("FireNow", &EnemySpoutShooter::FireNow)
      .Method("Squished", &EnemySpoutShooter::Squished);
}

void EnemySpoutShooter::OnStart() {
  // Both vertical moves aim at heights worked out from this resting height, not from the current
  // one, so repeated shots do not make the body drift.
  objectPosY = GetTransform().Position().y;
  enemyStatus = EnemyStates::idle;
  // With timeBetweenShots 3 the first wind-up starts after 2 s, and its shot follows the 1 s
  // squash at about 3 s.
  nextShot = eng::Time::time() + timeBetweenShots - kFirstShotEarlier;
  projectilePool = FindPool<ProjectileBouncingPoolController>(*this, kBouncingPool);
}

void EnemySpoutShooter::OnPhysicsStep() {
  if (enemyStatus == EnemyStates::dead || eng::Time::time() < nextShot) return;
  // Counted from the start of the wind-up, so the squash lies within the interval and does not
  // lengthen it.
  nextShot = eng::Time::time() + timeBetweenShots;
  // The end of the squash calls FireNow, so the shot leaves as the body springs back up.
  eng::Tween::ScaleY(&Object(), kSquashScaleY, kSquashTime)
      .SetEase(eng::Ease::OutSine)
      .OnComplete(this, &EnemySpoutShooter::FireNow);
  eng::Tween::MoveY(&Object(), objectPosY - kSquashDrop, kSquashTime).SetEase(eng::Ease::OutSine);
}

void EnemySpoutShooter::FireNow() {
  // The enemy may be squished during the wind-up, and the squash ending afterwards must not fire a
  // shot.
  if (enemyStatus == EnemyStates::dead) return;
  eng::Tween::ScaleY(&Object(), kSpringScaleY, kSpringTime).SetEase(eng::Ease::OutBack);
  eng::Tween::MoveY(&Object(), objectPosY, kSpringTime).SetEase(eng::Ease::OutBack);
  if (ProjectileBouncingPoolController* pool = projectilePool.Get()) {
    pool->GenerateProjectile(ShotFrom(launchPoint, *this, projectileSpeed));
  }
}

void EnemySpoutShooter::Squished(int side) {
  // Set first, so that neither a later physics step nor a pending FireNow acts for a dead enemy.
  enemyStatus = EnemyStates::dead;
  DropRewards(*this, rewardsScript, side);
  Object().SetActive(false);
}

}  // namespace fk
