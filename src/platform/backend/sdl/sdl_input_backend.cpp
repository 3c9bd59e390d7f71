/*
 * Turns SDL events into the engine's input state and hands that state over once per frame.
 * HandleEvent translates input events as they arrive, keys and buttons through SetKey, and gathers
 * the results in state_ and touches_. Sample then copies them into the caller's frame and clears
 * what belongs to one frame only: press and release edges, text and scroll. Held keys, axes and
 * the mouse position carry over. SetWindowSize has to be kept up to date, since pointer positions
 * are scaled when their event is handled. One controller is open at a time, and its events are
 * recognised by its instance id.
 */
#include "platform/backend/sdl/sdl_input_backend.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "platform/core/log.h"

namespace eng {
namespace {

constexpr float kStickRange = 32767.0f;

// SDL game-controller buttons in SDL's order, onto the joystick buttons (see the header).
constexpr std::array<int, SDL_CONTROLLER_BUTTON_MAX> kButtonMap = [] {
  std::array<int, SDL_CONTROLLER_BUTTON_MAX> map{};
  // Buttons not listed below stay at -1, which HandleEvent takes as "no engine button"; 0 could
  // not serve, as it is a real button.
  for (int& m : map) m = -1;
  map[SDL_CONTROLLER_BUTTON_A] = 0;
  map[SDL_CONTROLLER_BUTTON_B] = 1;
  map[SDL_CONTROLLER_BUTTON_X] = 2;
  map[SDL_CONTROLLER_BUTTON_Y] = 3;
  map[SDL_CONTROLLER_BUTTON_LEFTSHOULDER] = 4;
  map[SDL_CONTROLLER_BUTTON_RIGHTSHOULDER] = 5;
  map[SDL_CONTROLLER_BUTTON_BACK] = 6;
  map[SDL_CONTROLLER_BUTTON_GUIDE] = 7;
  map[SDL_CONTROLLER_BUTTON_LEFTSTICK] = 8;
  map[SDL_CONTROLLER_BUTTON_RIGHTSTICK] = 9;
  map[SDL_CONTROLLER_BUTTON_START] = 10;
  map[SDL_CONTROLLER_BUTTON_DPAD_UP] = 11;
  map[SDL_CONTROLLER_BUTTON_DPAD_DOWN] = 12;
  map[SDL_CONTROLLER_BUTTON_DPAD_LEFT] = 13;
  map[SDL_CONTROLLER_BUTTON_DPAD_RIGHT] = 14;
  map[SDL_CONTROLLER_BUTTON_MISC1] = 15;
  map[SDL_CONTROLLER_BUTTON_PADDLE1] = 16;
  map[SDL_CONTROLLER_BUTTON_PADDLE2] = 17;
  map[SDL_CONTROLLER_BUTTON_PADDLE3] = 18;
  map[SDL_CONTROLLER_BUTTON_PADDLE4] = 19;
  return map;
}();

// Axis indices (0-based: 0 is "Axis01").
constexpr int kLeftX = 0, kLeftY = 1, kTriggers = 2, kRightX = 3, kRightY = 4, kPadX = 5, kPadY = 6;
// Index 7 is left out: the triggers are Axis09 and Axis10, so 8 and 9 when counted from 0.
constexpr int kLeftTrigger = 8, kRightTrigger = 9;

// An int16_t reaches one step further down than up: -32768 / 32767 lies just below -1, and the
// clamp brings it back to -1. A raw 16384 gives about 0.5.
float StickValue(int16_t raw) { return std::clamp(static_cast<float>(raw) / kStickRange, -1.0f, 1.0f); }

}  // namespace

// Opens the first pad that opens without error; after a failure controller_ is still null, so the
// loop tries the next one. SDL's game controller subsystem must already be running.
SdlInputBackend::SdlInputBackend() {
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (controller_ == nullptr && SDL_IsGameController(i)) OpenController(i);
  }
}

// Closing the pad needs SDL, so this object has to go before SDL_Quit.
SdlInputBackend::~SdlInputBackend() {
  if (controller_ != nullptr) SDL_GameControllerClose(controller_);
}

