#pragma once
// The base of every scene component, and the builder of its class table.
//
// A component class declares FK_COMPONENT(ClassName) in its body and a Describe function
// that lists the fields scene data may set and the methods callable by name:
//
//   void Describe(eng::ClassBuilder<Lamp>& c) {
//     c.Field("radius", &Lamp::radius).Method("TurnOn", &Lamp::TurnOn);
//   }
//
// and the module registers it once with eng::RegisterComponent<Lamp>().

#include <cstring>
#include <string>
#include <vector>

#include "platform/core/arg.h"
#include "platform/core/class_info.h"
#include "platform/core/field_types.h"
#include "platform/core/handle.h"
#include "platform/core/name.h"
#include "platform/core/routine.h"

namespace eng {

class SceneObject;
class Transform;
class Collider;
struct Collision;

enum class SendOptions { DontRequireReceiver, RequireReceiver };

class Component {
 public:
  Component() = default;
  virtual ~Component() = default;
  Component& operator=(const Component&) = delete;

  // Components come from per-size pools so that a pass over them touches memory in order.
  static void* operator new(size_t size);
  static void operator delete(void* p, size_t size);

  virtual const ClassInfo& GetClass() const = 0;
  // A copy of this component's field values (for template copies), not yet attached.
  virtual Component* CloneComponent() const = 0;

  // Lifecycle, in this order: created (once), enabled (each activation), start (once,
  // before the first frame or physics step), frame / physics step / late frame, disabled,
  // destroyed.
  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnStart() {}
  virtual void OnFrame() {}
  virtual void OnPhysicsStep() {}
  virtual void OnLateFrame() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  // Contacts, dispatched after each physics step (see platform/physics).
  virtual void OnTriggerEnter(Collider& other) {}
  virtual void OnTriggerStay(Collider& other) {}
  virtual void OnTriggerExit(Collider& other) {}
  virtual void OnCollisionEnter(const Collision& collision) {}
  virtual void OnCollisionStay(const Collision& collision) {}
  virtual void OnCollisionExit(const Collision& collision) {}

  SceneObject& Object() const { return *object_; }
  Transform& GetTransform() const;
  SlotId Id() const { return id_; }
  bool IsDestroyed() const { return destroyed_; }

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const;

  // Conveniences that act on this component's object.
  template <class T> T* GetComponent() const;
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
  bool CompareTag(std::string_view tag) const;
  void SendMessage(Name method, Arg arg = {}, SendOptions options = SendOptions::DontRequireReceiver) const;
  void BroadcastMessage(Name method, Arg arg = {}, SendOptions options = SendOptions::DontRequireReceiver) const;
  void SendMessageUpwards(Name method, Arg arg = {}, SendOptions options = SendOptions::DontRequireReceiver) const;

  // Delayed calls of this component's own methods by name, on game time.
  void Invoke(Name method, float seconds);
  void InvokeRepeating(Name method, float seconds, float repeatRate);
  void CancelInvoke(Name method);
  void CancelInvoke();  // every delayed call of this component
  bool IsInvoking(Name method) const;

  // Routines owned by this component: they run until they finish, are stopped, or the
  // object is deactivated or destroyed. Disabling the component does not stop them.
  RoutineHandle StartRoutine(Routine routine);
  // Starts a method registered with a Routine return type.
  RoutineHandle StartRoutine(Name method, Arg arg = {});
  void StopRoutine(RoutineHandle routine);
  void StopAllRoutines();

 protected:
  Component(const Component& other) : enabled_(other.enabled_) {}

