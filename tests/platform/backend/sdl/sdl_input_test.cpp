// SDL events into the input layer's frames, without a window.

#include <gtest/gtest.h>

#include <memory>

#include "platform/backend/sdl/sdl_input_backend.h"

namespace {

using eng::KeyCode;
using eng::SdlInputBackend;

// The engine's key code is used directly as the index into the pressed, held and released sets.
size_t Bit(KeyCode k) { return static_cast<size_t>(eng::ToInt(k)); }

// Starts from a zeroed event, so fields that are not set here have a defined value.
SDL_Event Key(Uint32 type, SDL_Keycode sym, int repeat = 0) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = sym;
  e.key.repeat = static_cast<Uint8>(repeat);
  return e;
}

// SDL gives finger positions as fractions of the window, 0 to 1, with y counted from the top.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

TEST(SdlInputBackendTest, KeysMapOntoTheEngineCodes) {
  struct Case {
    SDL_Keycode sdl;
    KeyCode key;
  };
  // Takes letters, digits and the keypad at both ends of their ranges, to catch a shifted mapping.
  // Caps Lock stands for keys without an engine code, which become None.
  const Case cases[] = {{SDLK_a, KeyCode::A},           {SDLK_z, KeyCode::Z},
                        {SDLK_0, KeyCode::Alpha0},      {SDLK_9, KeyCode::Alpha9},
                        {SDLK_LEFT, KeyCode::LeftArrow}, {SDLK_SPACE, KeyCode::Space},
                        {SDLK_RETURN, KeyCode::Return}, {SDLK_ESCAPE, KeyCode::Escape},
                        {SDLK_LSHIFT, KeyCode::LeftShift}, {SDLK_F12, KeyCode::F12},
                        {SDLK_KP_0, KeyCode::Keypad0},  {SDLK_KP_9, KeyCode::Keypad9},
                        {SDLK_KP_ENTER, KeyCode::KeypadEnter}, {SDLK_CAPSLOCK, KeyCode::None}};
  for (const Case& c : cases) EXPECT_EQ(SdlInputBackend::KeyFromSdl(c.sdl), c.key) << SDL_GetKeyName(c.sdl);
  EXPECT_EQ(SdlInputBackend::MouseButtonFromSdl(SDL_BUTTON_LEFT), KeyCode::Mouse0);
  EXPECT_EQ(SdlInputBackend::MouseButtonFromSdl(SDL_BUTTON_RIGHT), KeyCode::Mouse1);
  EXPECT_EQ(SdlInputBackend::MouseButtonFromSdl(SDL_BUTTON_MIDDLE), KeyCode::Mouse2);
}

TEST(SdlInputBackendTest, ATapWithinOneFrameIsSeenAsPressedAndReleased) {
  SdlInputBackend backend;
  eng::RawInputFrame frame;
  backend.HandleEvent(Key(SDL_KEYDOWN, SDLK_x));
  backend.HandleEvent(Key(SDL_KEYDOWN, SDLK_x, 1));  // auto-repeat is not a new press
  backend.HandleEvent(Key(SDL_KEYUP, SDLK_x));
  // Sample gathers all events since the previous call. The press and the release both show as
  // edges, while held tells the state at the end, which is up.
  backend.Sample(1, frame);
  EXPECT_TRUE(frame.pressed[Bit(KeyCode::X)]);
  EXPECT_TRUE(frame.released[Bit(KeyCode::X)]);
  EXPECT_FALSE(frame.held[Bit(KeyCode::X)]);
  // The same frame object is passed again, so Sample must also clear what the last call left in
  // it.
  backend.Sample(2, frame);
  EXPECT_FALSE(frame.pressed[Bit(KeyCode::X)]) << "edges last one frame";
  EXPECT_FALSE(frame.released[Bit(KeyCode::X)]);

  backend.HandleEvent(Key(SDL_KEYDOWN, SDLK_LEFT));
  backend.Sample(3, frame);
  EXPECT_TRUE(frame.held[Bit(KeyCode::LeftArrow)]);
  // Needs no key-up event, yet the next frame must report a proper release, so that game code
  // waiting for one is not left hanging.
  backend.ReleaseAll();  // the window lost the focus
  backend.Sample(4, frame);
  EXPECT_FALSE(frame.held[Bit(KeyCode::LeftArrow)]);
  EXPECT_TRUE(frame.released[Bit(KeyCode::LeftArrow)]);
}