// The ranges rely on both enums numbering these keys in a row: SDLK_c - SDLK_a is 2, which gives
// KeyCode::A + 2. Keys outside the ranges go through the switch.
KeyCode SdlInputBackend::KeyFromSdl(SDL_Keycode key) {
  if (key >= SDLK_a && key <= SDLK_z) return static_cast<KeyCode>(ToInt(KeyCode::A) + (key - SDLK_a));
  if (key >= SDLK_0 && key <= SDLK_9) return static_cast<KeyCode>(ToInt(KeyCode::Alpha0) + (key - SDLK_0));
  if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<KeyCode>(ToInt(KeyCode::F1) + (key - SDLK_F1));
  // SDL puts keypad 0 after keypad 9, so it cannot join this range and has its own case below.
  if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return static_cast<KeyCode>(ToInt(KeyCode::Keypad1) + (key - SDLK_KP_1));
  switch (key) {
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_RETURN: return KeyCode::Return;
    case SDLK_ESCAPE: return KeyCode::Escape;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_RSHIFT: return KeyCode::RightShift;
    case SDLK_LCTRL: return KeyCode::LeftControl;
    case SDLK_RCTRL: return KeyCode::RightControl;
    case SDLK_LALT: return KeyCode::LeftAlt;
    case SDLK_RALT: return KeyCode::RightAlt;
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_DELETE: return KeyCode::Delete;
    case SDLK_INSERT: return KeyCode::Insert;
    case SDLK_HOME: return KeyCode::Home;
    case SDLK_END: return KeyCode::End;
    case SDLK_PAGEUP: return KeyCode::PageUp;
    case SDLK_PAGEDOWN: return KeyCode::PageDown;
    case SDLK_COMMA: return KeyCode::Comma;
    case SDLK_PERIOD: return KeyCode::Period;
    case SDLK_SLASH: return KeyCode::Slash;
    case SDLK_BACKSLASH: return KeyCode::Backslash;
    case SDLK_MINUS: return KeyCode::Minus;
    case SDLK_EQUALS: return KeyCode::Equals;
    case SDLK_SEMICOLON: return KeyCode::Semicolon;
    case SDLK_QUOTE: return KeyCode::Quote;
    case SDLK_LEFTBRACKET: return KeyCode::LeftBracket;
    case SDLK_RIGHTBRACKET: return KeyCode::RightBracket;
    case SDLK_BACKQUOTE: return KeyCode::BackQuote;
    case SDLK_KP_0: return KeyCode::Keypad0;
    case SDLK_KP_PERIOD: return KeyCode::KeypadPeriod;
    case SDLK_KP_DIVIDE: return KeyCode::KeypadDivide;
    case SDLK_KP_MULTIPLY: return KeyCode::KeypadMultiply;
    case SDLK_KP_MINUS: return KeyCode::KeypadMinus;
    case SDLK_KP_PLUS: return KeyCode::KeypadPlus;
    case SDLK_KP_ENTER: return KeyCode::KeypadEnter;
    case SDLK_KP_EQUALS: return KeyCode::KeypadEquals;
    default: return KeyCode::None;
  }
}

// SDL counts left, middle, right, while the engine counts left, right, middle, so the number
// cannot be passed through.
KeyCode SdlInputBackend::MouseButtonFromSdl(uint8_t button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return MouseButton(0);
    case SDL_BUTTON_RIGHT: return MouseButton(1);
    case SDL_BUTTON_MIDDLE: return MouseButton(2);
    case SDL_BUTTON_X1: return MouseButton(3);
    case SDL_BUTTON_X2: return MouseButton(4);
    default: return KeyCode::None;
  }
}

// Sizes are kept at 1 or more because ToScreen divides by the window size.
void SdlInputBackend::SetWindowSize(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight) {
  windowWidth_ = std::max(1, windowWidth);
  windowHeight_ = std::max(1, windowHeight);
  pixelWidth_ = std::max(1, pixelWidth);
  pixelHeight_ = std::max(1, pixelHeight);
}

// Scales points to pixels and flips y. With an 800x600 window and 1600x1200 pixels, the point
// (100, 50) becomes (200, 1200 - 100) = (200, 1100).
Vector2 SdlInputBackend::ToScreen(float windowX, float windowY) const {
  const float sx = static_cast<float>(pixelWidth_) / static_cast<float>(windowWidth_);
  const float sy = static_cast<float>(pixelHeight_) / static_cast<float>(windowHeight_);
  return {windowX * sx, static_cast<float>(pixelHeight_) - windowY * sy};
}

Vector2 SdlInputBackend::TouchToScreen(float normalisedX, float normalisedY) const {
  return {normalisedX * static_cast<float>(pixelWidth_), (1.0f - normalisedY) * static_cast<float>(pixelHeight_)};
}

