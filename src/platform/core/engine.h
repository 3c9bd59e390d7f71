#pragma once
// The engine: the live scene's objects, the clocks, the frame loop, messages, delayed calls,
// routines, templates and scene switching. One engine is current at a time; handles,
// Time, Find and friends resolve against it.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/module.h"
#include "platform/core/routine.h"
#include "platform/core/scene_object.h"

namespace eng {

inline constexpr int64_t kFixedStepMicros = 20000;  // the 0.02 s physics step
inline constexpr double kFixedStep = 0.02;
inline constexpr int64_t kMaxFrameMicros = 250000;  // a frame never owes more than 0.25 s

struct EngineConfig {
  std::string assetsDir = FK_ASSETS_DIR;
  // Headless frames advance the clocks by this much real time.
  double headlessFrameSeconds = kFixedStep;
};

class Engine {
 public:
  explicit Engine(EngineConfig config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();
  static Engine* CurrentOrNull();

  const EngineConfig& Config() const { return config_; }

  // ---- objects ----
  // A new active root object (or child of parent), with no components yet.
  SceneObject* CreateObject(std::string name, SceneObject* parent = nullptr);
  // Detaches and deactivates at once; memory goes at the end of the frame.
  void Destroy(SceneObject* object);
  void Destroy(SceneObject* object, float delaySeconds);
  void Destroy(Component* component);
  const std::vector<SceneObject*>& Roots() const { return roots_; }

  // Active objects only.
  SceneObject* Find(std::string_view name) const;
  SceneObject* FindWithTag(std::string_view tag) const;
  std::vector<SceneObject*> FindAllWithTag(std::string_view tag) const;
  template <class T>
  T* FindObjectOfType() const {
    T* found = nullptr;
    ForEachActive([&](SceneObject* o) {
      if (!found) found = o->GetComponent<T>();
      return found == nullptr;
    });
    return found;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType() const {
    std::vector<T*> out;
    ForEachActive([&](SceneObject* o) {
      for (T* t : o->GetComponents<T>()) out.push_back(t);
      return true;
    });
    return out;
  }
  // Visits active objects depth-first in scene order until fn returns false.
  void ForEachActive(const std::function<bool(SceneObject*)>& fn) const;

  // ---- templates ----
  // A template by resource path ("LEVELS/Jungle/GemsRoom02"), loaded once and cached; null
  // (with a log line) when it cannot be loaded.
  SceneObject* LoadTemplate(std::string_view path);
  // A deep copy named source name + "(Clone)", references inside the source remapped.
  SceneObject* Instantiate(const SceneObject* source, SceneObject* parent = nullptr);
  SceneObject* Instantiate(const SceneObject* source, Vector3 position, SceneObject* parent = nullptr);
  // A fresh template object kept out of play (for code-built templates and the loader).
  SceneObject* CreateTemplateObject(std::string name, SceneObject* parent = nullptr);

  // ---- messages ----
  void SendMessage(SceneObject& target, Name method, const Arg& arg, SendOptions options);
  void BroadcastMessage(SceneObject& target, Name method, const Arg& arg, SendOptions options);
  void SendMessageUpwards(SceneObject& target, Name method, const Arg& arg, SendOptions options);

  // ---- delayed calls ----
  void Invoke(Component& component, Name method, double seconds, double repeatRate = -1);
  void CancelInvoke(Component& component, std::optional<Name> method);
  bool IsInvoking(const Component& component, Name method) const;

  // ---- routines ----
  RoutineHandle StartRoutine(Component& owner, Routine routine);
  void StopRoutine(RoutineHandle routine);
  void StopRoutinesOf(const Component& owner);
  bool IsRoutineRunning(RoutineHandle routine) const;
  size_t RunningRoutineCount() const;

  // ---- clocks ----
  // Inside a physics step the game time is that step's and the delta is the fixed step at any
  // time scale (the scale changes how many steps a frame runs, not their length).
  double GameTime() const { return NowMicros() * 1e-6; }
  double DeltaTime() const { return inPhysicsStep_ ? kFixedStep : deltaMicros_ * 1e-6; }
  double UnscaledTime() const { return unscaledMicros_ * 1e-6; }
  double UnscaledDeltaTime() const { return unscaledDeltaMicros_ * 1e-6; }
  double RealTimeSinceStart() const { return realMicros_ * 1e-6; }
  int64_t FrameCount() const { return frameCount_; }
  int64_t PhysicsStepCount() const { return physicsSteps_; }
  bool InPhysicsStep() const { return inPhysicsStep_; }
  float TimeScale() const { return timeScale_; }
  void SetTimeScale(float scale);

  // ---- the frame loop ----
  // One frame of `realSeconds` of real time (headless: the configured frame time).
  void RunFrame(double realSeconds);
  void RunFrame() { RunFrame(config_.headlessFrameSeconds); }
  void RunFrames(int count);
  void AddModule(EngineModule* module, int order);
  void RemoveModule(EngineModule* module);
  // Services by type (the physics world, tweens, input, stores...): set by whoever owns
  // them, read by game code through the service's own accessor.
  template <class T>
  void SetService(T* service) {
    services_[ServiceKey<T>()] = service;
  }
  template <class T>
  T* GetService() const {
    auto it = services_.find(ServiceKey<T>());
    return it == services_.end() ? nullptr : static_cast<T*>(it->second);
  }
  // Called when the application quits: the modules flush (stores save).
  void Quit();
  bool QuitRequested() const { return quitRequested_; }
  void RequestQuit() { quitRequested_ = true; }

  // ---- scenes ----
  // The build's scene list (assets/scenes.json); index 0 is the first scene.
  const std::vector<std::string>& SceneList();
  // Switches at the end of this frame; the first request of a frame wins.
  void LoadScene(std::string_view name);
  void LoadScene(int buildIndex);
  // Loads now, replacing the current scene; returns an error text (empty on success).
  std::string LoadSceneNow(std::string_view name);
  const std::string& ActiveSceneName() const { return sceneName_; }
  bool SceneSwitchPending() const { return pendingScene_.has_value(); }
  // Clears the scene: every object not marked to keep is destroyed at once.
  // Drops the scene's objects and the given scene templates (all of them when none are given).
  void UnloadScene(const std::vector<ObjectRef>& sceneTemplates);
  void UnloadScene() { UnloadScene(SceneTemplates()); }
  std::vector<ObjectRef> SceneTemplates() const;

  // Internal (used by SceneObject, components and the loader).
  SlotId RegisterObject(SceneObject* object);
  SlotId RegisterComponent(Component* component);
  SceneObject* ObjectAt(SlotId id) const;
  Component* ComponentAt(SlotId id) const;
  void ActivationChanged(SceneObject& object, bool nowActive);
  void ComponentEnabledChanged(Component& component);
  void AddRoot(SceneObject* object);
  void RemoveRoot(SceneObject* object);
  bool SuspendRoutine(uint32_t index, detail::WaitRequest request);
  // A deep copy with internal references remapped; kept out of play unless intoPlay.
  SceneObject* CopyTree(const SceneObject* source, SceneObject* parent, bool intoPlay);
  // Marks a template tree of a scene file, dropped when the scene goes.
  void MarkSceneTemplate(SceneObject* root);
  // The file-local ids of a loaded template's objects, each as the child indices from its root,
  // so that an instance can reach its copy's children by id.
  using TemplateIds = std::unordered_map<std::string, std::vector<int>>;
  void SetTemplateIds(const SceneObject* root, TemplateIds ids);
  const TemplateIds* GetTemplateIds(const SceneObject* root) const;
  RoutineHandle LastStartedRoutine() const { return lastStarted_; }

 private:
  struct Slot {
    void* ptr = nullptr;
    uint32_t generation = 1;
  };
  struct SlotTable {
    std::vector<Slot> slots;
    std::vector<uint32_t> freeList;
    SlotId Add(void* ptr);
    void Remove(SlotId id);
    void* Get(SlotId id) const {
      if (id.index >= slots.size()) return nullptr;
      const Slot& s = slots[id.index];
      return s.generation == id.generation ? s.ptr : nullptr;
    }
  };

  struct RoutineEntry {
    std::coroutine_handle<> handle;
    uint32_t generation = 1;
    SlotId owner;
    detail::WaitKind wait = detail::WaitKind::None;
    uint64_t waitId = 0;    // which wait this is, across all routines, in the order they began
    int64_t deadline = 0;   // micros on the wait's clock
    int64_t waitFrame = 0;  // frame in which the wait began
    int64_t waitStep = 0;   // physics step count when the wait began
    WaitUntil condition;
    RoutineHandle waitingOn;
    bool live = false;
    bool running = false;
    bool stopped = false;
  };
  // An entry of a waiter list: it stands for one wait of one routine and is dropped when the
  // routine has moved on, ended, or its slot went to a new routine.
  struct Waiter {
    uint32_t index;
    uint32_t generation;
    uint64_t waitId;
  };

  struct DelayedCall {
    SlotId component;
    Name method;
    int64_t due = 0;
    int64_t repeat = -1;
    uint64_t order = 0;
  };

  void Activate(SceneObject& object, bool fromCreate);
  void CollectHierarchyChange(SceneObject& object, bool parentActive, std::vector<SceneObject*>& changed);
  void RunCreateAndEnable(const std::vector<SceneObject*>& objects);
  void RunDisable(const std::vector<SceneObject*>& objects);
  void QueueStart(Component& component);
  void RunPendingStarts();
  void RefreshHookLists();
  void FreeDestroyed();
  void DestroyNow(SceneObject* object);
  struct Receiver {
    SceneObject* object;
    SlotId id;
  };
  void DeliverTo(SceneObject& object, Name method, const Arg& arg, bool& received);
  void DeliverToAll(Name method, const Arg& arg, bool& received);
  std::vector<Receiver>& ScratchReceivers();

  int64_t NowMicros() const { return inPhysicsStep_ ? physicsMicros_ : gameMicros_; }
  void ResumeRoutine(uint32_t index);
  void FinishRoutine(uint32_t index);
  bool IsCurrentWait(const Waiter& w) const;
  // Stops every routine that `owned` accepts (by owner) before any waiter of them wakes.
  template <class Pred>
  void StopRoutinesWhere(Pred owned);
  void WakeWaitersOfFinished();
  void RunRoutinePoint(detail::WaitKind kind);
  void RunFrameRoutines();
  void RunDelayedCalls();
  uint32_t AllocateRoutine();

  template <class T>
  static const void* ServiceKey() {
    static const char key = 0;
    return &key;
  }
  std::unordered_map<const void*, void*> services_;

  template <class F>
  void ForEachModule(F&& fn) {
    for (auto& [order, module] : modules_) fn(*module);
  }

  EngineConfig config_;
  Engine* previous_ = nullptr;

  SlotTable objects_;
  SlotTable components_;
  std::vector<SceneObject*> roots_;
  std::vector<std::unique_ptr<SceneObject>> owned_;       // every live object
  std::vector<std::unique_ptr<SceneObject>> graveyardObjects_;
  std::vector<std::unique_ptr<Component>> graveyardComponents_;
  std::unordered_map<std::string, SceneObject*> templates_;
  std::unordered_map<uint64_t, TemplateIds> templateIds_;  // by the root's slot and generation
  std::vector<std::pair<int64_t, SlotId>> timedDestroys_;

  std::vector<Component*> pendingStarts_;
  std::vector<Component*> frameList_, physicsList_, lateList_;
  bool listsDirty_ = false;
  std::vector<Component*> listAdditions_;

  std::vector<RoutineEntry> routines_;
  std::vector<uint32_t> freeRoutines_;
  std::vector<Waiter> physicsWaiters_, frameWaiters_, endOfFrameWaiters_;
  std::vector<RoutineHandle> finishedRoutines_;  // ended, their waiters not yet woken
  int wakeHold_ = 0;                             // > 0 while a batch of routines is being stopped
  uint64_t lastWaitId_ = 0;
  uint32_t runningRoutine_ = 0;
  RoutineHandle lastStarted_;  // 1-based index of the routine being resumed, 0 outside

  std::vector<DelayedCall> delayed_;
  uint64_t delayedOrder_ = 0;

  std::multimap<int, EngineModule*> modules_;
  std::vector<std::vector<Receiver>> scratch_;  // receiver lists of nested messages, by depth
  std::vector<SceneObject*> stack_;
  size_t messageDepth_ = 0;

  int64_t gameMicros_ = 0, deltaMicros_ = 0, physicsMicros_ = 0;
  int64_t unscaledMicros_ = 0, unscaledDeltaMicros_ = 0, realMicros_ = 0;
  int64_t frameCount_ = 0, physicsSteps_ = 0;
  float timeScale_ = 1.0f;
  bool inPhysicsStep_ = false;
  bool quitRequested_ = false;
  bool inFrame_ = false;

  std::vector<std::string> sceneList_;
  bool sceneListLoaded_ = false;
  std::string sceneName_;
  std::optional<std::string> pendingScene_;
};

// ---- the conveniences game code calls ----------------------------------------------

class Time {
 public:
  static float time() { return static_cast<float>(Engine::Current().GameTime()); }
  static float deltaTime() { return static_cast<float>(Engine::Current().DeltaTime()); }
  static float fixedDeltaTime() { return static_cast<float>(kFixedStep); }
  static float unscaledTime() { return static_cast<float>(Engine::Current().UnscaledTime()); }
  static float unscaledDeltaTime() { return static_cast<float>(Engine::Current().UnscaledDeltaTime()); }
  static float realtimeSinceStartup() { return static_cast<float>(Engine::Current().RealTimeSinceStart()); }
  static int64_t frameCount() { return Engine::Current().FrameCount(); }
  static float timeScale() { return Engine::Current().TimeScale(); }
  static void SetTimeScale(float scale) { Engine::Current().SetTimeScale(scale); }
};

inline SceneObject* Find(std::string_view name) { return Engine::Current().Find(name); }
inline SceneObject* FindWithTag(std::string_view tag) { return Engine::Current().FindWithTag(tag); }
inline void Destroy(SceneObject* object) { Engine::Current().Destroy(object); }
inline void Destroy(Component* component) { Engine::Current().Destroy(component); }
inline SceneObject* Instantiate(const SceneObject* source, SceneObject* parent = nullptr) {
  return Engine::Current().Instantiate(source, parent);
}

}  // namespace eng
