/*
 * Declares the components with their scene settings and running state side by side as public
 * fields. Some fields are therefore only starting values: the flickers overwrite their targets as
 * they run, and TreeMover and Brick replace theirs in OnStart. Speeds default to zero in most of
 * the moving types, which leaves the object still until the scene sets them.
 */
#pragma once
// Components that keep backgrounds and props alive, each alone on its object: animal calls,
// flickering tints, parallax trees, turning/scaling props, a following shadow, and a screen
// that hands over to another on a key press.

#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/routine.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/tilemap.h"

namespace fk {

class JungleAnimalsBG : public eng::Component {
  FK_COMPONENT(JungleAnimalsBG)
 public:
  std::vector<eng::AudioClip> bgAnimals;
  eng::Ref<eng::AudioSource> myAudio;
  void OnStart() override;
  eng::Routine PlayAnimals();
};

class LightFlicker : public eng::Component {
  FK_COMPONENT(LightFlicker)
 public:
  // Brightness change per second; at 0 the flicker stands still.
  float lerpSpeed = 0;
  float bgHue = 0.111f;
  // The target being approached, redrawn between 0.85 and 1 on arrival.
  float playerFlickerValue = 0.92f;
  // The brightness shown now; it may pass the target by up to one step.
  float playerCurrentFlickerValue = 0.9f;
  eng::Ref<eng::Renderer> bgColor;
  void OnFrame() override;
};

class FlickerLight : public eng::Component {
  FK_COMPONENT(FlickerLight)
 public:
  eng::Ref<eng::Tilemap> tilemapColor;
  // Target of the fade in progress, overwritten when each fade begins.
  eng::Color endColor;
  void OnStart() override;
  eng::Routine Flicker();
};

class BackgroundFlicker : public eng::Component {
  FK_COMPONENT(BackgroundFlicker)
 public:
  std::vector<eng::Ref<eng::SpriteRenderer>> bgHighlights;
  // Alpha at the start of the current fade; the value set here serves only the first one.
  float startValue = 0.5f;
  float endValue = 0;
  void OnStart() override;
  eng::Routine Flicker();
};

class TreeMover : public eng::Component {
  FK_COMPONENT(TreeMover)
 public:
  eng::ObjectRef cameraPos;
  // The scales are the share of the camera's movement that is followed: 0 stays put, 1 moves along
  // with the camera.
  float xScale = 0, yScale = 0, xOffset = 0, yOffset = 0;
  void OnStart() override;
  void OnFrame() override;
};

class TurnObject : public eng::Component {
  FK_COMPONENT(TurnObject)
 public:
  // Degrees per physics step; the sign sets the direction.
  float turnSpeed = 0;
  void OnPhysicsStep() override;
};

class RedLightSpinner : public eng::Component {
  FK_COMPONENT(RedLightSpinner)
 public:
  void OnPhysicsStep() override;
};

class RotateY : public eng::Component {
  FK_COMPONENT(RotateY)
 public:
  void OnFrame() override;
};

class Rotator : public eng::Component {
  FK_COMPONENT(Rotator)
 public:
  // Degrees per second around the object's own axes.
  eng::Vector3 eulersPerSecond{0, 0, 1};
  void OnFrame() override;
};

class ScaleObject : public eng::Component {
  FK_COMPONENT(ScaleObject)
 public:
  // Added to the x and y scale on each physics step.
  float scaleSpeed = 0;
  void OnPhysicsStep() override;
};

class ShadowFollow : public eng::Component {
  FK_COMPONENT(ShadowFollow)
 public:
  eng::ObjectRef trackedObject;
  void OnPhysicsStep() override;
};

class Merchant : public eng::Component {
  FK_COMPONENT(Merchant)
 public:
  eng::Ref<eng::Rigidbody> rb;
  void OnPhysicsStep() override;
};

class ObjectToggle : public eng::Component {
  FK_COMPONENT(ObjectToggle)
 public:
  eng::ObjectRef otherObject;
  void OnFrame() override;
};

// A debug body steered by hand.
class Brick : public eng::Component {
  FK_COMPONENT(Brick)
 public:
  float moveSpeed = 1;
  // Replaced in OnStart by the body on this same object.
  eng::Ref<eng::Rigidbody> rb;
  void OnStart() override;
  void OnFrame() override;
};

}  // namespace fk