// Edges are recorded only when the held state changes, so a repeated down or up adds nothing. A
// key pressed and let go between two samples leaves both pressed and released set with held false,
// so a quick tap is not lost.
void SdlInputBackend::SetKey(KeyCode key, bool down) {
  if (key == KeyCode::None) return;
  const size_t k = static_cast<size_t>(ToInt(key));
  if (down && !state_.held[k]) state_.pressed[k] = true;
  if (!down && state_.held[k]) state_.released[k] = true;
  state_.held[k] = down;
}

// Going through SetKey makes the keys that were held report a release in the next sample. Axes
// have no edges and are simply zeroed.
void SdlInputBackend::ReleaseAll() {
  for (int k = 1; k < kKeyCodeCount; ++k) SetKey(static_cast<KeyCode>(k), false);
  state_.axes.fill(0);
}

// On failure controller_ keeps its value, so a caller that found it null can try another device
// later.
void SdlInputBackend::OpenController(int deviceIndex) {
  SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
  if (pad == nullptr) {
    Log::Warning(std::string("input: cannot open the game controller: ") + SDL_GetError());
    return;
  }
  controller_ = pad;
  // Later events name the pad by its instance id, not by the device index used to open it.
  controllerId_ = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
  const char* name = SDL_GameControllerName(pad);
  Log::Info(std::string("input: game controller ") + (name ? name : "(unnamed)"));
}

// Ignores the removal of pads other than the open one. The old pad's buttons and axes are cleared
// before another is opened, since no further events will come to release them.
void SdlInputBackend::CloseController(SDL_JoystickID id) {
  if (controller_ == nullptr || id != controllerId_) return;
  SDL_GameControllerClose(controller_);
  controller_ = nullptr;
  controllerId_ = -1;
  for (int b = 0; b < kJoystickButtonCount; ++b) SetKey(JoystickButton(b), false);
  state_.axes.fill(0);
  // The next pad plugged in already takes over.
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (SDL_IsGameController(i)) {
      OpenController(i);
      break;
    }
  }
}

