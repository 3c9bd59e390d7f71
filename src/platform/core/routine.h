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

#include <coroutine>
#include <cstdint>
#include <functional>

namespace eng {

struct NextFrame {};
struct NextPhysicsStep {};
struct EndOfFrame {};
struct WaitSeconds { float seconds = 0; };
struct WaitRealSeconds { float seconds = 0; };
struct WaitUntil { std::function<bool()> condition; };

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
  std::function<bool()> condition;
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
    r.condition = std::move(w.condition);
    return {this, std::move(r)};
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