TEST(SdlInputBackendTest, TextAndEditingKeysArriveAsCharacters) {
  SdlInputBackend backend;
  eng::RawInputFrame frame;
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  // The two escaped bytes are one accented letter in UTF-8, and they must come through unchanged.
  std::snprintf(text.text.text, sizeof text.text.text, "%s", "h\xc3\xa9");
  backend.HandleEvent(text);
  // These two keys bring no text event, so the backend adds their characters itself, in the order
  // the events came.
  backend.HandleEvent(Key(SDL_KEYDOWN, SDLK_BACKSPACE));
  backend.HandleEvent(Key(SDL_KEYDOWN, SDLK_RETURN));
  backend.Sample(1, frame);
  EXPECT_EQ(frame.text, "h\xc3\xa9\b\n");
  backend.Sample(2, frame);
  EXPECT_EQ(frame.text, "");
}

TEST(SdlInputBackendTest, MouseAndTouchesUseScreenPixelsFromTheBottomLeft) {
  SdlInputBackend backend;
  // Mouse events come in window points and are scaled by 1280 / 640 = 2. The y axis is then turned
  // over: 80 points is 160 pixels from the top, or 800 from the bottom.
  backend.SetWindowSize(640, 480, 1280, 960);  // a HiDPI window: two pixels per point
  eng::RawInputFrame frame;
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.x = 100;
  motion.motion.y = 80;
  backend.HandleEvent(motion);
  backend.Sample(1, frame);
  EXPECT_FLOAT_EQ(frame.mousePosition.x, 200);
  EXPECT_FLOAT_EQ(frame.mousePosition.y, 960 - 160);

  // 0.5 * 1280 = 640 across, and 0.25 * 960 = 240 from the top, which is 720 from the bottom.
  // SDL's ids 77 and 78 are replaced by small ids counted from 0.
  backend.HandleEvent(Finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f));
  backend.HandleEvent(Finger(SDL_FINGERDOWN, 78, 0.1f, 0.1f));
  backend.Sample(2, frame);
  ASSERT_EQ(frame.touches.size(), 2u);
  EXPECT_EQ(frame.touches[0].fingerId, 0);
  EXPECT_EQ(frame.touches[1].fingerId, 1);
  EXPECT_EQ(frame.touches[0].phase, eng::TouchPhase::Began);
  EXPECT_FLOAT_EQ(frame.touches[0].position.x, 640);
  EXPECT_FLOAT_EQ(frame.touches[0].position.y, 720);

  // The finger goes from 720 to 480 pixels above the bottom, a delta of -240.
  backend.HandleEvent(Finger(SDL_FINGERMOTION, 77, 0.5f, 0.5f));
  // A lifted finger is still listed in this frame, as Ended, and leaves the list in the next. Only
  // then is its id free.
  backend.HandleEvent(Finger(SDL_FINGERUP, 78, 0.1f, 0.1f));
  backend.Sample(3, frame);
  ASSERT_EQ(frame.touches.size(), 2u);
  EXPECT_EQ(frame.touches[0].phase, eng::TouchPhase::Moved);
  EXPECT_FLOAT_EQ(frame.touches[0].deltaPosition.y, -240);
  EXPECT_EQ(frame.touches[1].phase, eng::TouchPhase::Ended);

  // A finger that lifts in the frame it landed is seen landing, then lifting.
  backend.HandleEvent(Finger(SDL_FINGERDOWN, 79, 0.9f, 0.9f));
  backend.HandleEvent(Finger(SDL_FINGERUP, 79, 0.9f, 0.9f));
  // Finger 77 sent no event since the last sample and so is Stationary. Finger 79 has sent both
  // down and up, but its lift is kept back until the next frame.
  backend.Sample(4, frame);
  ASSERT_EQ(frame.touches.size(), 2u);
  EXPECT_EQ(frame.touches[0].phase, eng::TouchPhase::Stationary);
  EXPECT_EQ(frame.touches[1].fingerId, 1) << "the freed id is taken again";
  EXPECT_EQ(frame.touches[1].phase, eng::TouchPhase::Began);
  backend.Sample(5, frame);
  ASSERT_EQ(frame.touches.size(), 2u);
  EXPECT_EQ(frame.touches[1].phase, eng::TouchPhase::Ended);
  // Finger 79 is gone, and finger 77, which was never lifted, is the one left.
  backend.Sample(6, frame);
  EXPECT_EQ(frame.touches.size(), 1u);
}

}  // namespace