 private:
  friend class Engine;
  friend class SceneObject;
  SceneObject* object_ = nullptr;
  const ClassInfo* class_ = nullptr;  // GetClass(), cached for the engine's hot paths
  SlotId id_;
  bool enabled_ = true;
  bool created_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool destroyed_ = false;
  bool live_ = false;    // enabled and active: enabled ran, disabled has not
  unsigned listed_ = 0;  // hook lists this component sits in
};

// Runs the named method of one component with an argument; logs and skips a wrong type.
// Returns false when the class has no such method.
bool CallMethod(Component& component, Name method, const Arg& arg);

// ---- class tables -----------------------------------------------------------------

namespace detail {
template <class P>
struct ParamType;
template <class C, class R>
struct ParamType<R (C::*)()> { using type = void; using result = R; };
template <class C, class R, class A>
struct ParamType<R (C::*)(A)> { using type = std::decay_t<A>; using result = R; };

template <class T, class B>
constexpr bool Overrides(B) { return !std::is_same_v<B, void (Component::*)()>; }

// Field types that read back as an Arg (FieldInfo::get).
template <class F>
constexpr bool kArgField = std::is_same_v<F, int> || std::is_same_v<F, float> || std::is_same_v<F, bool> ||
                           std::is_same_v<F, std::string> || std::is_same_v<F, Vector2> ||
                           std::is_same_v<F, Vector3> || std::is_same_v<F, ObjectRef> ||
                           std::is_base_of_v<ComponentRefBase, F>;
template <class F>
struct ArgList : std::false_type {};
template <class E>
struct ArgList<std::vector<E>> : std::bool_constant<kArgField<E>> {};

template <class F>
Arg ToArg(const F& value) {
  if constexpr (std::is_base_of_v<ComponentRefBase, F>) {
    return Arg(static_cast<const ComponentRefBase&>(value));
  } else {
    return Arg(value);
  }
}
// Whether a reference field is set: a handle that names something, a binding with a target and
// a method, a list that is not empty and holds only set elements.
inline bool RefsSet(const ObjectRef& r) { return !r.Id().IsNull(); }
inline bool RefsSet(const ComponentRefBase& r) { return !r.Id().IsNull(); }
inline bool RefsSet(const MethodBinding& b) { return b.IsSet() && RefsSet(b.target); }
template <class E>
bool RefsSet(const std::vector<E>& list) {
  if (list.empty()) return false;
  for (const auto& e : list) {
    if (!RefsSet(e)) return false;
  }
  return true;
}

}  // namespace detail

template <class T>
class ClassBuilder {
 public:
  explicit ClassBuilder(ClassInfo& info) : info_(info) {}

  template <class C, class F>
  ClassBuilder& Field(const char* name, F C::*member) {
    static_assert(std::is_base_of_v<C, T>);
    FieldInfo field;
    field.name = name;
    field.typeName = FieldCodec<F>::TypeName();
    field.set = [member](Component& c, const nlohmann::json& value, LoadContext& ctx) {
      return FieldCodec<F>::Set(static_cast<C&>(static_cast<T&>(c)).*member, value, ctx);
    };
    if constexpr (FieldCodec<F>::kHoldsRefs) {
      field.remap = [member](Component& c, const RefRemap& remap) {
        FieldCodec<F>::Remap(static_cast<C&>(static_cast<T&>(c)).*member, remap);
      };
      field.isSet = [member](const Component& c) {
        return detail::RefsSet(static_cast<const C&>(static_cast<const T&>(c)).*member);
      };
    }
    if constexpr (detail::kArgField<F>) {
      field.get = [member](const Component& c) {
        return detail::ToArg(static_cast<const C&>(static_cast<const T&>(c)).*member);
      };
    } else if constexpr (detail::ArgList<F>::value) {
      field.getList = [member](const Component& c) {
        std::vector<Arg> out;
        for (const auto& e : static_cast<const C&>(static_cast<const T&>(c)).*member) out.push_back(detail::ToArg(e));
        return out;
      };
    }
    info_.AddField(std::move(field));
    return *this;
  }

  // Marks the field declared just before as one the scene must set (checked over the shipped
  // scenes); only fields that hold references can be checked.
  ClassBuilder& Required() {
    info_.MarkLastFieldRequired();
    return *this;
  }

