/*
 * Creates, advances and ends tweens. A factory fills a TweenState, Make checks the module and the
 * target, and Create stores the state in a reusable slot and returns a handle of module, slot and
 * generation. OnTweens then advances the tweens in creation order: Start fixes the start and end
 * values once the delay has passed, Apply writes the eased value, and the completion callback runs
 * last. Killing or finishing only marks a tween done; Compact frees the slot later and changes its
 * generation, so old handles stop finding it.
 */
#include "platform/tween/tween.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/core/random.h"

namespace eng {

namespace detail {

// Selects what Read and Write touch: the first four go through the object's Transform, Custom
// through the get and set functions of the state.
enum class TweenKind : uint8_t { Position, LocalPosition, LocalScale, LocalRotation, Custom };

// One tween's settings and progress. Slots are reused, so Compact resets the whole struct except
// for the generation, which has to carry on from one tween to the next.
struct TweenState {
  uint32_t generation = 1;
  bool live = false;     // the slot holds a tween
  bool started = false;  // the delay has passed and the start value was read
  bool done = false;     // finished or killed; freed at the end of the pass
  TweenKind kind = TweenKind::Custom;
  bool shake = false;
  // `end` is then an offset, which Start turns into an absolute value.
  bool relative = false;
  bool snapping = false;
  bool hasFrom = false;
  // Bit i stands for v[i], so 0x2 is y alone and 0x8 is alpha alone.
  uint8_t mask = 0;  // channels written
  Ease ease = kDefaultEase;
  TweenClock clock = TweenClock::Game;
  RotateMode rotate = RotateMode::Shortest;
  SlotId object;     // the target object (the component's object for component targets)
  SlotId component;  // the target component, if any
  TweenId id;
  // `elapsed` counts from creation and includes the delay.
  int64_t delay = 0, duration = 0, elapsed = 0;  // micros
  TweenValue start, end, from;
  // Shakes: the strength, the shake points (offsets from the start value) and their settings.
  Vector3 shakeStrength;
  // Shakes per second; `randomness` is the spread in degrees around a half turn between one shake
  // and the next.
  int vibrato = 10;
  float randomness = 90;
  bool fadeOut = true;
  std::vector<Vector3> shakePoints;
  std::function<TweenValue(Component&)> get;
  std::function<void(Component&, const TweenValue&)> set;
  std::function<void()> onComplete;
  // When null, the callback depends on the tween's target alone.
  SlotId callbackOwner;
};

}  // namespace detail

using detail::TweenKind;
using detail::TweenState;

namespace {

// Zero, negative and NaN inputs all give 0, which is why the test is written as a negation. 0.5 s
// becomes 500000.
int64_t ToMicros(double seconds) {
  if (!(seconds > 0)) return 0;
  return static_cast<int64_t>(std::llround(seconds * 1e6));
}

// Must hold before Read or Write, which dereference the resolved object or component without a
// check. One that still resolves but is marked destroyed counts as gone.
bool TargetAlive(const TweenState& s) {
  SceneObject* o = ResolveObject(s.object);
  if (o == nullptr || o->IsDestroyed()) return false;
  if (!s.component.IsNull()) {
    Component* c = ResolveComponent(s.component);
    if (c == nullptr || c->IsDestroyed()) return false;
  }
  return true;
}

TweenValue Read(const TweenState& s) {
  if (s.kind == TweenKind::Custom) {
    return s.get(*ResolveComponent(s.component));
  }
  Transform& t = ResolveObject(s.object)->GetTransform();
  switch (s.kind) {
    case TweenKind::Position: return Tween::Pack(t.Position());
    case TweenKind::LocalPosition: return Tween::Pack(t.LocalPosition());
    case TweenKind::LocalScale: return Tween::Pack(t.LocalScale());
    case TweenKind::LocalRotation: return Tween::Pack(t.LocalEulerAngles());
    case TweenKind::Custom: break;
  }
  return {};
}

// Writes whole values, not single channels, so the caller must first fill the channels outside the
// mask with live values.
void Write(const TweenState& s, const TweenValue& v) {
  if (s.kind == TweenKind::Custom) {
    s.set(*ResolveComponent(s.component), v);
    return;
  }
  Transform& t = ResolveObject(s.object)->GetTransform();
  Vector3 p(v.v[0], v.v[1], v.v[2]);
  switch (s.kind) {
    case TweenKind::Position: t.SetPosition(p); break;
    case TweenKind::LocalPosition: t.SetLocalPosition(p); break;
    case TweenKind::LocalScale: t.SetLocalScale(p); break;
    case TweenKind::LocalRotation: t.SetLocalEulerAngles(p); break;
    case TweenKind::Custom: break;
  }
}

// The shake offsets: one per shake, then back to zero at the end.
std::vector<Vector3> MakeShakePoints(const TweenState& s) {
  const double seconds = static_cast<double>(s.duration) * 1e-6;
  // Vibrato 10 over 0.5 s gives 5 shakes. A short or zero-length shake still gets one, which also
  // keeps the division by count below valid.
  const int count = std::max(1, static_cast<int>(std::lround(std::max(0, s.vibrato) * seconds)));
  std::vector<Vector3> points;
  points.reserve(static_cast<size_t>(count) + 1);
  float angle = Random::Range(0.0f, 360.0f);
  for (int i = 0; i < count; ++i) {
    // Turns roughly to the opposite side each time. A randomness of 90 gives a turn of between 90
    // and 270 degrees.
    if (i > 0) angle += 180.0f + Random::Range(-s.randomness, s.randomness);
    // With 5 shakes the strengths run 1, 0.8, 0.6, 0.4, 0.2.
    const float fade = s.fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(count) : 1.0f;
    const float c = std::cos(angle * kDegToRad), sn = std::sin(angle * kDegToRad);
    // x and z share the cosine and so swing together, while y takes the sine.
    points.emplace_back(s.shakeStrength.x * c * fade, s.shakeStrength.y * sn * fade, s.shakeStrength.z * c * fade);
  }
  points.emplace_back(0.0f, 0.0f, 0.0f);
  return points;
}

Vector3 ShakeOffset(const TweenState& s, float progress) {
  // Key points sit at (i + 1) / count of the way; the start is the zero offset.
  const size_t count = s.shakePoints.size();
  // With 6 points and progress 0.25, pos is 1.5: segment 1, halfway between points 0 and 1.
  const float pos = progress * static_cast<float>(count);
  // The limit keeps the index on the last point when pos reaches count.
  const size_t seg = std::min(count - 1, static_cast<size_t>(pos));
  const Vector3 a = seg == 0 ? Vector3{} : s.shakePoints[seg - 1];
  return Vector3::Lerp(a, s.shakePoints[seg], pos - static_cast<float>(seg));
}

}  // namespace

// Strings are quoted so that the id "7" and the number 7 read differently in a log.
std::string TweenId::ToString() const {
  if (const int* i = std::get_if<int>(&value_)) return std::to_string(*i);
  if (const std::string* s = std::get_if<std::string>(&value_)) return "\"" + *s + "\"";
  return "(none)";
}

// ---- the handle ----------------------------------------------------------------------------

TweenState* Tween::Get() const {
  // The module pointer is compared with the current module before it is followed, so a handle left
  // over from another engine finds nothing. An empty handle returns before Current(), which would
  // log an error when no module is installed.
  if (module_ == nullptr || TweenModule::Current() != module_) return nullptr;
  TweenState* s = module_->Find(slot_, generation_);
  return s && !s->done ? s : nullptr;
}

// Setters on a handle whose tween has ended do nothing, so calls can be chained even on the empty
// handle of a failed factory. Ease, id, clock, snapping and callback can change mid-run; delay,
// relative and From are accepted only until Start has used them.
Tween& Tween::SetEase(Ease ease) {
  if (TweenState* s = Get()) s->ease = ease;
  return *this;
}
Tween& Tween::SetDelay(float seconds) {
  // Run time is elapsed minus delay, so a later change would make a running tween jump.
  if (TweenState* s = Get(); s && !s->started) s->delay = ToMicros(seconds);
  return *this;
}
Tween& Tween::SetId(TweenId id) {
  if (TweenState* s = Get()) s->id = std::move(id);
  return *this;
}
// Time already elapsed is kept; only the deltas added from then on come from the other clock.
Tween& Tween::SetClock(TweenClock clock) {
  if (TweenState* s = Get()) s->clock = clock;
  return *this;
}
Tween& Tween::SetRelative(bool relative) {
  if (TweenState* s = Get(); s && !s->started) s->relative = relative;
  return *this;
}
Tween& Tween::SetSnapping(bool snapping) {
  if (TweenState* s = Get()) s->snapping = snapping;
  return *this;
}
Tween& Tween::From(float value) { return From(Vector3(value, value, value)); }
Tween& Tween::From(Vector2 value) { return From(Vector3(value)); }
Tween& Tween::From(Vector3 value) {
  if (TweenState* s = Get(); s && !s->started) {
    // A one-axis tween takes the float in its own channel.
    s->from = Pack(value);
    if (s->mask == 0x2) s->from.v[1] = value.x;
    if (s->mask == 0x4) s->from.v[2] = value.x;
    s->hasFrom = true;
  }
  return *this;
}
Tween& Tween::From(Color value) {
  if (TweenState* s = Get(); s && !s->started) {
    s->from = Pack(value);
    if (s->mask == 0x8) s->from.v[3] = value.a;
    s->hasFrom = true;
  }
  return *this;
}
Tween& Tween::OnComplete(std::function<void()> callback) {
  if (TweenState* s = Get()) s->onComplete = std::move(callback);
  return *this;
}
// The callback is skipped if the owner no longer resolves when the tween completes. A null owner
// adds no such condition.
Tween& Tween::OnComplete(const Component* owner, std::function<void()> callback) {
  if (TweenState* s = Get()) {
    s->onComplete = std::move(callback);
    s->callbackOwner = owner ? owner->Id() : SlotId{};
  }
  return *this;
}

bool Tween::IsActive() const { return Get() != nullptr; }
// The target stays at the value last written and the callback does not run. The slot is freed by
// the next Compact.
void Tween::Kill() {
  if (TweenState* s = Get()) s->done = true;
}
TweenId Tween::Id() const {
  TweenState* s = Get();
  return s ? s->id : TweenId{};
}

// ---- factories -----------------------------------------------------------------------------

namespace {

// The other channels stay at their defaults, which have no effect because the caller's mask leaves
// them out.
TweenValue Axis(int axis, float value) {
  TweenValue v;
  v.v[axis] = value;
  return v;
}

// A null target becomes a null id, so the factories need no check of their own and Make deals with
// it.
TweenState TransformState(SceneObject* target, TweenKind kind, TweenValue end, unsigned mask, float duration) {
  TweenState s;
  s.kind = kind;
  s.object = target ? target->Id() : SlotId{};
  s.end = end;
  s.mask = static_cast<uint8_t>(mask);
  s.duration = ToMicros(duration);
  return s;
}

// The end value stays empty because Apply adds offsets to the start value instead. Linear easing
// spaces the shake points evenly in time.
TweenState ShakeState(SceneObject* target, TweenKind kind, float duration, Vector3 strength, int vibrato,
                      float randomness, bool snapping, bool fadeOut) {
  TweenState s = TransformState(target, kind, {}, 0x7, duration);
  s.shake = true;
  s.ease = Ease::Linear;
  s.shakeStrength = strength;
  s.vibrato = vibrato;
  s.randomness = randomness;
  s.snapping = snapping;
  s.fadeOut = fadeOut;
  return s;
}

}  // namespace

// The factories all end here. Either failure returns an empty handle; a missing module is logged
// by Current(), a missing target by the warning below.
Tween Tween::Make(TweenState&& state) {
  TweenModule* module = TweenModule::Current();
  if (module == nullptr) return {};
  if (!TargetAlive(state)) {
    Log::Warning("tween on a missing target ignored");
    return {};
  }
  return module->Create(std::move(state));
}

Tween Tween::Move(SceneObject* target, Vector3 end, float duration) {
  return Make(TransformState(target, TweenKind::Position, Pack(end), 0x7, duration));
}
// With a one-bit mask, an x tween and a y tween can run on the same object at once, since each
// keeps the other's live value.
Tween Tween::MoveX(SceneObject* target, float end, float duration) {
  return Make(TransformState(target, TweenKind::Position, Axis(0, end), 0x1, duration));
}
Tween Tween::MoveY(SceneObject* target, float end, float duration) {
  return Make(TransformState(target, TweenKind::Position, Axis(1, end), 0x2, duration));
}
Tween Tween::MoveZ(SceneObject* target, float end, float duration) {
  return Make(TransformState(target, TweenKind::Position, Axis(2, end), 0x4, duration));
}
Tween Tween::LocalMove(SceneObject* target, Vector3 end, float duration) {
  return Make(TransformState(target, TweenKind::LocalPosition, Pack(end), 0x7, duration));
}
Tween Tween::LocalMoveX(SceneObject* target, float end, float duration) {
  return Make(TransformState(target, TweenKind::LocalPosition, Axis(0, end), 0x1, duration));
}
Tween Tween::LocalMoveY(SceneObject* target, float end, float duration) {
  return Make(TransformState(target, TweenKind::LocalPosition, Axis(1, end), 0x2, duration));
}
Tween Tween::LocalMoveZ(SceneObject* target, float end, float duration) {
  return Make(TransformState(target, TweenKind::LocalPosition, Axis(2, end), 0x4, duration));
}
Tween Tween::Scale(SceneObject* target, Vector3 end, float duration) {
  return Make(TransformState(target, TweenKind::LocalScale, Pack(end), 0x7, duration));
}
Tween Tween::Scale(SceneObject* target, float uniform, float duration) {
  return Scale(target, Vector3(uniform, uniform, uniform), duration);
}
Tween Tween::ScaleX(SceneObject* target, float end, float duration) {
  return Make(TransformState(target, TweenKind::LocalScale, Axis(0, end), 0x1, duration));
}
Tween Tween::ScaleY(SceneObject* target, float end, float duration) {
  return Make(TransformState(target, TweenKind::LocalScale, Axis(1, end), 0x2, duration));
}
Tween Tween::ScaleZ(SceneObject* target, float end, float duration) {
  return Make(TransformState(target, TweenKind::LocalScale, Axis(2, end), 0x4, duration));
}
Tween Tween::Rotate(SceneObject* target, Vector3 endDegrees, float duration, RotateMode mode) {
  TweenState s = TransformState(target, TweenKind::LocalRotation, Pack(endDegrees), 0x7, duration);
  // Set before Make hands the state over, since Start needs the mode to choose the way round.
  s.rotate = mode;
  return Make(std::move(s));
}

// A single strength shakes x and y only and leaves z at rest.
Tween Tween::ShakePosition(SceneObject* target, float duration, float strength, int vibrato, float randomness,
                           bool snapping, bool fadeOut) {
  return ShakePosition(target, duration, Vector3(strength, strength, 0), vibrato, randomness, snapping, fadeOut);
}
Tween Tween::ShakePosition(SceneObject* target, float duration, Vector3 strength, int vibrato, float randomness,
                           bool snapping, bool fadeOut) {
  return Make(ShakeState(target, TweenKind::LocalPosition, duration, strength, vibrato, randomness, snapping,
                         fadeOut));
}
// A single strength turns about z only.
Tween Tween::ShakeRotation(SceneObject* target, float duration, float strength, int vibrato, float randomness,
                           bool fadeOut) {
  return ShakeRotation(target, duration, Vector3(0, 0, strength), vibrato, randomness, fadeOut);
}
Tween Tween::ShakeRotation(SceneObject* target, float duration, Vector3 strength, int vibrato, float randomness,
                           bool fadeOut) {
  return Make(
      ShakeState(target, TweenKind::LocalRotation, duration, strength, vibrato, randomness, false, fadeOut));
}
Tween Tween::ShakeScale(SceneObject* target, float duration, float strength, int vibrato, float randomness,
                        bool fadeOut) {
  return ShakeScale(target, duration, Vector3(strength, strength, 0), vibrato, randomness, fadeOut);
}
Tween Tween::ShakeScale(SceneObject* target, float duration, Vector3 strength, int vibrato, float randomness,
                        bool fadeOut) {
  return Make(ShakeState(target, TweenKind::LocalScale, duration, strength, vibrato, randomness, false, fadeOut));
}

// A null target returns an empty handle without a log line, because the ids below are read from
// it.
Tween Tween::Custom(const Component* target, int channels, std::function<TweenValue(Component&)> get,
                    std::function<void(Component&, const TweenValue&)> set, TweenValue end, unsigned mask,
                    float duration) {
  if (target == nullptr) return {};
  TweenState s;
  s.kind = TweenKind::Custom;
  // Recording the object too lets KillTweensOf(SceneObject*) and the scene-change rule cover
  // component tweens.
  s.object = target->Object().Id();
  s.component = target->Id();
  s.get = std::move(get);
  s.set = std::move(set);
  s.end = end;
  // Drops mask bits beyond the channels in use: with one channel, 0xF becomes 0x1.
  s.mask = static_cast<uint8_t>(mask & ((1u << channels) - 1u));
  s.duration = ToMicros(duration);
  return Make(std::move(s));
}

int Tween::Kill(const TweenId& id) {
  TweenModule* m = TweenModule::Current();
  return m ? m->KillWhere([&](const TweenState& s) { return s.id == id; }) : 0;
}
int Tween::KillTweensOf(const SceneObject* target) {
  TweenModule* m = TweenModule::Current();
  if (m == nullptr || target == nullptr) return 0;
  const SlotId id = target->Id();
  return m->KillWhere([&](const TweenState& s) { return s.object == id; });
}
// Matches only tweens made on this component. Transform tweens leave the component id null and are
// reached through their object.
int Tween::KillTweensOf(const Component* target) {
  TweenModule* m = TweenModule::Current();
  if (m == nullptr || target == nullptr) return 0;
  const SlotId id = target->Id();
  return m->KillWhere([&](const TweenState& s) { return s.component == id; });
}
bool Tween::IsTweening(const TweenId& id) {
  TweenModule* m = TweenModule::Current();
  if (m == nullptr) return false;
  // Tweens still waiting out their delay count, while those marked done but not yet compacted do
  // not.
  for (uint32_t slot : m->order_) {
    const TweenState& s = *m->slots_[slot];
    if (!s.done && s.id == id) return true;
  }
  return false;
}

// ---- the module ----------------------------------------------------------------------------

TweenModule::TweenModule(Engine& engine) : engine_(engine) {
  engine_.AddModule(this, kModuleOrder);
  engine_.SetService<TweenModule>(this);
}

TweenModule::~TweenModule() {
  engine_.RemoveModule(this);
  // Cleared only if it is still this module, so one installed since then stays registered.
  if (engine_.GetService<TweenModule>() == this) engine_.SetService<TweenModule>(nullptr);
}

TweenModule* TweenModule::Current() {
  Engine* engine = Engine::CurrentOrNull();
  TweenModule* m = engine ? engine->GetService<TweenModule>() : nullptr;
  if (m == nullptr) Log::Error("no tween module is installed in this engine; the tween is ignored");
  return m;
}

size_t TweenModule::ActiveCount() const {
  size_t n = 0;
  // A killed tween stays in order_ until Compact, so it has to be left out here.
  for (uint32_t slot : order_) n += slots_[slot]->done ? 0 : 1;
  return n;
}

Tween TweenModule::Create(TweenState&& state) {
  uint32_t slot;
  if (!freeSlots_.empty()) {
    slot = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    slot = static_cast<uint32_t>(slots_.size());
    // Each state is its own heap allocation, so growing slots_ moves only the pointers and
    // references to states stay valid during a pass.
    slots_.push_back(std::make_unique<TweenState>());
  }
  TweenState& s = *slots_[slot];
  // Saved because the move overwrites it with the new state's default of 1, which could match a
  // handle from an earlier use of the slot.
  const uint32_t generation = s.generation;
  s = std::move(state);
  s.generation = generation;
  s.live = true;
  // The order of creation is the order of updates, so of two tweens on the same channel the newer
  // one writes last.
  order_.push_back(slot);
  return Tween(this, slot, generation);
}

TweenState* TweenModule::Find(uint32_t slot, uint32_t generation) const {
  if (slot >= slots_.size()) return nullptr;
  TweenState* s = slots_[slot].get();
  return s->live && s->generation == generation ? s : nullptr;
}

// Only marks the tweens and leaves order_ alone, so a callback can kill tweens while OnTweens is
// walking the list. Returns how many were newly marked.
template <class Pred>
int TweenModule::KillWhere(Pred pred) {
  int killed = 0;
  for (uint32_t slot : order_) {
    TweenState& s = *slots_[slot];
    if (!s.done && pred(s)) {
      s.done = true;
      ++killed;
    }
  }
  return killed;
}

// Runs once, on the first pass after the delay, so the start value is what the target holds then
// and not what it held at creation.
void TweenModule::Start(TweenState& s) {
  s.started = true;
  TweenValue current = Read(s);
  if (s.hasFrom) {
    for (int i = 0; i < 4; ++i) {
      // Only the written channels take the From value; the rest keep what was just read.
      if (s.mask & (1u << i)) current.v[i] = s.from.v[i];
    }
  }
  s.start = current;
  // Channels a tween does not write keep following the live value (see Apply); only the
  // written ones need an end.
  for (int i = 0; i < 4; ++i) {
    if (!(s.mask & (1u << i))) continue;
    if (s.relative) {
      // From 3 with an end of 2, the tween goes to 5. This branch comes first, so a relative
      // rotation turns by the full amount given, even beyond a half turn.
      s.end.v[i] += s.start.v[i];
    } else if (s.kind == TweenKind::LocalRotation && s.rotate == RotateMode::Shortest && !s.shake) {
      // From 350 to 10 degrees the difference is +20, so the end becomes 370 and the turn goes
      // forward 20 instead of back 340.
      s.end.v[i] = s.start.v[i] + math::DeltaAngle(s.start.v[i], s.end.v[i]);
    }
  }
  if (s.shake) s.shakePoints = MakeShakePoints(s);
}

void TweenModule::Apply(TweenState& s, float progress) {
  // Reads the live value unless all four channels are about to be overwritten, so MoveX does not
  // undo a change to y made since the last frame.
  TweenValue value = s.mask == 0xF ? TweenValue{} : Read(s);
  if (s.shake) {
    // The last step uses a zero offset, which leaves the target at its start value.
    const Vector3 offset = progress >= 1.0f ? Vector3{} : ShakeOffset(s, Evaluate(s.ease, progress));
    const float o[3] = {offset.x, offset.y, offset.z};
    for (int i = 0; i < 3; ++i) value.v[i] = s.start.v[i] + o[i];
  } else {
    const float e = Evaluate(s.ease, progress);
    for (int i = 0; i < 4; ++i) {
      if (!(s.mask & (1u << i))) continue;
      // The last step takes the end value itself, free of interpolation rounding.
      value.v[i] = progress >= 1.0f ? s.end.v[i] : s.start.v[i] + (s.end.v[i] - s.start.v[i]) * e;
    }
  }
  // Rounds only the output. The next step again works from the unrounded start and end, so no
  // error builds up.
  if (s.snapping) {
    for (float& f : value.v) f = std::round(f);
  }
  Write(s, value);
}

void TweenModule::OnTweens() {
  const int64_t gameDelta = ToMicros(engine_.DeltaTime());
  const int64_t realDelta = ToMicros(engine_.UnscaledDeltaTime());
  // Tweens created during this pass (by callbacks and setters) start with the next one.
  const size_t count = order_.size();
  for (size_t i = 0; i < count; ++i) {
    // Looked up by index on each turn because a callback may append to order_ and reallocate it.
    TweenState& s = *slots_[order_[i]];
    if (s.done) continue;
    // A tween whose target is gone ends without its completion callback.
    if (!TargetAlive(s)) {
      s.done = true;
      continue;
    }
    s.elapsed += s.clock == TweenClock::Game ? gameDelta : realDelta;
    if (s.elapsed < s.delay) continue;
    if (!s.started) Start(s);
    // Start can run a custom getter, which may have killed this tween or destroyed its target, so
    // both are checked again before writing.
    if (s.done || !TargetAlive(s)) continue;
    // Time beyond the delay is not lost: with a delay of 500000 and 516000 elapsed, the first step
    // is already 16000 in.
    const int64_t run = s.elapsed - s.delay;
    // A zero duration completes in one step: the end value is written and the callback runs in the
    // same pass.
    const float progress =
        s.duration <= 0 || run >= s.duration ? 1.0f : static_cast<float>(static_cast<double>(run) / s.duration);
    Apply(s, progress);
    // The setter inside Apply may kill the tween, and a killed tween does not complete.
    if (progress < 1.0f || s.done) continue;
    // Marked before the callback, so inside it the handle is inactive and the id is free for a
    // follow-up tween.
    s.done = true;
    std::function<void()> callback = std::move(s.onComplete);
    const SlotId owner = s.callbackOwner;
    // `s` may move below: callbacks can start tweens.
    if (callback && TargetAlive(s) && (owner.IsNull() || ResolveComponent(owner) != nullptr)) callback();
  }
  // Left until after the loop, because it rewrites the list being walked and frees slots for
  // reuse.
  Compact();
}

void TweenModule::OnSceneUnloading() {
  // Tweens go with their scene; those on objects that survive the switch run on.
  KillWhere([](const TweenState& s) {
    SceneObject* o = ResolveObject(s.object);
    // Asks the root, so a child object stays or goes with the top of its hierarchy. An object that
    // no longer resolves counts as gone.
    return o == nullptr || !o->Root()->KeepsOnSceneChange();
  });
  Compact();
}

// Packs the surviving slots to the front without changing their order: 4, 7, 2 with 7 done becomes
// 4, 2, and slot 7 goes to the free list.
void TweenModule::Compact() {
  size_t kept = 0;
  for (uint32_t slot : order_) {
    TweenState& s = *slots_[slot];
    if (s.done) {
      // Skips 0 when the counter wraps.
      const uint32_t generation = s.generation + 1 == 0 ? 1 : s.generation + 1;
      // The reset also releases the stored functions and whatever they captured.
      s = TweenState{};
      s.generation = generation;
      freeSlots_.push_back(slot);
    } else {
      order_[kept++] = slot;
    }
  }
  order_.resize(kept);
}

}  // namespace eng
