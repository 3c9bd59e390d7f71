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
  float lerpSpeed = 0;                     // brightness change per second, >= 0; 0 holds it still
  float bgHue = 0.111f;                    // hue of the tint, [0, 1]
  float playerFlickerValue = 0.92f;        // brightness it heads for, [0.85, 1]; picked anew on arrival
  float playerCurrentFlickerValue = 0.9f;  // brightness now, [0.85, 1]
  eng::Ref<eng::Renderer> bgColor;
  void OnFrame() override;
};

class FlickerLight : public eng::Component {
  FK_COMPONENT(FlickerLight)
 public:
  eng::Ref<eng::Tilemap> tilemapColor;
  eng::Color endColor;  // colour it fades to; picked anew each fade of 0.5-1 seconds
  void OnStart() override;
  eng::Routine Flicker();
};

class BackgroundFlicker : public eng::Component {
  FK_COMPONENT(BackgroundFlicker)
 public:
  std::vector<eng::Ref<eng::SpriteRenderer>> bgHighlights;
  float startValue = 0.5f;  // highlight alpha at the start of a fade, [0, 1]
  float endValue = 0;       // alpha it fades to, [0, 0.5]; picked anew each fade of 0.5-1 seconds
  void OnStart() override;
  eng::Routine Flicker();
};

class TreeMover : public eng::Component {
  FK_COMPONENT(TreeMover)
 public:
  eng::ObjectRef cameraPos;
  float xScale = 0, yScale = 0;    // units moved per unit the camera moves on x and y; 0 stands still
  float xOffset = 0, yOffset = 0;  // world position at camera 0; taken from its start position
  void OnStart() override;
  void OnFrame() override;
};

class TurnObject : public eng::Component {
  FK_COMPONENT(TurnObject)
 public:
  float turnSpeed = 0;  // degrees about z per physics step; negative turns clockwise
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
  eng::Vector3 eulersPerSecond{0, 0, 1};  // degrees per second about x, y and z
  void OnFrame() override;
};

class ScaleObject : public eng::Component {
  FK_COMPONENT(ScaleObject)
 public:
  float scaleSpeed = 0;  // growth of the x and y scale per physics step; negative shrinks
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
  float moveSpeed = 1;  // units per second at full stick
  // Replaced in OnStart by the body on this same object.
  eng::Ref<eng::Rigidbody> rb;
  void OnStart() override;
  void OnFrame() override;
};

}  // namespace fk