  template <class M>
  ClassBuilder& Method(const char* name, M method) {
    using P = typename detail::ParamType<M>::type;
    using R = typename detail::ParamType<M>::result;
    MethodInfo info;
    info.name = name;
    if constexpr (!std::is_void_v<P>) info.parameterType = ArgTraits<P>::TypeName();
    static_assert(sizeof(M) <= sizeof(info.method), "member pointers fit the method slot");
    std::memcpy(info.method, &method, sizeof(M));
    info.thunk = [](const unsigned char* stored, Component& c, const Arg& arg) -> CallResult {
      M fn;
      std::memcpy(&fn, stored, sizeof(M));
      auto& self = static_cast<T&>(c);
      if constexpr (std::is_void_v<P>) {
        if constexpr (std::is_same_v<R, Routine>) c.StartRoutine((self.*fn)());
        else (self.*fn)();
      } else {
        bool ok = true;
        P value = ArgTraits<P>::From(arg, ok);
        if (!ok) return CallResult::WrongArgument;
        if constexpr (std::is_same_v<R, Routine>) c.StartRoutine((self.*fn)(std::move(value)));
        else (self.*fn)(std::move(value));
      }
      return CallResult::Called;
    };
    info_.AddMethod(std::move(info));
    return *this;
  }

  // Takes every field and method of a registered base component class.
  template <class B>
  ClassBuilder& Inherit() {
    static_assert(std::is_base_of_v<B, T>);
    info_.Inherit(B::StaticClass());
    return *this;
  }

 private:
  ClassInfo& info_;
};

template <class T>
ClassInfo& MakeClassInfo(const char* name) {
  static ClassInfo info = [&] {
    ClassInfo i;
    i.name = name;
    i.create = [] { return static_cast<Component*>(new T()); };
    if (detail::Overrides<T>(&T::OnFrame)) i.hooks |= kHookFrame;
    if (detail::Overrides<T>(&T::OnPhysicsStep)) i.hooks |= kHookPhysicsStep;
    if (detail::Overrides<T>(&T::OnLateFrame)) i.hooks |= kHookLateFrame;
    return i;
  }();
  return info;
}

// ---- component handles ----------------------------------------------------------------
// Defined here, beside Component, so that every file that can name a component type also
// sees these bodies: a handle used from a file that never includes scene_object.h must
// still compile to an inline instantiation rather than an external call.

template <class T>
Ref<T>::Ref(const T* component) : ComponentRefBase(component ? component->Id() : SlotId{}) {}

template <class T>
T* Ref<T>::Get() const {
  return dynamic_cast<T*>(ResolveComponent(id_));
}

template <class T>
Ref<T> ArgTraits<Ref<T>>::From(const Arg& arg, bool& ok) {
  if (const auto* ref = std::get_if<ComponentRefBase>(&arg)) {
    Component* c = ref->GetBase();
    if (c == nullptr || dynamic_cast<T*>(c) != nullptr) return Ref<T>(ref->Id());
  }
  ok = false;
  return {};
}

// Registers a component class so that scene data can name it. Safe to call more than once.
template <class T>
void RegisterComponent() {
  ClassInfo& info = const_cast<ClassInfo&>(T::StaticClass());
  ClassRegistry::Get().Add(&info);
}

}  // namespace eng

#define FK_COMPONENT(ClassName)                                                            \
 public:                                                                                   \
  static const ::eng::ClassInfo& StaticClass() {                                           \
    static bool described = false;                                                         \
    ::eng::ClassInfo& info = ::eng::MakeClassInfo<ClassName>(#ClassName);                  \
    if (!described) {                                                                      \
      described = true;                                                                    \
      ::eng::ClassBuilder<ClassName> builder(info);                                        \
      ClassName::Describe(builder);                                                        \
    }                                                                                      \
    return info;                                                                           \
  }                                                                                        \
  const ::eng::ClassInfo& GetClass() const override { return StaticClass(); }              \
  ::eng::Component* CloneComponent() const override { return new ClassName(*this); }       \
  static void Describe(::eng::ClassBuilder<ClassName>& c);                                 \
                                                                                           \
 private:

// Component's member templates (GetComponent<T> and the others) need SceneObject, whose
// header needs Component: including it here means no file can see the declarations
// without the definitions.
#include "platform/core/scene_object.h"  // IWYU pragma: export
