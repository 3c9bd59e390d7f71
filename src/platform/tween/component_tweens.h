#pragma once
// Tweens of the engine's own components: colours and alphas of sprites, world text, HUD
// widgets and materials, material floats, camera size, light radius and audio volume.
// The target is the component; its object being destroyed drops the tween and its callback.
//
//   eng::tween::MaterialFloat(icon, "_HitEffectBlend", 0.01f, 0.5f).SetId("Ramping");
//   eng::tween::Volume(rumbleAudio, 0, 0.5f);

#include <string>

#include "platform/core/math.h"
#include "platform/tween/tween.h"

namespace eng {

class SpriteRenderer;
class TextMesh;
class HudWidget;
class Renderer;
class Camera;
class Light2D;
class AudioSource;

namespace tween {

Tween Color(SpriteRenderer* target, eng::Color end, float duration);
Tween Alpha(SpriteRenderer* target, float end, float duration);
Tween Color(TextMesh* target, eng::Color end, float duration);
Tween Alpha(TextMesh* target, float end, float duration);
// A widget's colour, and its own alpha (which multiplies down through its children).
Tween Color(HudWidget* target, eng::Color end, float duration);
Tween Alpha(HudWidget* target, float end, float duration);

// The material instance of a renderer.
Tween MaterialColor(Renderer* target, eng::Color end, float duration);
Tween MaterialAlpha(Renderer* target, float end, float duration);
Tween MaterialFloat(Renderer* target, std::string property, float end, float duration);

Tween OrthoSize(Camera* target, float end, float duration);
Tween LightRadius(Light2D* target, float end, float duration);
Tween LightIntensity(Light2D* target, float end, float duration);
Tween Volume(AudioSource* target, float end, float duration);

}  // namespace tween
}  // namespace eng
