#pragma once
// Lava drips placed by hand in segments: a drip that forms, pours a stream to a set length,
// stops and forms again; and a stream that never stops. Both scroll the lava texture inside
// the stream downward.

#include "platform/core/engine.h"

namespace fk {

class LavaDrip : public eng::Component {
 public:
  enum class FlowState { idle = 0, startFlow = 1, flowing = 2, endFlow = 3 };

  // ---- fields as the scene sets them ----
  FlowState state = FlowState::idle;
  float timeBetweenFlows = 2;      // seconds between pours; also the time the drip takes to form
  float flowDuration = 1;          // seconds a pour runs
  float stoppingFlowDuration = 0.5f;  // seconds the stream takes to shrink away
  float flowLength = 5;            // the stream's full y scale
  float flowSpeed = 0.1f;          // stream growth and texture scroll per physics step
  eng::ObjectRef flowObject;       // the stream; its local y scale is its length
  eng::ObjectRef lavaFlowObject;   // the scrolling texture inside the stream
  float initialOffset = 0;         // seconds before the first cycle starts
  eng::ObjectRef lavaBlock;        // optional: the stream's length follows its height

  // ---- state ----
  float flowPosY = 0;           // the texture's local y, (-wrap, 0]
  float nextFlow = 0;           // game time (seconds) of the next pour
  float flowTimeRemaining = 0;  // game time (seconds) the pour running now ends
  bool flowing = false;
  eng::Vector2 originalScale;   // the drip's full-grown x and y scale, taken at the start
  float lavaBlockPosition = 0;  // lavaBlock's local y as last followed

  // Starts a fresh cycle: idle, the stream gone, the drip forming until the next pour.
  void CompleteFlow();

  void OnStart() override;
  void OnPhysicsStep() override;

  FK_COMPONENT(LavaDrip)

 private:
  bool shrinking_ = false;
};

class LavaDripContinuous : public eng::Component {
 public:
  eng::ObjectRef lavaObject;  // the scrolling texture
  float lavaSpeed = 0.1f;     // scroll per physics step
  float texPos = 0;           // the texture's local y now, (positionLimit, 0]
  float positionLimit = -8;   // wraps back to 0 at or below this

  void OnPhysicsStep() override;

  FK_COMPONENT(LavaDripContinuous)
};

}  // namespace fk