// Returns true for the input event types handled here even when the event itself is dropped, such
// as a key repeat or another pad's button.
bool SdlInputBackend::HandleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Repeats are dropped before the text step too, so holding Backspace adds a single '\b'.
      if (e.key.repeat != 0) return true;
      const bool down = e.type == SDL_KEYDOWN;
      SetKey(KeyFromSdl(e.key.keysym.sym), down);
      // Text inputs take editing keys as characters of their own.
      if (down && e.key.keysym.sym == SDLK_BACKSPACE) state_.text += '\b';
      if (down && (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER)) state_.text += '\n';
      return true;
    }
    case SDL_TEXTINPUT:
      // SDL delivers typed text as UTF-8; several events in one frame are joined in order.
      state_.text += e.text.text;
      return true;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return true;  // touches arrive as touches
      state_.mousePosition = ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID) return true;
      // The position is taken from the click itself, so the press is reported where it happened
      // even without a motion event before it.
      state_.mousePosition = ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      SetKey(MouseButtonFromSdl(e.button.button), e.type == SDL_MOUSEBUTTONDOWN);
      return true;
    case SDL_MOUSEWHEEL:
      // Added up rather than set, as several wheel events can arrive in one frame.
      state_.mouseScroll += Vector2{static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)};
      return true;
    case SDL_FINGERDOWN: {
      const Vector2 p = TouchToScreen(e.tfinger.x, e.tfinger.y);
      // Finger ids are the lowest not in use, as touch screens number them.
      int id = 0;
      while (std::any_of(touches_.begin(), touches_.end(), [&](const ActiveTouch& t) { return t.fingerId == id; })) ++id;
      // position and lastReported start equal, so the first report has a zero delta unless the
      // finger moves before the next Sample.
      touches_.push_back({static_cast<int64_t>(e.tfinger.fingerId), id, p, p, TouchPhase::Began, false});
      return true;
    }
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      for (ActiveTouch& t : touches_) {
        // An ended touch stays in the list until Sample has reported its end. Skipping it keeps a
        // new touch with the same SDL finger id from being mixed up with it.
        if (t.sdlFinger != static_cast<int64_t>(e.tfinger.fingerId) || t.ended) continue;
        t.position = TouchToScreen(e.tfinger.x, e.tfinger.y);
        if (e.type == SDL_FINGERUP) t.ended = true;
        break;
      }
      return true;
    }
    case SDL_CONTROLLERDEVICEADDED:
      // For this event which is a device index; for the removal below it is an instance id, as
      // CloseController expects.
      if (controller_ == nullptr) OpenController(e.cdevice.which);
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      CloseController(e.cdevice.which);
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      if (e.cbutton.which != controllerId_ || e.cbutton.button >= kButtonMap.size()) return true;
      const int b = kButtonMap[e.cbutton.button];
      if (b >= 0) SetKey(JoystickButton(b), e.type == SDL_CONTROLLERBUTTONDOWN);
      // The d-pad axes are rebuilt from the held buttons: right minus left and up minus down, so
      // opposite directions held together give 0.
      const float x = (state_.held[static_cast<size_t>(ToInt(JoystickButton(14)))] ? 1.0f : 0.0f) -
                      (state_.held[static_cast<size_t>(ToInt(JoystickButton(13)))] ? 1.0f : 0.0f);
      const float y = (state_.held[static_cast<size_t>(ToInt(JoystickButton(11)))] ? 1.0f : 0.0f) -
                      (state_.held[static_cast<size_t>(ToInt(JoystickButton(12)))] ? 1.0f : 0.0f);
      state_.axes[kPadX] = x;
      state_.axes[kPadY] = y;
      return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
      if (e.caxis.which != controllerId_) return true;
      const float v = StickValue(e.caxis.value);
      switch (e.caxis.axis) {
        case SDL_CONTROLLER_AXIS_LEFTX: state_.axes[kLeftX] = v; break;
        case SDL_CONTROLLER_AXIS_LEFTY: state_.axes[kLeftY] = v; break;
        case SDL_CONTROLLER_AXIS_RIGHTX: state_.axes[kRightX] = v; break;
        case SDL_CONTROLLER_AXIS_RIGHTY: state_.axes[kRightY] = v; break;
        // Triggers run from 0 to 1, so a slightly negative reading is cut to 0.
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT: state_.axes[kLeftTrigger] = std::max(0.0f, v); break;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: state_.axes[kRightTrigger] = std::max(0.0f, v); break;
        default: break;
      }
      // Left at 0.25 and right at 1 give 0.75; both fully pulled cancel out to 0.
      state_.axes[kTriggers] = state_.axes[kRightTrigger] - state_.axes[kLeftTrigger];
      return true;
    }
    default:
      return false;
  }
}

// Fills the frame and then resets the per-frame parts of state_, so it must run once per frame: a
// second call would find no edges, text or scroll.
void SdlInputBackend::Sample(int64_t /*frame*/, RawInputFrame& out) {
  out.held = state_.held;
  out.pressed = state_.pressed;
  out.released = state_.released;
  out.axes = state_.axes;
  out.mousePosition = state_.mousePosition;
  out.mouseScroll = state_.mouseScroll;
  out.text = std::move(state_.text);
  out.touches.clear();
  for (ActiveTouch& t : touches_) {
    TouchPhase phase = t.phase;
    if (phase == TouchPhase::Began) {
      // A touch that began and ended within one frame reports its end on the next one.
    } else if (t.ended) {
      phase = TouchPhase::Ended;
    } else {
      // Compared with the last report, not the last event: a finger that moves and returns between
      // two samples counts as Stationary.
      phase = (t.position.x != t.lastReported.x || t.position.y != t.lastReported.y) ? TouchPhase::Moved
                                                                                     : TouchPhase::Stationary;
    }
    out.touches.push_back({t.fingerId, t.position, t.position - t.lastReported, phase});
    t.lastReported = t.position;
    // Only takes the touch out of Began; from the next sample on the phase is worked out from
    // ended and the movement.
    t.phase = TouchPhase::Stationary;
  }
  // A touch is dropped only once its Ended phase has gone out. One that began and ended within a
  // frame is reported as Began now, kept, then reported as Ended and removed on the next sample.
  std::erase_if(touches_, [&](const ActiveTouch& t) {
    for (const Touch& reported : out.touches) {
      if (reported.fingerId == t.fingerId) return reported.phase == TouchPhase::Ended;
    }
    return false;
  });
  state_.pressed.reset();
  state_.released.reset();
  // A moved-from string has no guaranteed content, so it is emptied explicitly.
  state_.text.clear();
  state_.mouseScroll = {};
}

}  // namespace eng
