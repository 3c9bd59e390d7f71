/*
 * Checks the art manifest from JSON text to the names of pictures and the files behind them. Most
 * tests parse a short text, look up an entry and ask which names it uses or which frame is due.
 * Parsing reports through its returned string, where empty means success. The last test works on
 * real files in a temporary folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/render/art_manifest.h"

namespace {

// A parse error is recorded as a failure but does not stop the test, so the caller still gets a
// manifest to look into.
eng::ArtManifest Parsed(const std::string& text) {
  eng::ArtManifest m;
  EXPECT_EQ(eng::ArtManifest::Parse(text, "art.json", m), "");
  return m;
}

TEST(ArtManifest, ReadsSizesPivotsFramesAndFlags) {
  const eng::ArtManifest m = Parsed(R"(// comment
    {"fuzzlet": {"size": [5.4, 5.4], "pivot": [0.5, 0], "states": {"walking": ["w0", "w1", "w2"]},
                 "frames": ["i0", "i1"], "fps": 4},
     "rock": {"autotile": true, "ownColour": true}})");
  const eng::ArtInfo* f = m.Find("fuzzlet");
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(f->hasSize);
  EXPECT_FLOAT_EQ(f->size.x, 5.4f);
  EXPECT_FLOAT_EQ(f->pivot.y, 0);
  EXPECT_FALSE(f->ownColour);
  EXPECT_TRUE(m.Find("rock")->autotile);
  EXPECT_TRUE(m.Find("rock")->ownColour);
  EXPECT_EQ(m.Find("gem"), nullptr);
  // Four neighbours, each filled or not, give 16 names; the remaining ones go beyond those
  // combinations.
  EXPECT_EQ(m.NamesFor("rock").size(), 20u);
  // The entry's own name comes first, then the frames of its state, then the default frames. A
  // name without an entry yields just itself.
  EXPECT_EQ(m.NamesFor("fuzzlet"), (std::vector<std::string>{"fuzzlet", "w0", "w1", "w2", "i0", "i1"}));
  EXPECT_EQ(m.NamesFor("gem"), std::vector<std::string>{"gem"});
}

TEST(ArtManifest, BadEntriesAreErrorsNamingTheEntry) {
  const struct {
    const char* text;
    const char* fragment;
  } cases[] = {
      {R"({"a": {"size": [0, 1]}})", "\"a\": \"size\""},
      {R"({"a": {"pivot": "middle"}})", "\"pivot\""},
      {R"({"a": {"frames": []}})", "\"frames\""},
      {R"({"a": {"states": {"idle": [1]}}})", "state \"idle\""},
      {R"({"a": {"fps": 0}})", "\"fps\""},
      {R"({"a": {"colour": true}})", "unknown key \"colour\""},
      {R"({"a": 3})", "must be an object"},
      {"[1, 2]", "expected"},
      {"{", "not valid JSON"},
  };
  for (const auto& c : cases) {
    eng::ArtManifest m;
    const std::string error = eng::ArtManifest::Parse(c.text, "art.json", m);
    // Only a fragment is compared, so the wording may change as long as the message still names
    // the key or state at fault.
    EXPECT_NE(error.find(c.fragment), std::string::npos) << c.text << " -> " << error;
  }
}

// The fraction of the state's time picks the frame: 0.5 of three frames is 1.5, hence "w1". A
// looping state wraps, so 1.4 counts as 0.4 and gives "w1" again, while one that does not loop
// stays on its last frame, as "land" does at 7.0.
TEST(ArtManifest, FramesFollowTheStateTimeOrTheGameTime) {
  const eng::ArtManifest m = Parsed(R"({"s": {"states": {"walk": ["w0", "w1", "w2"], "land": ["l0", "l1"]},
                                              "frames": ["t0", "t1"], "fps": 4}})");
  const eng::ArtInfo* info = m.Find("s");
  const std::string name = "s";
  // A state without frames of its own uses the default ones, driven by time and fps: 0.3 s at 4
  // fps is 1.2, hence "t1", and 0.5 s is frame 2, which wraps to "t0".
  const struct {
    const char* state;
    float normalized;
    bool loop;
    double time;
    const char* want;
  } cases[] = {
      {"walk", 0.0f, true, 0, "w0"},   {"walk", 0.5f, true, 0, "w1"},   {"walk", 0.99f, true, 0, "w2"},
      {"walk", 1.4f, true, 0, "w1"},   {"land", 0.6f, false, 0, "l1"},  {"land", 7.0f, false, 0, "l1"},
      {"idle", 0.5f, true, 0.0, "t0"}, {"idle", 0.5f, true, 0.3, "t1"}, {"", 0, true, 0.5, "t0"},
      {"walk", -1.0f, true, 0, "w0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(eng::ArtManifest::FrameFor(name, info, c.state, c.normalized, c.loop, c.time), c.want)
        << c.state << " at " << c.normalized << " / " << c.time;
  }
  // With no manifest entry the name itself is the picture, whatever the state.
  EXPECT_EQ(eng::ArtManifest::FrameFor(name, nullptr, "walk", 0.5f, true, 1), "s");
}

TEST(ArtManifest, AutotileNamesSayWhichNeighboursAreFilled) {
  // The digits follow the order of the arguments, 1 for filled. Read as a binary number they are
  // also the index in the list, so "rock_1111" is at 15.
  EXPECT_EQ(eng::ArtManifest::AutotileName("rock", true, false, true, false), "rock_1010");
  const auto names = eng::ArtManifest::AutotileNames("rock");
  EXPECT_EQ(names.front(), "rock_0000");
  EXPECT_EQ(names[15], "rock_1111");
  EXPECT_EQ(names.back(), "rock_inner_dl");
}

TEST(ArtManifest, ArtFilesStayInsideTheArtFolder) {
  // The process id keeps test processes that run at the same time out of each other's folder.
  const auto dir = std::filesystem::temp_directory_path() / ("fk-art-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "art" / "sub");
  std::ofstream(dir / "art" / "a.svg") << "<svg/>";
  std::ofstream(dir / "art" / "sub" / "b.png") << "png";
  // This file exists, so "../secret" must come back empty because of where it points and not
  // because nothing is there.
  std::ofstream(dir / "secret.svg") << "<svg/>";
  const std::string d = dir.string();
  EXPECT_EQ(eng::ArtFileFor(d, "a"), (dir / "art" / "a.svg").string());
  EXPECT_EQ(eng::ArtFileFor(d, "sub/b"), (dir / "art" / "sub" / "b.png").string());
  // "sub/../a" would lead back to the existing a.svg, yet it is refused too: a name may not
  // contain such a step even when it ends inside the folder.
  for (const char* bad : {"", "../secret", "/etc/passwd", "sub/../a", "missing", "sub\\b"}) {
    EXPECT_EQ(eng::ArtFileFor(d, bad), "") << bad;
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
