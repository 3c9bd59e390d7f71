#pragma once
// Routines: resumable sequences on C++20 coroutines, owned by a component.
//
//   eng::Routine Blink() {               // parameters are taken by value
//     for (int i = 0; i < 3; ++i) {
//       sprite->SetVisible(false);
//       co_await eng::WaitSeconds{0.1f};
//       sprite->SetVisible(true);
//       co_await eng::NextFrame{};
//     }
//   }
//   StartRoutine(Blink());
//
// Wait kinds and where they resume (see Engine::RunFrame):
//   NextFrame        the next frame's routine point (after the frame calls)
//   NextPhysicsStep  after the contact callbacks of the next physics step that runs
//   EndOfFrame       after drawing, this frame
//   WaitSeconds      the first frame routine point, from the next frame on, whose game time
//                    has reached the deadline (scaled time: stands still while paused)
//   WaitRealSeconds  the same on unscaled time
//   WaitUntil        the first frame routine point, from the next frame on, where it holds
//   a RoutineHandle or a Routine: when that routine ends (a Routine is started first)
//
// A wait started inside a physics step (a physics-step call, a contact callback, a routine
// resumed there) counts from that step: NextPhysicsStep resumes in the step after it, and
// WaitSeconds counts from the step's game time.

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>

namespace eng {

struct NextFrame {};
struct NextPhysicsStep {};
struct EndOfFrame {};
struct WaitSeconds { float seconds = 0; };
struct WaitRealSeconds { float seconds = 0; };

// A condition for WaitUntil: a callable returning bool that owns nothing, so that a byte copy
// is a copy and a missed or doubled destruction frees nothing. g++ 12 places and destroys
// temporaries inside a co_await wrongly when they own memory (a lambda capturing a string or a
// shared pointer by value is freed twice), so WaitUntil refuses them at compile time. Capture
// `this`, plain values and references to the routine's own locals, which live as long as the
// wait:
//
//   HttpRequest request = http->PostForm(url, form);
//   co_await eng::WaitUntil{[&request] { return request.IsDone(); }};
template <class F>
concept RoutineCondition = std::is_invocable_r_v<bool, const F&> && std::is_trivially_copyable_v<F> &&
                           std::is_trivially_destructible_v<F> && sizeof(F) <= 4 * sizeof(void*) &&
                           alignof(F) <= alignof(void*);

class WaitUntil {
 public:
  WaitUntil() = default;  // holds at once
  template <RoutineCondition F>
  WaitUntil(F condition) noexcept {  // NOLINT(google-explicit-constructor): written as WaitUntil{lambda}
    ::new (static_cast<void*>(storage_)) F(condition);
    test_ = [](const unsigned char* bytes) { return static_cast<bool>((*std::launder(reinterpret_cast<const F*>(bytes)))()); };
  }
  bool operator()() const { return test_ == nullptr || test_(storage_); }

 private:
  alignas(void*) unsigned char storage_[4 * sizeof(void*)] = {};
  bool (*test_)(const unsigned char*) = nullptr;
};
static_assert(std::is_trivially_copyable_v<WaitUntil> && std::is_trivially_destructible_v<WaitUntil>);

class RoutineHandle {
 public:
  RoutineHandle() = default;
  RoutineHandle(uint32_t index, uint32_t generation) : index_(index), generation_(generation) {}
  uint32_t Index() const { return index_; }
  uint32_t Generation() const { return generation_; }
  bool IsNull() const { return generation_ == 0; }
  // True while the routine has neither ended nor been stopped.
  bool IsRunning() const;
  friend bool operator==(const RoutineHandle&, const RoutineHandle&) = default;

 private:
  uint32_t index_ = 0;
  uint32_t generation_ = 0;
};

class Routine;

namespace detail {

enum class WaitKind { None, Frame, PhysicsStep, EndOfFrame, GameTime, RealTime, Condition, Routine };

struct WaitRequest {
  WaitRequest() = default;
  explicit WaitRequest(WaitKind k, double s = 0) : kind(k), seconds(s) {}
  WaitKind kind = WaitKind::None;
  double seconds = 0;
  WaitUntil condition;
  RoutineHandle other;
  std::coroutine_handle<> child;  // a Routine to start and wait for
};

// Registers the wait of the running routine; returns false when it needs no suspension.
bool SuspendRunningRoutine(uint32_t routineIndex, WaitRequest request);

struct RoutinePromise;

struct WaitAwaiter {
  RoutinePromise* promise;
  WaitRequest request;
  bool await_ready() const noexcept { return false; }
  bool await_suspend(std::coroutine_handle<>) noexcept;
  void await_resume() const noexcept {}
};

struct RoutinePromise {
  uint32_t index = 0;  // the scheduler slot, set when the routine starts
  Routine get_return_object();
  std::suspend_always initial_suspend() noexcept { return {}; }
  std::suspend_always final_suspend() noexcept { return {}; }
  void return_void() noexcept {}
  void unhandled_exception() noexcept;

  WaitAwaiter await_transform(NextFrame) { return {this, WaitRequest(WaitKind::Frame)}; }
  WaitAwaiter await_transform(NextPhysicsStep) { return {this, WaitRequest(WaitKind::PhysicsStep)}; }
  WaitAwaiter await_transform(EndOfFrame) { return {this, WaitRequest(WaitKind::EndOfFrame)}; }
  WaitAwaiter await_transform(WaitSeconds w) { return {this, WaitRequest(WaitKind::GameTime, w.seconds)}; }
  WaitAwaiter await_transform(WaitRealSeconds w) { return {this, WaitRequest(WaitKind::RealTime, w.seconds)}; }
  WaitAwaiter await_transform(WaitUntil w) {
    WaitRequest r(WaitKind::Condition);
    r.condition = w;
    return {this, r};
  }
  WaitAwaiter await_transform(RoutineHandle other) {
    WaitRequest r(WaitKind::Routine);
    r.other = other;
    return {this, std::move(r)};
  }
  WaitAwaiter await_transform(Routine&& child);
};

}  // namespace detail

// The return type of a routine function. Move-only; hand it to Component::StartRoutine.
class Routine {
 public:
  using promise_type = detail::RoutinePromise;
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      handle_ = o.handle_;
      o.handle_ = {};
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  bool Valid() const { return static_cast<bool>(handle_); }
  Handle Release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

inline Routine detail::RoutinePromise::get_return_object() {
  return Routine(Routine::Handle::from_promise(*this));
}

inline detail::WaitAwaiter detail::RoutinePromise::await_transform(Routine&& child) {
  WaitRequest r(WaitKind::Routine);
  r.child = child.Release();
  return {this, std::move(r)};
}

inline bool detail::WaitAwaiter::await_suspend(std::coroutine_handle<>) noexcept {
  return SuspendRunningRoutine(promise->index, std::move(request));
}

}  // namespace eng