namespace {

// A game controller made by SDL itself, so the mapping runs without hardware.
class VirtualPadTest : public ::testing::Test {
 protected:
  // The pad is attached before the backend is made. The test opens its own joystick handle,
  // because it needs one to set the virtual axes and buttons.
  void SetUp() override {
    ASSERT_EQ(SDL_Init(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS), 0) << SDL_GetError();
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    // With as many axes and buttons as SDL's controller enums have, the enum values can serve as
    // raw joystick indices in the test.
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "test pad";
    index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index, 0) << SDL_GetError();
    ASSERT_TRUE(SDL_IsGameController(index));
    backend = std::make_unique<SdlInputBackend>();
    joystick = SDL_JoystickOpen(index);
    ASSERT_NE(joystick, nullptr);
  }
  void TearDown() override {
    // The backend goes before the joystick is closed and SDL is shut down. The checks below matter
    // because TearDown also runs after a SetUp that failed halfway.
    backend.reset();
    if (joystick) SDL_JoystickClose(joystick);
    if (index >= 0) SDL_JoystickDetachVirtual(index);
    SDL_Quit();
  }
  // Lets SDL turn the joystick's state into controller events, and hands them over.
  eng::RawInputFrame Frame() {
    // Without this update, values set on the virtual joystick would not yet be events to poll.
    SDL_JoystickUpdate();
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) backend->HandleEvent(e);
    eng::RawInputFrame frame;
    backend->Sample(++count, frame);
    return frame;
  }
  int index = -1;
  int64_t count = 0;
  SDL_Joystick* joystick = nullptr;
  std::unique_ptr<SdlInputBackend> backend;
};

TEST_F(VirtualPadTest, SticksTriggersAndButtonsLandOnTheNamedAxesAndJoystickButtons) {
  // Clears out the events that attaching the pad has queued, before any input is set.
  Frame();
  // The raw range is -32768 to 32767, and both ends must map to a full 1 or -1. 16384 is just over
  // half, hence the tolerance for the right stick.
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, 32767);
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, -32768);
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_RIGHTX, 16384);
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_START, SDL_PRESSED);
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_PRESSED);
  eng::RawInputFrame f = Frame();
  // The array counts from 0 and the axis names from 1, so Axis01 is axes[0]. The right trigger
  // shows on two axes, and d-pad left as both an axis and a button.
  EXPECT_FLOAT_EQ(f.axes[0], 1) << "Axis01: left stick x";
  EXPECT_FLOAT_EQ(f.axes[1], -1) << "Axis02: left stick y, up is negative";
  EXPECT_NEAR(f.axes[3], 0.5f, 1e-3) << "Axis04: right stick x";
  EXPECT_FLOAT_EQ(f.axes[9], 1) << "Axis10: right trigger";
  EXPECT_FLOAT_EQ(f.axes[2], 1) << "Axis03: triggers together";
  EXPECT_FLOAT_EQ(f.axes[5], -1) << "Axis06: d-pad x";
  EXPECT_TRUE(f.pressed[Bit(eng::JoystickButton(0))]) << "A";
  EXPECT_TRUE(f.held[Bit(eng::JoystickButton(10))]) << "start is the menu button";
  EXPECT_TRUE(f.held[Bit(eng::JoystickButton(13))]) << "d-pad left";
  EXPECT_FALSE(f.held[Bit(eng::JoystickButton(1))]);

  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, SDL_RELEASED);
  f = Frame();
  EXPECT_TRUE(f.released[Bit(eng::JoystickButton(0))]);
  EXPECT_FALSE(f.held[Bit(eng::JoystickButton(0))]);

  // Unplugged: nothing stays pushed or held.
  backend->HandleEvent([&] {
    // The event is made by hand, as the pad itself stays attached with its stick pushed and start
    // down. For a removal, which holds the instance id, not the device index.
    SDL_Event e{};
    e.type = SDL_CONTROLLERDEVICEREMOVED;
    e.cdevice.which = SDL_JoystickInstanceID(joystick);
    return e;
  }());
  eng::RawInputFrame after;
  // Samples directly rather than through Frame(), so no further SDL events are polled in between.
  backend->Sample(++count, after);
  EXPECT_FLOAT_EQ(after.axes[0], 0);
  EXPECT_FALSE(after.held[Bit(eng::JoystickButton(10))]);
}

}  // namespace
