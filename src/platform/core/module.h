#pragma once
// Engine modules: the services (physics, tweens, input, audio, stores, drawing) that the
// frame loop calls at fixed points of the frame. See Engine::RunFrame for the order.

namespace eng {

class Engine;

class EngineModule {
 public:
  virtual ~EngineModule() = default;

  // 1. Input is sampled (the frame's scripted or real input becomes current).
  virtual void OnSampleInput() {}
  // 2. After the physics-step calls of each physics step: sync transforms, step bodies,
  //    find contacts. Then the contact callbacks.
  virtual void OnPhysicsPass() {}
  virtual void OnContactCallbacks() {}
  // 3. After delayed calls: the tweens.
  virtual void OnTweens() {}
  // 4. Drawing (windowed only).
  virtual void OnDraw() {}
  // 5. End of frame, before destroyed objects are freed (saving stores, screen captures).
  virtual void OnEndOfFrame() {}
  // Scene switching: before the old scene's objects are destroyed, after the new one loaded.
  virtual void OnSceneUnloading() {}
  virtual void OnSceneLoaded() {}
  // The application quits (stores flush here).
  virtual void OnQuit() {}
};

}  // namespace eng
