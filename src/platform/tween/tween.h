#pragma once
// Tweens: values that move from where they stand to an end value over time, on an ease.
//
//   eng::Tween::LocalMoveY(lava, 28 * n - 13, 2.0f).SetEase(eng::Ease::OutSine).SetId(5000);
//   eng::Tween::Scale(box, eng::Vector3(1, 1, 1), 0.25f).SetId(tweenShowID)
//       .OnComplete(this, &ShowGeneralMessage::CompleteHideMessage);
//   eng::Tween::Kill(tweenHideID);
//
// Rules (the engine's tween contract):
// - Every tween has a target (an object or a component) checked at every update: a destroyed
//   target drops the tween and its completion callback. Tweens on inactive objects run on.
// - The start value is read when the tween starts, after its delay (unless From() gives one).
// - Tweens update once per frame, after the delayed calls, in creation order: on one property
//   the one created later wins. A tween created during the tween pass starts with the next one.
// - Game time by default (stands still while the time scale is 0); SetRealTime() for the HUD.
// - Kill(id) stops every tween with that id without completing it; ids are ints or strings,
//   and 5 and "5" are different ids.
//
// The TweenModule that runs them is installed once per engine (the app, or a test fixture):
//   eng::Engine engine;  eng::TweenModule tweens(engine);

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/core/module.h"
#include "platform/tween/ease.h"

namespace eng {

class TweenModule;
namespace detail {
struct TweenState;
}  // namespace detail

// An int or a string, kept distinct.
class TweenId {
 public:
  TweenId() = default;
  TweenId(int id) : value_(id) {}                       // NOLINT: ids convert
  TweenId(std::string id) : value_(std::move(id)) {}    // NOLINT
  TweenId(const char* id) : value_(std::string(id)) {}  // NOLINT
  bool IsSet() const { return !std::holds_alternative<std::monostate>(value_); }
  friend bool operator==(const TweenId&, const TweenId&) = default;
  std::string ToString() const;

 private:
  std::variant<std::monostate, int, std::string> value_;
};

enum class TweenClock { Game, Real };

// Local rotation tweens: the shortest way to the end angles, or through the full difference
// (a turn to 360 from 0 is a whole turn).
enum class RotateMode { Shortest, FullTurns };

// Up to four channels of a tweened value (x, y, z or r, g, b, a).
struct TweenValue {
  float v[4] = {0, 0, 0, 0};
};

// A handle to one tween, and the factories that start them. Every setter is a no-op on a
// tween that has finished or was killed.
class Tween {
 public:
  Tween() = default;

  Tween& SetEase(Ease ease);
  Tween& SetDelay(float seconds);
  Tween& SetId(TweenId id);
  Tween& SetClock(TweenClock clock);
  Tween& SetRealTime(bool real = true) { return SetClock(real ? TweenClock::Real : TweenClock::Game); }
  // The end value is an offset from the start value.
  Tween& SetRelative(bool relative = true);
  // Values are rounded to whole numbers as they are written.
  Tween& SetSnapping(bool snapping = true);
  // Starts from this value instead of the current one (set when the tween starts).
  Tween& From(float value);
  Tween& From(Vector2 value);
  Tween& From(Vector3 value);
  Tween& From(Color value);
  // Runs once when the tween reaches its end, unless its target is gone by then.
  Tween& OnComplete(std::function<void()> callback);
  // The same, also dropped when `owner` is gone: for callbacks that act on their owner.
  Tween& OnComplete(const Component* owner, std::function<void()> callback);
  template <class T>
  Tween& OnComplete(T* owner, void (T::*method)()) {
    Ref<T> ref(owner);
    return OnComplete(owner, [ref, method] {
      if (T* t = ref.Get()) (t->*method)();
    });
  }

  bool IsActive() const;
  // Stops this tween without completing it.
  void Kill();
  TweenId Id() const;

  // ---- transforms (the target is the object) ----
  static Tween Move(SceneObject* target, Vector3 end, float duration);  // world position
  static Tween MoveX(SceneObject* target, float end, float duration);
  static Tween MoveY(SceneObject* target, float end, float duration);
  static Tween MoveZ(SceneObject* target, float end, float duration);
  static Tween LocalMove(SceneObject* target, Vector3 end, float duration);
  static Tween LocalMoveX(SceneObject* target, float end, float duration);
  static Tween LocalMoveY(SceneObject* target, float end, float duration);
  static Tween LocalMoveZ(SceneObject* target, float end, float duration);
  static Tween Scale(SceneObject* target, Vector3 end, float duration);  // local scale
  static Tween Scale(SceneObject* target, float uniform, float duration);
  static Tween ScaleX(SceneObject* target, float end, float duration);
  static Tween ScaleY(SceneObject* target, float end, float duration);
  static Tween ScaleZ(SceneObject* target, float end, float duration);
  // Local Euler angles in degrees.
  static Tween Rotate(SceneObject* target, Vector3 endDegrees, float duration,
                      RotateMode mode = RotateMode::Shortest);

  // Shakes around the value at the start and back to it: `vibrato` shakes per second, each in
  // a direction turned by 180 degrees plus up to `randomness` degrees from the last one, with
  // the strength falling to 0 when fading out. A float strength shakes position and scale in
  // x and y and rotation about z. Linear unless SetEase says otherwise.
  static Tween ShakePosition(SceneObject* target, float duration, float strength, int vibrato = 10,
                             float randomness = 90, bool snapping = false, bool fadeOut = true);
  static Tween ShakePosition(SceneObject* target, float duration, Vector3 strength, int vibrato = 10,
                             float randomness = 90, bool snapping = false, bool fadeOut = true);
  static Tween ShakeRotation(SceneObject* target, float duration, float strength, int vibrato = 10,
                             float randomness = 90, bool fadeOut = true);
  static Tween ShakeRotation(SceneObject* target, float duration, Vector3 strength, int vibrato = 10,
                             float randomness = 90, bool fadeOut = true);
  static Tween ShakeScale(SceneObject* target, float duration, float strength, int vibrato = 10,
                          float randomness = 90, bool fadeOut = true);
  static Tween ShakeScale(SceneObject* target, float duration, Vector3 strength, int vibrato = 10,
                          float randomness = 90, bool fadeOut = true);

