// Both projectile pools: copies made once as the pool's children, never destroyed.
#include "enemies/projectile_bouncing_pool_controller.h"
#include "enemies/projectile_straight_pool_controller.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"

namespace fk {

namespace {

const eng::Name kInitializeProjectile("InitializeProjectile");

// Appends count inactive children of the pool to out. A count of zero or less adds none, and the
// callers make sure that a filled pool is not filled again.
void MakeCopies(eng::Component& pool, const eng::ObjectRef& source, int count, std::vector<eng::ObjectRef>& out) {
  const eng::SceneObject* templateRoot = source.Get();
  if (templateRoot == nullptr) {
    eng::Log::Error(pool.Object().GetName() + ": no projectile template set; the pool stays empty");
    return;
  }
  for (int i = 0; i < count; ++i) {
    eng::SceneObject* copy = eng::Engine::Current().Instantiate(templateRoot, &pool.Object());
    copy->SetActive(false);
    out.push_back(copy);
  }
}

// Starts one copy from info: {4, 2, -0.1} places it at (4, 2, 0) and sends -0.1 as its speed, so
// it flies left.
void Launch(eng::SceneObject* copy, eng::Vector3 info) {
  copy->GetTransform().SetLocalPosition({info.x, info.y, 0});
  // The copy is placed first, so a free one does not become active where its last flight ended.
  copy->SetActive(true);
  copy->SendMessage(kInitializeProjectile, info.z);
}

}  // namespace

// ---- straight ---------------------------------------------------------------------------------

void ProjectileStraightPoolController::Describe(eng::ClassBuilder<ProjectileStraightPoolController>& c) {
  c.Field("projectile", &ProjectileStraightPoolController::projectile)
      .Method("GenerateProjectile", &ProjectileStraightPoolController::GenerateProjectile);
}

void ProjectileStraightPoolController::OnStart() { FillPool(); }

void ProjectileStraightPoolController::FillPool() {
  // The empty list is the only mark of an unfilled pool, so with no template each shot tries again
  // and logs the error again.
  if (!projectileObjectPool.empty()) return;
  MakeCopies(*this, projectile, kPoolSize, projectileObjectPool);
}

void ProjectileStraightPoolController::GenerateProjectile(eng::Vector3 info) {
  FillPool();  // a shot before the pool's first step still finds its copies
  if (projectileObjectPool.empty()) return;
  // lastSlot_ starts at -1, so the first shot takes slot 0; after slot 14 of 15 comes (14 + 1) %
  // 15 = 0.
  lastSlot_ = (lastSlot_ + 1) % static_cast<int>(projectileObjectPool.size());
  if (eng::SceneObject* copy = projectileObjectPool[static_cast<size_t>(lastSlot_)].Get()) Launch(copy, info);
}

// ---- bouncing ---------------------------------------------------------------------------------

void ProjectileBouncingPoolController::Describe(eng::ClassBuilder<ProjectileBouncingPoolController>& c) {
  c.Field("projectile", &ProjectileBouncingPoolController::projectile)
      .Field("projectilePool", &ProjectileBouncingPoolController::projectilePool)
      .Method("GenerateProjectile", &ProjectileBouncingPoolController::GenerateProjectile);
}

void ProjectileBouncingPoolController::OnStart() { FillPool(); }

void ProjectileBouncingPoolController::FillPool() {
  if (filled_) return;
  // Set before copying, so a missing template is logged once and later shots find an empty list.
  filled_ = true;
  MakeCopies(*this, projectile, projectilePool, projectileObjectPool);
}

void ProjectileBouncingPoolController::GenerateProjectile(eng::Vector3 info) {
  FillPool();
  for (const auto& ref : projectileObjectPool) {
    eng::SceneObject* copy = ref.Get();
    // The first free copy in list order is taken, so low slots are used more often than high ones.
    if (copy != nullptr && !copy->ActiveSelf()) {
      Launch(copy, info);
      return;
    }
  }
}

}  // namespace fk
