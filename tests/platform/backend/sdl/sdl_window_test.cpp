// The game in a window under a private Xvfb display: what a player sees and what reaches the
// game when they press keys and click.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <sys/wait.h>

#include "platform/backend/sdl/sdl_runner.h"
#include "platform/backend/sdl/sdl_system.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/hud/hud_button.h"
#include "platform/hud/hud_system.h"
#include "platform/input/input_system.h"
#include "platform/render/render_system.h"
#include "platform/core/screen.h"
#include "sdl_test_support.h"

namespace {

using eng::testing::Near;
using eng::testing::Rgb;
using eng::testing::ToRgb;

// What the scene's HUD button and the frames tell the game.
class WindowProbe : public eng::Component {
  // The macro also declares Describe, which is why the class body has none and the definition
  // follows below.
  FK_COMPONENT(WindowProbe)

 public:
  // Arguments of the button's calls in order, so both the number of clicks and the value passed
  // can be checked.
  std::vector<int> clicks;
  // Counts frames in which Space went down, not frames in which it is held.
  int spaceDowns = 0;
  void Clicked(int value) { clicks.push_back(value); }
  void OnFrame() override {
    if (eng::Input::GetKeyDown(eng::KeyCode::Space)) ++spaceDowns;
  }
};

// Registers the handler by name. No code here calls Clicked directly, so the button in the scene
// depends on this entry.
void WindowProbe::Describe(eng::ClassBuilder<WindowProbe>& c) { c.Method("Clicked", &WindowProbe::Clicked); }

constexpr int kWidth = 640, kHeight = 480;
// About (26, 26, 51) in 8-bit colour. It has to agree with the camera background in the fixture
// scene.
const Rgb kBackground = ToRgb({0.1f, 0.1f, 0.2f, 1});
const Rgb kGreen{0, 200, 0}, kBlue{0, 0, 220};

// Builds a private display, a temporary copy of the fixture assets and an engine. Each test then
// opens its own runner, because the options differ between tests.
class SdlWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    bool missing = false;
    // The screen is larger than the 640x480 window, which leaves room for the later resize to
    // 800x600.
    const std::string error = xvfb.Start(1280, 720, missing);
    // A skip leaves SetUp here, yet gtest still calls TearDown, so runner and folder may be unset
    // there.
    if (missing) GTEST_SKIP() << "windowed tests skipped: " << error;
    ASSERT_EQ(error, "");
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Component types are registered before a test's Start loads the scene that uses them.
    eng::RegisterRenderComponents();
    eng::RegisterHudComponents();
    eng::RegisterComponent<WindowProbe>();
    folder = eng::testing::FreshFolder("fk-sdl-test");
    assets = folder / "assets";
    // Working on a copy lets the picture below be written among the assets, and TearDown removes
    // it with the folder.
    std::filesystem::copy(std::filesystem::path(FK_TEST_FIXTURES) / "sdl", assets,
                          std::filesystem::copy_options::recursive);
    // Green on the left and blue on the right. The mirrored sprite in the screenshot test must
    // show them swapped.
    ASSERT_EQ(eng::testing::WriteTwoTone(assets / "art" / "twotone.png", 100, 50, kGreen, kBlue), "");
    eng::EngineConfig config;
    config.assetsDir = assets.string();
    engine = std::make_unique<eng::Engine>(config);
  }
  void TearDown() override {
    // The picture has to be taken while the window still exists, hence before the runner is reset.
    if (const char* keep = std::getenv("FK_KEEP_SCREENSHOT"); keep && runner && runner->Window()) {
      runner->SaveScreenshot(keep);
    }
    // The runner was built on a reference to the engine, so it goes first. The display is a member
    // and outlasts both.
    runner.reset();
    engine.reset();
    std::error_code ec;
    if (!folder.empty()) std::filesystem::remove_all(folder, ec);
    // The screen size is static state that outlives the fixture. Without the reset, the next test
    // would start with this one's size.
    eng::Screen::ResetToDefault();
  }
  // Size, pacing and sound are overwritten whatever the caller passes; the other options go
  // through unchanged. Only a start that succeeds fits here, since an error text fails the test.
  eng::SdlRunner& Open(eng::SdlRunnerOptions options = {}) {
    options.width = kWidth;
    options.height = kHeight;
    options.pace = false;
    options.sound = false;
    runner = std::make_unique<eng::SdlRunner>(*engine, options);
    const std::string error = runner->Start("window_test");
    EXPECT_EQ(error, "");
    return *runner;
  }
  // SDL_PushEvent returns 1 when the event is queued, 0 when a filter drops it and a negative
  // number on error. The ASSERT leaves only this helper, so the calling test runs on after a
  // failure.
  void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  WindowProbe* Probe() { return engine->FindObjectOfType<WindowProbe>(); }

  eng::testing::XvfbDisplay xvfb;
  std::filesystem::path folder, assets;
  std::unique_ptr<eng::Engine> engine;
  std::unique_ptr<eng::SdlRunner> runner;
};

