/*
 * Gives each bubble its own timer and lets a tile texture drift. OnStart fixes how many bubbles
 * are in play and draws their first times; OnPhysicsStep moves a due bubble to a random x, replays
 * its animation and draws its next time. LavaTiles keeps no state and works its offset out from
 * the game clock.
 */
#include "level_objects/lava_surface.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/random.h"

namespace fk {

void LavaSurface::Describe(eng::ClassBuilder<LavaSurface>& c) {
  c.Field("surfaceElements", &LavaSurface::surfaceElements)
      .Required()
      .Field("surfaceElementAnims", &LavaSurface::surfaceElementAnims)
      .Field("frequencyRange", &LavaSurface::frequencyRange)
      .Field("elementRange", &LavaSurface::elementRange)
      .Field("nextEvent", &LavaSurface::nextEvent)
      .Field("elementTotal", &LavaSurface::elementTotal);
}

void LavaSurface::OnStart() {
  elementTotal = static_cast<int>(surfaceElements.size());
  // The step loop indexes both range lists without checks and relies on this bound: 5 elements
  // with 4 frequencies and 3 ranges leave 3 in play.
  const int ranged = static_cast<int>(std::min(frequencyRange.size(), elementRange.size()));
  if (ranged < elementTotal) {
    eng::Log::Error("LavaSurface on '" + Object().GetName() + "': " + std::to_string(elementTotal) +
                    " surfaceElements but only " + std::to_string(ranged) +
                    " entries in frequencyRange/elementRange; the rest stay still");
    elementTotal = ranged;
  }
  const float now = eng::Time::time();
  nextEvent.assign(static_cast<size_t>(elementTotal), 0);
  for (int i = 0; i < elementTotal; ++i) {
    const eng::Vector2 f = frequencyRange[static_cast<size_t>(i)];
    // A random first time as well, or all bubbles would pop together on the first step.
    nextEvent[static_cast<size_t>(i)] = now + eng::Random::Range(f.x, f.y);
  }
}

void LavaSurface::OnPhysicsStep() {
  const float now = eng::Time::time();
  for (int i = 0; i < elementTotal; ++i) {
    const auto k = static_cast<size_t>(i);
    if (now < nextEvent[k]) continue;
    const eng::Vector2 f = frequencyRange[k];
    // Rescheduled before the null test, so an empty slot waits for its next turn and isn't tried
    // on every step.
    nextEvent[k] = now + eng::Random::Range(f.x, f.y);
    eng::SceneObject* element = surfaceElements[k].Get();
    if (element == nullptr) continue;
    const eng::Vector2 r = elementRange[k];
    eng::Vector3 p = element->GetTransform().LocalPosition();
    p.x = eng::Random::Range(r.x, r.y);
    element->GetTransform().SetLocalPosition(p);
    // Animators are optional: the list may be shorter than the elements, and such a bubble still
    // moves.
    eng::Animator* anim = k < surfaceElementAnims.size() ? surfaceElementAnims[k].Get() : nullptr;
    if (anim && anim->IsActiveAndEnabled()) anim->Play(element->GetName(), 0, 0.0f);
  }
}

void LavaTiles::Describe(eng::ClassBuilder<LavaTiles>& c) {
  c.Field("myRenderer", &LavaTiles::myRenderer).Required().Field("lavaMotion", &LavaTiles::lavaMotion);
}

void LavaTiles::OnPhysicsStep() {
  if (eng::Renderer* r = myRenderer.Get()) {
    const float t = eng::Time::time();
    // Computed from total time and not added up, so the step rate doesn't affect it: a motion of
    // 0.5 gives offset 2 at 4 seconds.
    r->GetMaterial().SetTextureOffset({t * lavaMotion.x, t * lavaMotion.y});
  }
}

}  // namespace fk
