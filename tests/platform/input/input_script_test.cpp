/*
 * Checks the input script parser and the backend that plays a parsed script back frame by frame.
 * The failure tests look for fragments of the error text that parsing or loading returns, where an
 * empty string means success. The playback tests parse a script, hand it to a backend, and sample
 * ascending frames from 1 into one reused raw frame, comparing the pointer, key, touch and text
 * state each time.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/input/input_script.h"

namespace {

// Returns only the error text; the parsed script is thrown away. The name "run.input" is what the
// expected messages begin with.
std::string ParseError(const std::string& text) {
  eng::InputScript script;
  return eng::InputScript::Parse(text, "run.input", script);
}

TEST(InputScript, BadLinesFailNamingTheLineAndTheProblem) {
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {"# keys\nframe 3: down Spcae\n", "run.input:2: unknown key name \"Spcae\""},
      {"frame 3: tap None", "run.input:1: unknown key name \"None\""},
      {"frame 0: down Space", "run.input:1: frame number \"0\""},
      {"frame x: down Space", "frame number \"x\""},
      {"down Space", "run.input:1: expects \"frame N: command\""},
      {"frame 2: press Space", "unknown command \"press\""},
      {"frame 2: down", "\"down\" expects: a key name"},
      {"frame 2: axis Axis29 1", "unknown axis name \"Axis29\""},
      {"frame 2: axis Axis01 1.5", "axis value \"1.5\""},
      {"frame 2: axis Axis01 nan", "axis value \"nan\""},
      {"frame 2: click 10", "\"click\" expects: x y"},
      {"frame 2: drag 0 0 10 10 0", "drag frames \"0\""},
      {"frame 2: touch 0 moved 1 1", "run.input:1: touch 0 moved without beginning"},
      {"frame 2: touch 0 began 1 1\nframe 3: touch 0 began 2 2", "run.input:2: touch 0 began while already down"},
      {"frame 2: touch 0 hover 1 1", "unknown touch phase \"hover\""},
      {"frame 2: text", "\"text\" expects"},
      {"frame 2: text a\\qb", "unknown escape \\q"},
  };
  for (const Case& c : cases) {
    const std::string error = ParseError(c.text);
    EXPECT_NE(error.find(c.message), std::string::npos) << c.text << " -> " << error;
  }
}

TEST(InputScript, AScriptThatAsksForTooManyEventsInAllIsRefused) {
  // Each drag is within its own limit; together they would be millions of events.
  std::string drags;
  for (int i = 0; i < 300; ++i) drags += "frame " + std::to_string(i + 1) + ": drag 0 0 100 100 100000\n";
  const std::string error = ParseError(drags);
  EXPECT_NE(error.find("run.input:3: the script holds more than 250000 input events in all"), std::string::npos)
      << error;
  EXPECT_EQ(ParseError("frame 1: drag 0 0 100 100 100000\nframe 2: drag 0 0 100 100 100000\n"), "");
}

TEST(InputScript, OnlyARegularFileIsLoaded) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "fk-input-script-folder";
  std::filesystem::create_directories(folder);
  eng::InputScript script;
  // The checks use EXPECT rather than ASSERT, so a failure still reaches remove_all and leaves no
  // folder behind.
  const std::string error = eng::InputScript::LoadFile(folder.string(), script);
  EXPECT_NE(error.find("is a folder, not a regular file"), std::string::npos) << error;
  const std::string missing = eng::InputScript::LoadFile((folder / "none.input").string(), script);
  EXPECT_NE(missing.find("none.input"), std::string::npos) << missing;
  std::filesystem::remove_all(folder);
}

TEST(InputScript, ClickAndDragExpandIntoFramesAndLinesSortByFrame) {
  eng::InputScript script;
  ASSERT_EQ(eng::InputScript::Parse("frame 9: tap Return\r\nframe 6: click 400 300\nframe 1: drag 0 0 30 0 3\n",
                                    "run.input", script),
            "");
  eng::ScriptInputBackend backend(script);
  eng::RawInputFrame raw;
  std::vector<float> mouseX;
  std::vector<bool> mouseHeld;
  // The drag covers 30 pixels in 3 frames, 10 in each of frames 2..4. In frame 5 the button is let
  // go without moving, and the pointer stays at 30 until the click places it at 400.
  for (int frame = 1; frame <= 7; ++frame) {
    backend.Sample(frame, raw);
    mouseX.push_back(raw.mousePosition.x);
    mouseHeld.push_back(raw.held[static_cast<size_t>(eng::ToInt(eng::KeyCode::Mouse0))]);
  }
  EXPECT_EQ(mouseX, (std::vector<float>{0, 10, 20, 30, 30, 400, 400}));
  // Drag: down in 1, moved over 2..4, let go in 5; the click presses in 6 and lets go in 7.
  EXPECT_EQ(mouseHeld, (std::vector<bool>{true, true, true, true, false, true, false}));
  // The tap comes first in the text yet sets the last frame. Sampling stopped at 7, so the 9 comes
  // from the script itself.
  EXPECT_EQ(script.LastFrame(), 9);
}

// Frame 2 has no line, so the held touch is reported as Stationary with no delta. The end in frame
// 4 gives no position and keeps the last one, (130, 190). The move in between yields (130 - 100,
// 190 - 200) = (30, -10).
TEST(InputScript, TouchesStayDownStationaryUntilTheyEnd) {
  eng::InputScript script;
  ASSERT_EQ(eng::InputScript::Parse("frame 1: touch 3 began 100 200\n"
                                    "frame 3: touch 3 moved 130 190\n"
                                    "frame 4: touch 3 ended\n"
                                    "frame 4: text hi\\n\n",
                                    "t", script),
            "");
  eng::ScriptInputBackend backend(script);
  eng::RawInputFrame raw;
  struct Expect {
    size_t count;
    eng::TouchPhase phase;
    eng::Vector2 position, delta;
  } expected[] = {
      {1, eng::TouchPhase::Began, {100, 200}, {0, 0}},
      {1, eng::TouchPhase::Stationary, {100, 200}, {0, 0}},
      {1, eng::TouchPhase::Moved, {130, 190}, {30, -10}},
      {1, eng::TouchPhase::Ended, {130, 190}, {0, 0}},
      {0, eng::TouchPhase::Began, {}, {}},
  };
  for (int frame = 1; frame <= 5; ++frame) {
    backend.Sample(frame, raw);
    const Expect& e = expected[frame - 1];
    ASSERT_EQ(raw.touches.size(), e.count) << frame;
    // With no touch there is no element 0 to read, so the phase in the last row is only a filler.
    if (e.count == 0) continue;
    EXPECT_EQ(raw.touches[0].fingerId, 3);
    EXPECT_EQ(raw.touches[0].phase, e.phase) << frame;
    EXPECT_EQ(raw.touches[0].position, e.position) << frame;
    EXPECT_EQ(raw.touches[0].deltaPosition, e.delta) << frame;
    EXPECT_EQ(raw.text, frame == 4 ? "hi\n" : "") << frame;
  }
}

}  // namespace