TEST_F(SdlWindowTest, ScreenshotAfterFramesShowsTheSceneThroughTheCameraInSortingOrder) {
  eng::SdlRunnerOptions options;
  options.screenshotFile = folder / "shots" / "frame120.png";
  options.screenshotFrame = 120;
  eng::SdlRunner& r = Open(options);
  EXPECT_EQ(eng::Screen::width(), kWidth);
  EXPECT_EQ(eng::Screen::height(), kHeight);
  // Run returns the number of frames played. All 120 are needed, as the picture is due at frame
  // 120.
  EXPECT_EQ(r.Run(120), 120);
  ASSERT_TRUE(r.ScreenshotWritten()) << r.ScreenshotError();

  eng::testing::Image shot;
  ASSERT_TRUE(eng::testing::LoadPng(options.screenshotFile, shot));
  EXPECT_EQ(shot.width, kWidth);
  EXPECT_EQ(shot.height, kHeight);

  // Pixels from the top-left; 48 pixels per unit, world (10, 0) at (320, 240).
  const Rgb ghost = ToRgb(eng::ColorForName("ghost"));
  struct Case {
    const char* what;
    int x, y;
    Rgb want;
  };
  // By the scale above, pixel (344, 216) is world (10.5, 0.5). The two scaled-tile points lie 18
  // pixels apart, less than half a 48-pixel unit, so a full-size tile centred on the first would
  // cover both. The half-transparent case expects the plain average of ghost and background, and
  // the tolerance of 4 absorbs rounding.
  const Case cases[] = {
      {"background beside the sprites", 20, 20, kBackground},
      {"backdrop where nothing covers it", 230, 330, ToRgb(eng::ColorForName("backdrop"))},
      {"middle over the backdrop", 280, 280, ToRgb(eng::ColorForName("middle"))},
      {"front (higher order, farther) over middle", 344, 216, ToRgb(eng::ColorForName("front"))},
      {"same order: the nearer on top", 176, 144, ToRgb(eng::ColorForName("near"))},
      {"tile row along the bottom", 320, 470, ToRgb(eng::ColorForName("ground"))},
      {"tile scaled down inside its cell", 440, 360, ToRgb(eng::ColorForName("ground"))},
      {"outside the scaled tile", 458, 360, kBackground},
      {"mirrored art: its right half on the left", 114, 288, kBlue},
      {"mirrored art: its left half on the right", 142, 288, kGreen},
      {"half-transparent material", 608, 240,
       {(ghost.r + kBackground.r) / 2, (ghost.g + kBackground.g) / 2, (ghost.b + kBackground.b) / 2}},
      {"HUD button", 520, 390, ToRgb(eng::ColorForName("button"))},
  };
  // EXPECT lets the loop go on after a mismatch, so one run reports each wrong pixel by its
  // description.
  for (const Case& c : cases) EXPECT_TRUE(Near(shot.At(c.x, c.y), c.want, 4)) << c.what;

  // Texts: white strokes inside their boxes, none outside.
  auto brightIn = [&](int x0, int y0, int x1, int y1) {
    // Counting bright pixels avoids depending on exact glyph shapes. The right and bottom edges
    // are excluded, and all three channels must exceed 200, which rules out the background and
    // both art colours.
    int bright = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        const Rgb p = shot.At(x, y);
        if (p.r > 200 && p.g > 200 && p.b > 200) ++bright;
      }
    }
    return bright;
  };
  // World (14, 2) is pixel (320 + 4 * 48, 240 - 2 * 48) = (512, 144), the middle of this box.
  EXPECT_GT(brightIn(490, 120, 536, 168), 30) << "world text at (14, 2)";
  EXPECT_GT(brightIn(40, 25, 200, 55), 30) << "HUD label at the top left";
  EXPECT_EQ(brightIn(250, 20, 300, 60), 0) << "nothing bright between them";
  // The light's centre glows well above the background.
  EXPECT_GT(shot.At(32, 96).r, 200);
  // Sixty pixels are 1.25 units from the centre, where red must be back to within 5 of the
  // background.
  EXPECT_LT(shot.At(32 + 60, 96).r, kBackground.r + 5) << "its glow ends at its radius";
}