  // ---- any value of a component, through a getter and a setter given the live target ----
  template <class T>
  static Tween Float(T* target, std::function<float(T&)> get, std::function<void(T&, float)> set, float end,
                     float duration) {
    return Custom(
        target, 1, [get](Component& c) { return Pack(get(static_cast<T&>(c))); },
        [set](Component& c, const TweenValue& v) { set(static_cast<T&>(c), v.v[0]); }, Pack(end), 0x1, duration);
  }
  template <class T>
  static Tween Vector(T* target, std::function<Vector3(T&)> get, std::function<void(T&, Vector3)> set, Vector3 end,
                      float duration) {
    return Custom(
        target, 3, [get](Component& c) { return Pack(get(static_cast<T&>(c))); },
        [set](Component& c, const TweenValue& v) { set(static_cast<T&>(c), Vector3(v.v[0], v.v[1], v.v[2])); },
        Pack(end), 0x7, duration);
  }
  template <class T>
  static Tween Colour(T* target, std::function<Color(T&)> get, std::function<void(T&, Color)> set, Color end,
                      float duration) {
    return Custom(
        target, 4, [get](Component& c) { return Pack(get(static_cast<T&>(c))); },
        [set](Component& c, const TweenValue& v) { set(static_cast<T&>(c), UnpackColor(v)); }, Pack(end), 0xF,
        duration);
  }
  // The alpha channel only of a colour property.
  template <class T>
  static Tween Alpha(T* target, std::function<Color(T&)> get, std::function<void(T&, Color)> set, float endAlpha,
                     float duration) {
    TweenValue end;
    end.v[3] = endAlpha;
    return Custom(
        target, 4, [get](Component& c) { return Pack(get(static_cast<T&>(c))); },
        [set](Component& c, const TweenValue& v) { set(static_cast<T&>(c), UnpackColor(v)); }, end, 0x8,
        duration);
  }
  // A value from `from` to `to` handed to a setter method of the target ("UpdateVignette").
  template <class T>
  static Tween Value(T* target, float from, float to, float duration, void (T::*setter)(float)) {
    Tween t = Custom(
        target, 1, [from](Component&) { return Pack(from); },
        [setter](Component& c, const TweenValue& v) { (static_cast<T&>(c).*setter)(v.v[0]); }, Pack(to), 0x1,
        duration);
    return t.From(from);
  }

  // The common form under the templates: `mask` says which channels are written.
  static Tween Custom(const Component* target, int channels, std::function<TweenValue(Component&)> get,
                      std::function<void(Component&, const TweenValue&)> set, TweenValue end, unsigned mask,
                      float duration);

  // ---- stopping ----
  // Every tween with this id, without completion; returns how many.
  static int Kill(const TweenId& id);
  // Every tween whose target is this object (or one of its components).
  static int KillTweensOf(const SceneObject* target);
  static int KillTweensOf(const Component* target);
  static bool IsTweening(const TweenId& id);

  static TweenValue Pack(float f) { TweenValue v; v.v[0] = f; return v; }
  static TweenValue Pack(Vector2 p) { TweenValue v; v.v[0] = p.x; v.v[1] = p.y; return v; }
  static TweenValue Pack(Vector3 p) { TweenValue v; v.v[0] = p.x; v.v[1] = p.y; v.v[2] = p.z; return v; }
  static TweenValue Pack(Color c) { TweenValue v; v.v[0] = c.r; v.v[1] = c.g; v.v[2] = c.b; v.v[3] = c.a; return v; }
  static Color UnpackColor(const TweenValue& v) { return {v.v[0], v.v[1], v.v[2], v.v[3]}; }

 private:
  friend class TweenModule;
  Tween(TweenModule* module, uint32_t slot, uint32_t generation)
      : module_(module), slot_(slot), generation_(generation) {}
  detail::TweenState* Get() const;
  static Tween Make(detail::TweenState&& state);

  TweenModule* module_ = nullptr;
  uint32_t slot_ = 0;
  uint32_t generation_ = 0;
};

// The engine module that runs the tweens (OnTweens) and drops them with their scene.
class TweenModule final : public EngineModule {
 public:
  static constexpr int kModuleOrder = 500;

  explicit TweenModule(Engine& engine);
  ~TweenModule() override;
  TweenModule(const TweenModule&) = delete;
  TweenModule& operator=(const TweenModule&) = delete;

  // The current engine's module; null (with a log line) when none is installed.
  static TweenModule* Current();

  void OnTweens() override;
  void OnSceneUnloading() override;

  // Tweens that have neither finished nor been killed.
  size_t ActiveCount() const;

 private:
  friend class Tween;
  Tween Create(detail::TweenState&& state);
  detail::TweenState* Find(uint32_t slot, uint32_t generation) const;
  template <class Pred>
  int KillWhere(Pred pred);
  void Start(detail::TweenState& s);
  void Apply(detail::TweenState& s, float progress);
  void Compact();

  Engine& engine_;
  std::vector<std::unique_ptr<detail::TweenState>> slots_;
  std::vector<uint32_t> freeSlots_;
  std::vector<uint32_t> order_;  // live slots in creation order
};

}  // namespace eng
