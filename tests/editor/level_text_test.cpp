/*
 * Pins down the comma-separated text form of a level from both sides: what Write puts out at which
 * token position, and what Read makes of whole, altered and cut texts. Split breaks a text into
 * tokens for checking, WithToken swaps one token and joins the rest again before Read sees it, and
 * FullLevel supplies the filled level behind the round trips and the damaged texts. Read's second
 * argument is the environment used when the text's own token is unknown, so several tests pass a
 * different one on purpose. The locale test must put the process locale back.
 */
#include "editor/level_text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

namespace fk::level_text {
namespace {

// Gives one token more than there are commas: "" yields one empty token, and "a,," yields "a", ""
// and "". Empty tokens have to be kept, because a written level ends with a comma and the tests
// count the empty string after it.
std::vector<std::string> Split(const std::string& text) {
  std::vector<std::string> tokens;
  size_t start = 0;
  for (;;) {
    const size_t comma = text.find(',', start);
    if (comma == std::string::npos) {
      tokens.push_back(text.substr(start));
      return tokens;
    }
    tokens.push_back(text.substr(start, comma - start));
    start = comma + 1;
  }
}

// Plain form changes to exponent form at both ends: 0.0001 stays plain but 0.00001 becomes 1E-05,
// and 9999999 still fits the seven digits while 1e7 becomes 1E+07. Negative zero loses its sign.
TEST(LevelTextFormat, FloatsInTheGeneralFormWithSevenDigits) {
  struct Case {
    float value;
    const char* text;
  };
  const Case cases[] = {
      {0.0f, "0"},        {-0.0f, "0"},          {13.0f, "13"},         {270.0f, "270"},     {-1.0f, "-1"},
      {0.5f, "0.5"},      {1.25f, "1.25"},       {0.1f, "0.1"},         {-2.3f, "-2.3"},     {0.0001f, "0.0001"},
      {0.00001f, "1E-05"}, {0.000015f, "1.5E-05"}, {1e7f, "1E+07"},      {12345678.0f, "1.234568E+07"},
      {9999999.0f, "9999999"}, {1.0f / 3.0f, "0.3333333"}, {123.456f, "123.456"}, {1e-20f, "1E-20"},
      {3e38f, "3E+38"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatFloat(c.value), c.text) << c.value;
    // Checks that the text parses, not that the same value comes back: 12345678 is written as
    // 1.234568E+07, which reads as 12345680.
    const auto back = ParseFloat(c.text);
    ASSERT_TRUE(back) << c.text;
  }
}

TEST(LevelTextFormat, NumbersUseAPointWhateverTheLocale) {
  // A decimal comma would split a number into two tokens.
  const char* previous = std::setlocale(LC_ALL, nullptr);
  // The returned pointer belongs to the C library and a later setlocale call may overwrite its
  // text, so the name is copied before the locale changes.
  const std::string saved = previous ? previous : "C";
  // Without the German locale installed the test runs in "C", where a decimal comma cannot show
  // up.
  if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) std::setlocale(LC_ALL, "C");
  // EXPECT and not ASSERT: a failed ASSERT would return here and leave the changed locale to later
  // tests.
  EXPECT_EQ(FormatFloat(0.5f), "0.5");
  EXPECT_EQ(ParseFloat("0.5"), 0.5f);
  std::setlocale(LC_ALL, saved.c_str());
}

// nullopt means the token is refused as a whole. Nothing is trimmed and no usable front part is
// taken, so " 1", "5 " and "1.2.3" do not turn into 1, 5 or 1.2.
TEST(LevelTextFormat, TokenParsing) {
  struct IntCase {
    const char* text;
    std::optional<int> value;
  };
  // One plus sign is accepted, so "+7" is 7. 99999999999 is too large for a 32-bit int, and 13.0
  // is refused although its value is whole.
  const IntCase ints[] = {{"13", 13},        {"-1", -1},         {"+7", 7},          {"0", 0},
                          {"", std::nullopt}, {"1.5", std::nullopt}, {"13.0", std::nullopt}, {"1E+07", std::nullopt},
                          {" 1", std::nullopt}, {"+-1", std::nullopt}, {"++1", std::nullopt}, {"-", std::nullopt},
                          {"99999999999", std::nullopt}, {"True", std::nullopt}};
  for (const IntCase& c : ints) EXPECT_EQ(ParseInt(c.text), c.value) << '"' << c.text << '"';

  struct FloatCase {
    const char* text;
    std::optional<float> value;
  };
  // Exponents work with either letter case and the leading zero may be missing. The words nan and
  // inf, hexadecimal, and 1e99, which is beyond a float, are refused.
  const FloatCase floats[] = {{"0.5", 0.5f},         {"-2.5", -2.5f},       {"1E-05", 1e-5f},      {"+3", 3.0f},
                              {"1e3", 1000.0f},      {".5", 0.5f},          {"", std::nullopt},    {"0,5", std::nullopt},
                              {"nan", std::nullopt}, {"inf", std::nullopt}, {"0x10", std::nullopt}, {"1e99", std::nullopt},
                              {"1.2.3", std::nullopt}, {"5 ", std::nullopt}};
  for (const FloatCase& c : floats) EXPECT_EQ(ParseFloat(c.text), c.value) << '"' << c.text << '"';
}

TEST(LevelTextFormat, EmptyLevelsOfEachEnvironment) {
  struct Case {
    Environments environment;
    std::vector<std::string> tail;  // the tokens after the cover layer
  };
  // An empty section is its header and a count of 0. PORTALS leads for all four environments, and
  // the closing "" is what follows the final comma.
  const Case cases[] = {
      {Environments::Underground, {"PORTALS", "0", ""}},
      {Environments::Canyon, {"PORTALS", "0", "SANDWORMS", "0", "TUNNELS", "0", ""}},
      {Environments::Jungle, {"PORTALS", "0", "APES", "0", "PLANTTRAPS", "0", "VINES", "0", "EDGES", "0", ""}},
      {Environments::Spaceship,
       {"PORTALS", "0", "CATS", "0", "ELECTRICITY", "0", "SWITCHES", "0", "COMPUTER", "0", "TRANSPORTERS", "0", ""}},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> tokens = Split(Write(LevelData::Empty("Lvl", c.environment)));
    SCOPED_TRACE(EnvironmentName(c.environment));
    // The fixed part is name and environment, three layers of a header and 336 cells, and three
    // sections of a header and a count: 2 + 3 * 337 + 3 * 2 = 1019.
    ASSERT_EQ(tokens.size(), 1019 + c.tail.size());
    EXPECT_EQ(tokens[0], "Lvl");
    EXPECT_EQ(tokens[1], EnvironmentName(c.environment));
    EXPECT_EQ(tokens[2], "PLATFORM");
    EXPECT_EQ(tokens[339], "GROUND_LAVA");
    EXPECT_EQ(tokens[676], "LAVA_FLOW");
    EXPECT_EQ(tokens[682], "COVER_TILES");
    // The first and last cell of the three layers. An empty cell is a single -1, in the lava layer
    // too.
    for (int i : {3, 338, 340, 675, 683, 1018}) EXPECT_EQ(tokens[i], "-1") << i;
    EXPECT_EQ(std::vector<std::string>(tokens.end() - static_cast<long>(c.tail.size()), tokens.end()), c.tail);
  }
}

TEST(LevelTextFormat, WorkedExampleTiny) {
  LevelData tiny = LevelData::Empty("Tiny", Environments::Underground);
  tiny.platform[CellIndex(2, 1)] = 21;
  tiny.lava[CellIndex(2, 2)] = LavaCell{3, 7, 7};
  tiny.qtcs.records.push_back({11, 7});
  const std::string text = Write(tiny);
  const std::vector<std::string> t = Split(text);
  // An empty Underground level has 1022 tokens. The filled lava cell takes three tokens instead of
  // one, and the QTC record adds its two fields.
  ASSERT_EQ(t.size(), 1026u);
  // Cells are counted with y running fastest, 14 to a column. (2, 1) is cell 14, at token 3 + 14 =
  // 17, and lava cell (2, 2) is cell 15, at token 340 + 15 = 355.
  EXPECT_EQ(t[16], "-1");
  EXPECT_EQ(t[17], "21");
  EXPECT_EQ(t[354], "-1");
  EXPECT_EQ((std::vector<std::string>(t.begin() + 355, t.begin() + 358)), (std::vector<std::string>{"3", "7", "7"}));
  // The two extra lava tokens move LAVA_FLOW from 676 to 678, and the QTC record moves COVER_TILES
  // on to 686.
  EXPECT_EQ((std::vector<std::string>(t.begin() + 678, t.begin() + 687)),
            (std::vector<std::string>{"LAVA_FLOW", "0", "GLOMMER", "0", "QTC", "1", "11", "7", "COVER_TILES"}));
  EXPECT_EQ(t[1023], "PORTALS");
  EXPECT_EQ(t[1025], "");

  // The text says Underground, and that must win over the Canyon passed here, or Read would want
  // sections the text does not have.
  const ReadResult read = Read(text, Environments::Canyon);
  EXPECT_FALSE(read.error);
  EXPECT_EQ(read.level, tiny);
}

// Fills the sections of all four environments whichever one is given, so the tests can see foreign
// ones left out. Other tests lean on its details: the single vine, the 7 that opens the first lava
// flow, and lava cell (3, 3), written as 36,-7,7.
LevelData FullLevel(Environments environment) {
  LevelData level = LevelData::Empty("My level #1 (v2)", environment);
  // The first and the last of the 336 cells. The value 0 is a tile here and has to stay distinct
  // from the empty -1.
  level.platform[CellIndex(1, 1)] = 0;
  level.platform[CellIndex(24, 14)] = 55;
  level.cover[CellIndex(5, 5)] = 4;
  level.cover[CellIndex(6, 5)] = 18;
  level.lava[CellIndex(3, 3)] = LavaRotationPair(270);
  level.lava[CellIndex(3, 3)].index = 36;
  level.lava[CellIndex(4, 3)] = LavaCell{0, 0, 10};
  level.lavaFlows.records = {{7, 9, 0.5f, 2.25f, 1.5f, 8, 270}, {3, 3, 0, 1, 1, 6, 0}};
  level.glommers.records = {{12, 5, 0.3f, -1, -2, 4}};
  level.qtcs.records = {{11, 7}, {1, 1}};
  level.portals.records = {{41, 27}};
  level.sandworms.records = {{-3, 5, {13, 9, -0.5f}}};
  level.tunnels.records = {{1, 2, 4.5f, -4.5f, {9, 5, 0}}, {2, 1, 3, -3, {33, 5, 0}}};
  level.apes.records = {{-1, {20, 11, 0}}};
  level.plantTraps.records = {{{15, 3, 0}}};
  level.vines.records = {{90, "vine_3", {7, 27, 1}}};
  level.edges.records = {{0, -1, -1, -1, 0, 1, {5, 3, 0}}, {1, 1, 0, -1, 0, 1, {9, 3, 0}}};
  level.cats.records = {{1, {30, 9, 0}}};
  ElectricityRecord barrier;
  barrier.startOn = true;
  barrier.startOnText = "True";
  barrier.rotation = 90;
  barrier.rightElectrode = 13;
  barrier.position = {21, 13, 0};
  barrier.links = {eng::Vector3{0, 1, 2}, {1500, 2000, 1000}, {0, 0, 0}, {3, 2, 1}};
  level.electricity.records = {barrier};
  level.switches.records = {{{3, 25, 0}}};
  level.computers.records = {{{41, 3, 0}}};
  level.transporters.records = {{0, 0, 1, 0, 0, 0, {7, 7, 0}}, {1, 0, 1, 0, 1, 1, {37, 25, 0}}};
  return level;
}

TEST(LevelTextFormat, RoundTripsKeepEveryRecordOfTheEnvironment) {
  for (Environments environment :
       {Environments::Underground, Environments::Canyon, Environments::Jungle, Environments::Spaceship}) {
    SCOPED_TRACE(EnvironmentName(environment));
    const LevelData full = FullLevel(environment);
    // The fallback is Underground in each pass, so the other three environments' sections are
    // found only through the token in the text.
    const ReadResult read = Read(Write(full), Environments::Underground);
    ASSERT_FALSE(read.error) << read.error->message;
    // Only the environment's own sections are written: compare against what it should keep.
    LevelData expected = LevelData::Empty(full.name, environment);
    expected.platform = full.platform;
    expected.lava = full.lava;
    expected.cover = full.cover;
    expected.lavaFlows = full.lavaFlows;
    expected.glommers = full.glommers;
    expected.qtcs = full.qtcs;
    expected.portals = full.portals;
    // Sections not copied here stay as Empty made them, so the comparison of whole levels also
    // fails if Read fills one that does not belong.
    if (environment == Environments::Canyon) {
      expected.sandworms = full.sandworms;
      expected.tunnels = full.tunnels;
    } else if (environment == Environments::Jungle) {
      expected.apes = full.apes;
      expected.plantTraps = full.plantTraps;
      expected.vines = full.vines;
      expected.edges = full.edges;
    } else if (environment == Environments::Spaceship) {
      expected.cats = full.cats;
      expected.electricity = full.electricity;
      expected.switches = full.switches;
      expected.computers = full.computers;
      expected.transporters = full.transporters;
    }
    EXPECT_EQ(read.level, expected);
    // Writing what was read gives the same text again.
    EXPECT_EQ(Write(read.level), Write(full));
  }
}

TEST(LevelTextFormat, NamesKeepEverythingButCommas) {
  for (const char* name : {"", "two words", "ä ö ü \"quoted\" ;:", "semi;colon"}) {
    const ReadResult read = Read(Write(LevelData::Empty(name, Environments::Jungle)), Environments::Underground);
    EXPECT_FALSE(read.error);
    EXPECT_EQ(read.level.name, name);
  }
  // Commas are dropped, not escaped: one left in the name would push the tokens after it out of
  // place.
  const std::string text = Write(LevelData::Empty("a,b,,c", Environments::Jungle));
  // Searching backwards from position 0 can match only at the very start, which makes this a
  // prefix test.
  EXPECT_EQ(text.rfind("abc,Jungle,PLATFORM,", 0), 0u);
  // An empty name still takes up token 0, so the text starts with the comma behind it.
  EXPECT_EQ(Write(LevelData::Empty("", Environments::Jungle)).front(), ',');
}

// The pairs fit ten times the sine and cosine of half the angle without the fraction: 90 degrees
// gives 7.07 twice, hence 7, 7. The signs for 270 are those of -90, the same turn.
TEST(LevelTextFormat, LavaRotationPairs) {
  struct Case {
    int degrees;
    int qz10, qw10;
  };
  for (const Case& c : {Case{0, 0, 10}, Case{90, 7, 7}, Case{180, 10, 0}, Case{270, -7, 7}}) {
    const LavaCell pair = LavaRotationPair(c.degrees);
    EXPECT_EQ(pair.qz10, c.qz10);
    EXPECT_EQ(pair.qw10, c.qw10);
    EXPECT_EQ(LavaRotationDegrees(c.qz10, c.qw10), c.degrees);
  }
  EXPECT_EQ(LavaRotationDegrees(7, -7), 0);  // the mirrored pair is no rotation
  EXPECT_EQ(LavaRotationDegrees(0, 0), 0);
}

// Replaces token `index` of the text.
std::string WithToken(const std::string& text, size_t index, const std::string& token) {
  std::vector<std::string> t = Split(text);
  // at() throws on an index past the end, so a wrong position cannot pass unnoticed.
  t.at(index) = token;
  std::string out;
  // No comma follows the last token. The empty token that ends a written level brings the final
  // comma back.
  for (size_t i = 0; i < t.size(); ++i) out += t[i] + (i + 1 < t.size() ? "," : "");
  return out;
}

TEST(LevelTextRead, StopsAtTheFirstUnusableTokenAndKeepsWhatCameBefore) {
  const std::string jungle = Write(FullLevel(Environments::Jungle));
  const std::vector<std::string> tokens = Split(jungle);
  size_t vines = 0;
  // The filled records shift the positions, so the header is searched for instead of using a fixed
  // index.
  for (size_t i = 0; i < tokens.size(); ++i) {
    if (tokens[i] == "VINES") vines = i;
  }
  ASSERT_GT(vines, 0u);

  // A vine of an unknown length stops there: apes and traps stay, no edges are read.
  ReadResult read = Read(WithToken(jungle, vines + 3, "vine_5"), Environments::Jungle);
  ASSERT_TRUE(read.error);
  EXPECT_EQ(read.error->token, static_cast<int>(vines + 3));
  EXPECT_NE(read.error->message.find("vine"), std::string::npos);
  EXPECT_EQ(read.level.apes.records.size(), 1u);
  EXPECT_TRUE(read.level.plantTraps.complete);
  EXPECT_TRUE(read.level.vines.records.empty());
  EXPECT_FALSE(read.level.vines.complete);
  EXPECT_TRUE(read.level.edges.records.empty());

  // A fraction where a whole number is read (the lava flow's x).
  size_t lavaFlow = 0;
  for (size_t i = 0; i < tokens.size(); ++i) {
    if (tokens[i] == "LAVA_FLOW") lavaFlow = i;
  }
  // + 2 steps over the header and the count to the 7 of the first record.
  read = Read(WithToken(jungle, lavaFlow + 2, "7.5"), Environments::Jungle);
  ASSERT_TRUE(read.error);
  EXPECT_EQ(read.error->token, static_cast<int>(lavaFlow + 2));
  EXPECT_NE(read.error->message.find("7.5"), std::string::npos);
  EXPECT_EQ(read.level.platform.size(), static_cast<size_t>(kCells));
  EXPECT_TRUE(read.level.lavaFlows.records.empty());

  // A cut inside the ground-lava layer keeps the platform layer whole and the lava up to the cut.
  read = Read(jungle.substr(0, jungle.find(",36,-7,7,")), Environments::Jungle);
  ASSERT_TRUE(read.error);
  EXPECT_EQ(read.level.platform.size(), static_cast<size_t>(kCells));
  EXPECT_EQ(read.level.lava.size(), static_cast<size_t>(CellIndex(3, 3)));
  EXPECT_NE(read.error->message.find("ends"), std::string::npos);
}

TEST(LevelTextRead, HeadersAreCountedNotCompared) {
  const std::string space = Write(FullLevel(Environments::Spaceship));
  const std::vector<std::string> tokens = Split(space);
  size_t computer = 0;
  for (size_t i = 0; i < tokens.size(); ++i) {
    if (tokens[i] == "COMPUTER") computer = i;
  }
  ReadResult read = Read(WithToken(space, computer, "COMPUTERS"), Environments::Underground);
  EXPECT_FALSE(read.error);
  EXPECT_EQ(read.level, Read(space, Environments::Underground).level);
  read = Read(WithToken(space, 2, "anything"), Environments::Underground);
  EXPECT_FALSE(read.error);
}

TEST(LevelTextRead, EdgeCasesOfTheHeadAndCounts) {
  // Nothing at all: the name is empty and reading stops at the missing environment.
  ReadResult read = Read("", Environments::Canyon);
  ASSERT_TRUE(read.error);
  EXPECT_EQ(read.level.name, "");
  EXPECT_FALSE(read.level.environmentToken);

  // An unknown environment reads the sections of the current one.
  LevelData canyon = LevelData::Empty("x", Environments::Canyon);
  canyon.tunnels.records = {{1, 1, 2, -2, {5, 5, 0}}};
  std::string text = Write(canyon);
  // Environment names are matched with their case, so "canyon" is unknown. The level is named "x",
  // so the first match is the environment token.
  text.replace(text.find("Canyon"), 6, "canyon");
  read = Read(text, Environments::Canyon);
  EXPECT_FALSE(read.error);
  EXPECT_EQ(read.level.environmentToken, "canyon");
  EXPECT_EQ(read.level.tunnels.records.size(), 1u);

  // A negative count means no records; negative cells are empty.
  LevelData under = LevelData::Empty("n", Environments::Underground);
  // 677 is the LAVA_FLOW count and 3 the first platform cell. After the -3, reading has to go on
  // with GLOMMER as the next header.
  text = WithToken(Write(under), 677, "-3");
  text = WithToken(text, 3, "-5");
  read = Read(text, Environments::Underground);
  EXPECT_FALSE(read.error);
  EXPECT_TRUE(read.level.lavaFlows.records.empty());
  EXPECT_EQ(read.level.platform[0], -1);

  // A huge count runs into the end of the text, not out of memory.
  read = Read(WithToken(Write(under), 677, "2000000000"), Environments::Underground);
  ASSERT_TRUE(read.error);
  EXPECT_FALSE(read.level.lavaFlows.complete);

  // A text over the limit is refused whole.
  read = Read(std::string(kMaxTextLength + 1, ','), Environments::Underground);
  ASSERT_TRUE(read.error);
  EXPECT_TRUE(read.level.platform.empty());
}

}  // namespace
}  // namespace fk::level_text

namespace fk::level_text {
namespace {

// As a float 12345678 would be written 1.234568E+07, which loses a digit and which ParseInt
// refuses, so whole fields need their own integer form.
TEST(LevelTextFormat, LargeWholeValuesStayReadable) {
  // A whole field read as an integer must not come back in exponent form.
  LevelData level = LevelData::Empty("big", Environments::Underground);
  level.qtcs.records = {{12345678, -20000000}};
  const std::string text = Write(level);
  EXPECT_NE(text.find(",QTC,1,12345678,-20000000,"), std::string::npos);
  const ReadResult read = Read(text, Environments::Underground);
  ASSERT_FALSE(read.error) << read.error->message;
  EXPECT_EQ(read.level.qtcs.records, level.qtcs.records);
}

}  // namespace
}  // namespace fk::level_text