TEST_F(SdlWindowTest, KeyAndClickThroughTheEventQueueReachInputAndTheHudButton) {
  eng::SdlRunner& r = Open();
  ASSERT_TRUE(r.RunOneFrame());
  const Uint32 window = SDL_GetWindowID(r.Window());

  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.windowID = window;
  key.key.state = SDL_PRESSED;
  key.key.keysym.sym = SDLK_SPACE;
  key.key.keysym.scancode = SDL_SCANCODE_SPACE;
  // A queued event takes effect in the next RunOneFrame, so each Push is followed by a frame
  // before anything is checked.
  Push(key);
  ASSERT_TRUE(r.RunOneFrame());
  EXPECT_TRUE(eng::Input::GetKeyDown(eng::KeyCode::Space));
  EXPECT_TRUE(eng::Input::GetKey(eng::KeyCode::Space));
  // The probe reads the key during its own frame call, while the checks above read it after the
  // frame. Both must see the same press.
  EXPECT_EQ(Probe()->spaceDowns, 1);
  ASSERT_TRUE(r.RunOneFrame());
  EXPECT_FALSE(eng::Input::GetKeyDown(eng::KeyCode::Space)) << "went down once";
  EXPECT_TRUE(eng::Input::GetKey(eng::KeyCode::Space)) << "still held";
  key.type = SDL_KEYUP;
  key.key.state = SDL_RELEASED;
  Push(key);
  ASSERT_TRUE(r.RunOneFrame());
  EXPECT_TRUE(eng::Input::GetKeyUp(eng::KeyCode::Space));
  EXPECT_FALSE(eng::Input::GetKey(eng::KeyCode::Space));

  // A click on the HUD button at window pixel (520, 390): press in one frame, release in the next.
  SDL_Event click{};
  click.type = SDL_MOUSEBUTTONDOWN;
  click.button.windowID = window;
  click.button.button = SDL_BUTTON_LEFT;
  click.button.state = SDL_PRESSED;
  click.button.clicks = 1;
  click.button.x = 520;
  click.button.y = 390;
  Push(click);
  ASSERT_TRUE(r.RunOneFrame());
  EXPECT_TRUE(eng::Input::GetMouseButtonDown(0));
  EXPECT_FLOAT_EQ(eng::Input::MousePosition().x, 520);
  // 480 - 390 = 90, the same y that the input script test below uses for this button.
  EXPECT_FLOAT_EQ(eng::Input::MousePosition().y, kHeight - 390) << "screen y counts from the bottom";
  EXPECT_TRUE(Probe()->clicks.empty()) << "a click needs the release";
  click.type = SDL_MOUSEBUTTONUP;
  click.button.state = SDL_RELEASED;
  Push(click);
  ASSERT_TRUE(r.RunOneFrame());
  // The 3 comes from the scene's button, not from this test.
  EXPECT_EQ(Probe()->clicks, std::vector<int>{3});
  EXPECT_EQ(engine->Find("PlayButton")->GetComponent<eng::HudButton>()->ClickCount(), 1);

  // A click beside the button does nothing.
  click.button.x = 300;
  click.type = SDL_MOUSEBUTTONDOWN;
  Push(click);
  ASSERT_TRUE(r.RunOneFrame());
  click.type = SDL_MOUSEBUTTONUP;
  Push(click);
  ASSERT_TRUE(r.RunOneFrame());
  EXPECT_EQ(Probe()->clicks.size(), 1u);
}

