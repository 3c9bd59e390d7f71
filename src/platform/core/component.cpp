/*
 * Supplies the memory of components and the calls they make on their surroundings. Small
 * components come from free lists that are refilled by cutting up large chunks, and a deleted one
 * goes back to the list of its size. Most other methods forward to the owning object or its engine
 * through object_, so they need an attached component. Starting a routine by name goes through
 * CallMethod to the class table's thunk, which calls back into StartRoutine with the Routine it
 * received.
 */
#include "platform/core/component.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace eng {
namespace {

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer catches use after free only when blocks really return to the heap, so pooling
// is off under it.
#define FK_POOLS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FK_POOLS 0
#endif
#endif
#ifndef FK_POOLS
#define FK_POOLS 1
#endif

// Free lists of blocks by size class (16-byte steps up to 512 bytes), carved from 64 KiB
// chunks that live as long as the process. Game logic runs on one thread.
constexpr size_t kGranule = 16;
constexpr size_t kMaxPooled = 512;
constexpr size_t kChunk = 64 * 1024;

// A free block stores the link in its own memory, which the smallest block of 16 bytes has room
// for.
struct FreeBlock {
  FreeBlock* next;
};

struct Pools {
  // 512 / 16 + 1 gives 33 lists; list 0 stays empty because an object's size is at least 1.
  FreeBlock* free[kMaxPooled / kGranule + 1] = {};
  char* chunk = nullptr;
  size_t left = 0;
};

Pools& ThePools() {
  static Pools pools;
  return pools;
}

// Rounds up: sizes 1 to 16 give class 1, 17 gives 2 and 512 gives 32.
size_t SizeClass(size_t size) { return (size + kGranule - 1) / kGranule; }

}  // namespace

void* Component::operator new(size_t size) {
  if (!FK_POOLS || size > kMaxPooled) return ::operator new(size);
  Pools& p = ThePools();
  const size_t cls = SizeClass(size);
  if (FreeBlock* b = p.free[cls]) {
    p.free[cls] = b->next;
    return b;
  }
  const size_t bytes = cls * kGranule;
  // A remainder too small for this block is abandoned: with 32 bytes left, a 48-byte request
  // starts a new chunk. The next smaller request is cut from the new chunk too.
  if (p.left < bytes) {
    p.chunk = static_cast<char*>(::operator new(kChunk));
    p.left = kChunk;
  }
  void* block = p.chunk;
  p.chunk += bytes;
  p.left -= bytes;
  return block;
}

// The size picks the list, so it must be the one given to operator new. The virtual destructor
// ensures that when a component is deleted through a base pointer.
void Component::operator delete(void* ptr, size_t size) {
  if (ptr == nullptr) return;
  if (!FK_POOLS || size > kMaxPooled) {
    ::operator delete(ptr);
    return;
  }
  Pools& p = ThePools();
  const size_t cls = SizeClass(size);
  auto* b = static_cast<FreeBlock*>(ptr);
  b->next = p.free[cls];
  // The block goes to the front, so the next component of this size class reuses it first.
  p.free[cls] = b;
}

Transform& Component::GetTransform() const { return object_->GetTransform(); }

void Component::SetEnabled(bool enabled) {
  // The engine hears only of real changes, and a destroyed component can no longer be switched.
  if (enabled_ == enabled || destroyed_) return;
  enabled_ = enabled;
  object_->GetEngine().ComponentEnabledChanged(*this);
}

bool Component::IsActiveAndEnabled() const { return live_ && !destroyed_; }

bool Component::CompareTag(std::string_view tag) const { return object_->CompareTag(tag); }

void Component::SendMessage(Name method, Arg arg, SendOptions options) const {
  object_->SendMessage(method, arg, options);
}
void Component::BroadcastMessage(Name method, Arg arg, SendOptions options) const {
  object_->BroadcastMessage(method, arg, options);
}
void Component::SendMessageUpwards(Name method, Arg arg, SendOptions options) const {
  object_->SendMessageUpwards(method, arg, options);
}

void Component::Invoke(Name method, float seconds) { object_->GetEngine().Invoke(*this, method, seconds); }
void Component::InvokeRepeating(Name method, float seconds, float repeatRate) {
  object_->GetEngine().Invoke(*this, method, seconds, repeatRate);
}
void Component::CancelInvoke(Name method) { object_->GetEngine().CancelInvoke(*this, method); }
void Component::CancelInvoke() { object_->GetEngine().CancelInvoke(*this, std::nullopt); }
bool Component::IsInvoking(Name method) const { return object_->GetEngine().IsInvoking(*this, method); }

RoutineHandle Component::StartRoutine(Routine routine) {
  return object_->GetEngine().StartRoutine(*this, std::move(routine));
}

RoutineHandle Component::StartRoutine(Name method, Arg arg) {
  const MethodInfo* m = GetClass().FindMethod(method);
  if (m == nullptr) {
    Log::Error("\"" + GetClass().name + "\" has no routine \"" + method.Text() + "\"");
    return {};
  }
  // A routine method starts itself when called: the routine it started is the last one.
  Engine& engine = object_->GetEngine();
  // The thunk drops the handle of the routine it starts, so it is recovered by comparing the
  // engine's last one before and after. A wrong argument or a method that starts nothing leaves
  // both equal, and the caller gets an empty handle.
  const RoutineHandle before = engine.LastStartedRoutine();
  CallMethod(*this, method, arg);
  const RoutineHandle after = engine.LastStartedRoutine();
  return after == before ? RoutineHandle{} : after;
}

void Component::StopRoutine(RoutineHandle routine) { object_->GetEngine().StopRoutine(routine); }
void Component::StopAllRoutines() { object_->GetEngine().StopRoutinesOf(*this); }

bool CallMethod(Component& component, Name method, const Arg& arg) {
  const MethodInfo* m = component.GetClass().FindMethod(method);
  if (m == nullptr) return false;
  if (m->Call(component, arg) == CallResult::WrongArgument) {
    Log::Error("call \"" + method.Text() + "\" on \"" + component.Object().GetName() + "\": wrong argument type " +
               ArgTypeName(arg) + " (expects " + m->parameterType + ")");
  }
  // A wrong argument type still returns true, because the result tells whether the method exists
  // and not whether it ran.
  return true;
}

}  // namespace eng
