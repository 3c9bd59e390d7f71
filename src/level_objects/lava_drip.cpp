/*
 * Cycles a drip through four states on the physics step, and scrolls a lava texture for both
 * components. OnStart records the drip's size and books the first CompleteFlow. The state switch
 * grows the stream, holds it until a deadline and shrinks it with a tween whose completion calls
 * CompleteFlow again. CompleteFlow sets the next pour time, which the idle state compares with
 * game time.
 */
#include "level_objects/lava_drip.h"

#include <algorithm>

#include "platform/tween/tween.h"

namespace fk {

namespace {
constexpr float kTextureWrap = -10.24f;  // one texture height
constexpr float kBlockToLength = 5;      // the stream ends this far above the block's local y
}  // namespace

void LavaDrip::Describe(eng::ClassBuilder<LavaDrip>& c) {
  c.Field("state", &LavaDrip::state)
      .Field("timeBetweenFlows", &LavaDrip::timeBetweenFlows)
      .Field("flowDuration", &LavaDrip::flowDuration)
      .Field("stoppingFlowDuration", &LavaDrip::stoppingFlowDuration)
      .Field("flowLength", &LavaDrip::flowLength)
      .Field("flowSpeed", &LavaDrip::flowSpeed)
      .Field("flowObject", &LavaDrip::flowObject)
      .Field("lavaFlowObject", &LavaDrip::lavaFlowObject)
      .Field("flowPosY", &LavaDrip::flowPosY)
      .Field("nextFlow", &LavaDrip::nextFlow)
      .Field("flowTimeRemaining", &LavaDrip::flowTimeRemaining)
      .Field("flowing", &LavaDrip::flowing)
      .Field("originalScale", &LavaDrip::originalScale)
      .Field("initialOffset", &LavaDrip::initialOffset)
      .Field("lavaBlock", &LavaDrip::lavaBlock)
      .Field("lavaBlockPosition", &LavaDrip::lavaBlockPosition)
      .Method("CompleteFlow", &LavaDrip::CompleteFlow);
}

void LavaDrip::OnStart() {
  // Must be read before CompleteFlow runs, since that sets the scale to zero and grows it back to
  // this size.
  const eng::Vector3 s = GetTransform().LocalScale();
  originalScale = {s.x, s.y};
  if (eng::SceneObject* block = lavaBlock.Get()) lavaBlockPosition = block->GetTransform().LocalPosition().y;
  static const eng::Name kCompleteFlow("CompleteFlow");
  Invoke(kCompleteFlow, initialOffset);
}

void LavaDrip::OnPhysicsStep() {
  flowPosY -= flowSpeed;
  if (flowPosY <= kTextureWrap) flowPosY = 0;
  if (eng::SceneObject* tex = lavaFlowObject.Get()) tex->GetTransform().SetLocalPosition({0, flowPosY, 0});

  if (eng::SceneObject* block = lavaBlock.Get()) {
    const float y = block->GetTransform().LocalPosition().y;
    // The scene's flowLength stands until the block first moves; a move to y 12 then makes it 7.
    if (y != lavaBlockPosition) {
      lavaBlockPosition = y;
      flowLength = y - kBlockToLength;
    }
  }

  const float now = eng::Time::time();
  eng::SceneObject* stream = flowObject.Get();
  switch (state) {
    case FlowState::idle:
      if (now >= nextFlow) state = FlowState::startFlow;
      break;
    case FlowState::startFlow:
      flowing = true;
      flowTimeRemaining = now + flowDuration;
      state = FlowState::flowing;
      break;
    case FlowState::flowing:
      if (stream) {
        const eng::Vector3 s = stream->GetTransform().LocalScale();
        // The min stops the last step at the full length, so 4.95 goes to 5 and not 5.05. The
        // stream only grows here: a flowLength lowered during a pour leaves it as long as it is.
        if (s.y < flowLength) stream->GetTransform().SetLocalScale({s.x, std::min(s.y + flowSpeed, flowLength), 0});
      }
      if (now >= flowTimeRemaining) state = FlowState::endFlow;
      break;
    case FlowState::endFlow:
      // The state stays endFlow for the whole shrink, so shrinking_ keeps later steps from
      // starting the tween again. With no stream there is no tween to call back, and CompleteFlow
      // runs directly.
      if (!shrinking_) {
        shrinking_ = true;
        if (stream) {
          eng::Tween::ScaleY(stream, 0, stoppingFlowDuration).OnComplete(this, &LavaDrip::CompleteFlow);
        } else {
          CompleteFlow();
        }
      }
      break;
  }
}

void LavaDrip::CompleteFlow() {
  state = FlowState::idle;
  flowing = false;
  shrinking_ = false;
  nextFlow = eng::Time::time() + timeBetweenFlows;
  if (eng::SceneObject* stream = flowObject.Get()) {
    // A reset in the middle of a shrink must not be followed by a second reset when it ends.
    eng::Tween::KillTweensOf(stream);
    stream->GetTransform().SetLocalScale({1, 0, 0});
  }
  // A growth tween left from an earlier cycle would compete with the new one. The new growth lasts
  // timeBetweenFlows, the span also used for nextFlow, so the drip reaches full size as the pour
  // falls due.
  eng::Tween::KillTweensOf(&Object());
  GetTransform().SetLocalScale({0, 0, 0});
  eng::Tween::Scale(&Object(), eng::Vector3(originalScale.x, originalScale.y, 0), timeBetweenFlows)
      .SetEase(eng::Ease::InSine);
}

void LavaDripContinuous::Describe(eng::ClassBuilder<LavaDripContinuous>& c) {
  c.Field("lavaObject", &LavaDripContinuous::lavaObject)
      .Required()
      .Field("lavaSpeed", &LavaDripContinuous::lavaSpeed)
      .Field("texPos", &LavaDripContinuous::texPos)
      .Field("positionLimit", &LavaDripContinuous::positionLimit);
}

void LavaDripContinuous::OnPhysicsStep() {
  texPos -= lavaSpeed;
  // positionLimit has to be negative: at 0 each downward step would be undone at once and the
  // texture would stand still.
  if (texPos <= positionLimit) texPos = 0;
  if (eng::SceneObject* tex = lavaObject.Get()) tex->GetTransform().SetLocalPosition({0, texPos, 0});
}

}  // namespace fk