TEST_F(SdlWindowTest, AnInputScriptPlaysInPlaceOfTheDevicesAndABadOneStopsTheStart) {
  {
    // The temporary stream closes at the end of the statement, so the script is complete on disk
    // before the runner reads it.
    std::ofstream(folder / "click.input") << "frame 2: down Space\nframe 4: click 520 90\n";
    eng::SdlRunnerOptions options;
    options.inputScript = folder / "click.input";
    eng::SdlRunner& r = Open(options);
    // Six frames reach past the click at frame 4, leaving time for its release.
    for (int i = 0; i < 6; ++i) ASSERT_TRUE(r.RunOneFrame());
    EXPECT_EQ(Probe()->spaceDowns, 1);
    EXPECT_EQ(Probe()->clicks, std::vector<int>{3}) << "the scripted click at the button's screen pixels";
  }
  // Assigning a new runner would construct it before destroying the old one. The reset closes the
  // first window beforehand.
  runner.reset();
  std::ofstream(folder / "bad.input") << "frame two: down Space\n";
  // Open expects an empty error, so the failing start is set up by hand. The word "two" is not a
  // frame number, and the error must name the script file.
  eng::SdlRunnerOptions options;
  options.inputScript = folder / "bad.input";
  options.width = kWidth;
  options.height = kHeight;
  options.sound = false;
  runner = std::make_unique<eng::SdlRunner>(*engine, options);
  EXPECT_NE(runner->Start("window_test").find("bad.input"), std::string::npos);
}

TEST_F(SdlWindowTest, ClosingTheWindowEndsTheRun) {
  eng::SdlRunner& r = Open();
  ASSERT_TRUE(r.RunOneFrame());
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);
  // The quit event is already queued, so the run ends before counting a frame. The 1000 is only an
  // upper limit.
  EXPECT_EQ(r.Run(1000), 0);
}

TEST_F(SdlWindowTest, SystemServicesAnswerFromTheDisplayAndResizeTheWindow) {
  eng::SdlRunnerOptions options;
  options.settings = eng::Settings();
  options.dataFolder = folder;
  eng::SdlRunner& r = Open(options);
  eng::SystemServices& system = eng::SystemServices::Current();
  // The pointer cast yields null for any other implementation, so this proves that the SDL one is
  // current.
  ASSERT_NE(dynamic_cast<eng::SdlSystem*>(&system), nullptr);
  EXPECT_EQ(system.ScreenSize(), (eng::Resolution{1280, 720})) << "the Xvfb screen";
  const auto modes = system.SupportedResolutions();
  EXPECT_NE(std::find(modes.begin(), modes.end(), eng::Resolution{1280, 720}), modes.end());
  EXPECT_FALSE(system.IsFullScreen());

  system.SetClipboardText("level 7 code");
  EXPECT_EQ(system.ClipboardText(), "level 7 code");

  system.SetResolution(800, 600, false);
  // The X server handles the resize asynchronously. The loop polls for up to 30 frames with 10 ms
  // pauses, about 0.3 seconds, and stops once the new width arrives.
  for (int i = 0; i < 30 && eng::Screen::width() != 800; ++i) {
    ASSERT_TRUE(r.RunOneFrame());
    SDL_Delay(10);
  }
  EXPECT_EQ(eng::Screen::width(), 800);
  EXPECT_EQ(eng::Screen::height(), 600);

  eng::Input::SetCursorVisible(false);
  ASSERT_TRUE(r.RunOneFrame());
  EXPECT_FALSE(system.IsCursorVisible());
}

