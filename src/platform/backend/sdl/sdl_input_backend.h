#pragma once
// Real input for the input layer: the window's SDL events (keyboard, mouse, touch, text, game
// controllers) gathered between frames and handed over as one RawInputFrame per frame.
//
// The first game controller plays the gamepad. Its axes and buttons land where the input
// configuration expects them:
//   Axis01/Axis02 left stick (y positive downwards)   Axis04/Axis05 right stick
//   Axis03 both triggers (right minus left)           Axis06/Axis07 d-pad (x right, y up)
//   Axis09/Axis10 left and right trigger (0 to 1)
//   JoystickButton0..3 A, B, X, Y   4/5 shoulders   6 back   7 guide   8/9 stick clicks
//   10 start (the menu)   11..14 d-pad up, down, left, right   15 misc   16..19 paddles

#include <SDL.h>

#include <optional>
#include <vector>

#include "platform/input/input_frame.h"

namespace eng {

class SdlInputBackend : public InputBackend {
 public:
  SdlInputBackend();
  ~SdlInputBackend() override;
  SdlInputBackend(const SdlInputBackend&) = delete;
  SdlInputBackend& operator=(const SdlInputBackend&) = delete;

  // Takes one event; returns whether it was input. Mouse and touch positions are turned into
  // screen pixels (origin bottom-left) with the drawable size of the window.
  bool HandleEvent(const SDL_Event& event);
  // The window's size in points and its drawable size in pixels (they differ on HiDPI).
  void SetWindowSize(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight);
  // Key focus lost: everything held is let go, so no key sticks down.
  void ReleaseAll();

  void Sample(int64_t frame, RawInputFrame& out) override;

  // The engine key for an SDL key (None when the game has no such key).
  static KeyCode KeyFromSdl(SDL_Keycode key);
  // The engine mouse button (Mouse0 left, Mouse1 right, Mouse2 middle, Mouse3/4 extra).
  static KeyCode MouseButtonFromSdl(uint8_t button);

 private:
  void SetKey(KeyCode key, bool down);
  Vector2 ToScreen(float windowX, float windowY) const;
  Vector2 TouchToScreen(float normalisedX, float normalisedY) const;
  void OpenController(int deviceIndex);
  void CloseController(SDL_JoystickID id);

  RawInputFrame state_;  // what the events built since the last frame
  struct ActiveTouch {
    int64_t sdlFinger;
    int fingerId;
    Vector2 position;
    Vector2 lastReported;
    TouchPhase phase;
    bool ended;
  };
  std::vector<ActiveTouch> touches_;
  SDL_GameController* controller_ = nullptr;
  SDL_JoystickID controllerId_ = -1;
  int windowWidth_ = 1, windowHeight_ = 1, pixelWidth_ = 1, pixelHeight_ = 1;
};

}  // namespace eng
