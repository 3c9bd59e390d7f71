#include "platform/core/component.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace eng {

Transform& Component::GetTransform() const { return object_->GetTransform(); }

void Component::SetEnabled(bool enabled) {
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
  if (m->call(component, arg) == CallResult::WrongArgument) {
    Log::Error("call \"" + method.Text() + "\" on \"" + component.Object().GetName() + "\": wrong argument type " +
               ArgTypeName(arg) + " (expects " + m->parameterType + ")");
  }
  return true;
}

}  // namespace eng