TEST(SdlNoDisplayTest, StartSaysThereIsNoDisplayAndPointsToHeadless) {
  // Each of these could give SDL a video driver. The change lasts for the whole process, so later
  // windowed tests rely on XvfbDisplay to set DISPLAY again.
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  unsetenv("SDL_VIDEODRIVER");
  eng::Engine engine;
  eng::SdlRunner runner(engine);
  const std::string error = runner.Start("any");
  EXPECT_NE(error.find("no display"), std::string::npos) << error;
  EXPECT_NE(error.find("--headless"), std::string::npos) << error;
  // After a failed start a frame is refused by returning false.
  EXPECT_FALSE(runner.RunOneFrame());
}

}  // namespace

#ifdef FK_GAME_EXE
namespace {

// Status stays -1 when the command could not be launched or did not exit normally.
struct GameRun {
  int status = -1;
  std::string output;
};

// The shell splits args, so paths in it must contain no spaces or shell characters. Standard error
// is merged into the output to catch messages from either stream.
GameRun RunGameExe(const std::string& args) {
  GameRun r;
  const std::string command = std::string(FK_GAME_EXE) + " " + args + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return r;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) r.output.append(buffer, n);
  // Reading to the end first keeps the child from blocking on a full pipe; pclose then waits for
  // it and returns its wait status.
  const int status = pclose(pipe);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

TEST(GameWindow, PlayCommandOpensTheWindowAndWritesTheScreenshot) {
  eng::testing::XvfbDisplay xvfb;
  bool missing = false;
  const std::string error = xvfb.Start(1280, 720, missing);
  if (missing) GTEST_SKIP() << "windowed tests skipped: " << error;
  ASSERT_EQ(error, "");
  const std::filesystem::path folder = eng::testing::FreshFolder("fk-sdl-game");
  const std::filesystem::path shot = folder / "game.png";
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  // The game's own process does not pin the X and GL client libraries the way this test does
  // (see sanitizer_support.cpp), so a sanitizer build would report their allocations at exit.
  setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
  // The call blocks until the game exits, so the test relies on the game ending by itself after
  // the picture. No none.conf is created, which leaves the default settings in force.
  GameRun r = RunGameExe("--data-dir " + (folder / "data").string() + " --settings " + (folder / "none.conf").string() +
                         " --screenshot " + shot.string() + " --screenshot-frame 20");
  EXPECT_EQ(r.status, 0) << r.output;
  eng::testing::Image image;
  ASSERT_TRUE(eng::testing::LoadPng(shot, image)) << r.output;
  EXPECT_EQ(image.width, 1280) << "the settings' default window";
  EXPECT_EQ(image.height, 720);
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
}

TEST(GameWindow, PlayCommandWithoutADisplaySaysSoAndSuggestsHeadless) {
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  unsetenv("SDL_VIDEODRIVER");
  const std::filesystem::path folder = eng::testing::FreshFolder("fk-sdl-game");
  GameRun r = RunGameExe("--data-dir " + (folder / "data").string() + " --settings " + (folder / "none.conf").string());
  // The child inherits the cleared environment. Exactly 1 is expected, which tells a reported
  // error from the -1 of an abnormal end.
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.output.find("no display"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("--headless"), std::string::npos) << r.output;
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
}

}  // namespace
#endif
