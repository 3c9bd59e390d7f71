/*
 * Builds tweens for component properties by pairing a getter with a setter and passing both to the
 * generic factories of Tween. Each lambda receives the component as a reference when it is called,
 * so none of them holds a pointer to its target. Values with accessors go through those accessors,
 * while plain public fields are read and written through a member pointer by FloatOf. What happens
 * after that, such as timing, easing and completion, belongs to the returned Tween.
 */
#include "platform/tween/component_tweens.h"

#include "platform/audio/audio_source.h"
#include "platform/hud/hud_widget.h"
#include "platform/render/camera.h"
#include "platform/render/light_2d.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_mesh.h"

namespace eng::tween {

namespace {

// For public fields that need no work on change. A value that must pass through a setter gets its
// own lambdas instead, as LightRadius does.
template <class T>
Tween FloatOf(T* target, float T::*field, float end, float duration) {
  return Tween::Float<T>(
      target, [field](T& t) { return t.*field; }, [field](T& t, float v) { t.*field = v; }, end, duration);
}

}  // namespace

Tween Color(SpriteRenderer* target, eng::Color end, float duration) {
  return Tween::Colour<SpriteRenderer>(
      target, [](SpriteRenderer& s) { return s.GetColor(); }, [](SpriteRenderer& s, eng::Color c) { s.SetColor(c); },
      end, duration);
}
Tween Alpha(SpriteRenderer* target, float end, float duration) {
  return Tween::Alpha<SpriteRenderer>(
      target, [](SpriteRenderer& s) { return s.GetColor(); }, [](SpriteRenderer& s, eng::Color c) { s.SetColor(c); },
      end, duration);
}
// The colour is a plain field here, so the setter lambda applies Clamped() itself: an ease such as
// OutBack overshoots, and halfway from 0 to 1 it already gives about 1.088.
Tween Color(TextMesh* target, eng::Color end, float duration) {
  return Tween::Colour<TextMesh>(
      target, [](TextMesh& t) { return t.color; }, [](TextMesh& t, eng::Color c) { t.color = c.Clamped(); }, end,
      duration);
}
Tween Alpha(TextMesh* target, float end, float duration) {
  return Tween::Alpha<TextMesh>(
      target, [](TextMesh& t) { return t.color; }, [](TextMesh& t, eng::Color c) { t.color = c.Clamped(); }, end,
      duration);
}
Tween Color(HudWidget* target, eng::Color end, float duration) {
  return Tween::Colour<HudWidget>(
      target, [](HudWidget& w) { return w.GetColor(); }, [](HudWidget& w, eng::Color c) { w.SetColor(c); }, end,
      duration);
}
// Goes through GetAlpha and SetAlpha as a single float, not through the alpha of GetColor() as the
// sprite and text versions do.
Tween Alpha(HudWidget* target, float end, float duration) {
  return Tween::Float<HudWidget>(
      target, [](HudWidget& w) { return w.GetAlpha(); }, [](HudWidget& w, float a) { w.SetAlpha(a); }, end,
      duration);
}

Tween MaterialColor(Renderer* target, eng::Color end, float duration) {
  return Tween::Colour<Renderer>(
      target, [](Renderer& r) { return r.GetMaterial().GetColor(); },
      [](Renderer& r, eng::Color c) { r.GetMaterial().SetColor(c); }, end, duration);
}
Tween MaterialAlpha(Renderer* target, float end, float duration) {
  return Tween::Alpha<Renderer>(
      target, [](Renderer& r) { return r.GetMaterial().GetColor(); },
      [](Renderer& r, eng::Color c) { r.GetMaterial().SetColor(c); }, end, duration);
}
// Both lambdas capture their own copy of the name, because the parameter is gone once this returns
// and they run on later frames. The material is fetched again at each read and write.
Tween MaterialFloat(Renderer* target, std::string property, float end, float duration) {
  return Tween::Float<Renderer>(
      target, [property](Renderer& r) { return r.GetMaterial().GetFloat(property); },
      [property](Renderer& r, float v) { r.GetMaterial().SetFloat(property, v); }, end, duration);
}

Tween OrthoSize(Camera* target, float end, float duration) {
  return FloatOf(target, &Camera::orthographicSize, end, duration);
}
Tween LightRadius(Light2D* target, float end, float duration) {
  return Tween::Float<Light2D>(
      target, [](Light2D& l) { return l.Radius(); }, [](Light2D& l, float r) { l.SetRadius(r); }, end, duration);
}
Tween LightIntensity(Light2D* target, float end, float duration) {
  return FloatOf(target, &Light2D::intensity, end, duration);
}
Tween Volume(AudioSource* target, float end, float duration) {
  return FloatOf(target, &AudioSource::volume, end, duration);
}

}  // namespace eng::tween
