/*
 * Turns a LevelData into one comma-separated text and back. Write feeds a TextWriter token by
 * token and ReadBody takes the tokens from a TokenReader in the same order, so both must change
 * together: headers are skipped without a comparison, and a field added on one side shifts all
 * that follows. Reading fills the level in place and throws a Stop at the first unusable token;
 * Read catches it and returns what was gathered with the error.
 */
#include "editor/level_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

namespace fk {

namespace {
// Indexed by the value of Environments, so the order must follow the enum. The spelling is part of
// the text format.
constexpr std::array<const char*, 4> kEnvironmentNames = {"Underground", "Canyon", "Jungle", "Spaceship"};
}  // namespace

const char* EnvironmentName(Environments environment) {
  const auto i = static_cast<size_t>(environment);
  return i < kEnvironmentNames.size() ? kEnvironmentNames[i] : "";
}

std::optional<Environments> EnvironmentFromName(std::string_view name) {
  for (size_t i = 0; i < kEnvironmentNames.size(); ++i) {
    if (name == kEnvironmentNames[i]) return static_cast<Environments>(i);
  }
  return std::nullopt;
}

namespace level_text {

namespace {

// Significant digits of a written float, and where the exponent form begins.
constexpr int kSignificantDigits = 7;
constexpr int kLowestFixedExponent = -4;  // 0.0001 is still written plainly

constexpr std::array<const char*, 4> kVineNames = {"vine_1", "vine_2", "vine_3", "vine_4"};

// Closes each token with a comma, the last one too. Nothing is escaped, so callers must keep
// commas out of their tokens.
class TextWriter {
 public:
  void Token(std::string_view token) {
    out_.append(token);
    out_.push_back(',');
  }
  void Int(int v) { Token(std::to_string(v)); }
  void Float(float v) { Token(FormatFloat(v)); }
  // A whole float: read back as an integer, so a whole value is never given an exponent
  // (the general form writes 10^7 as "1E+07", which no integer reader takes).
  void Whole(float v) {
    // The largest float below 2^31 is 2147483520, so the cast stays within int. A fraction such as
    // 1.5 goes out as "1.5", which ParseInt refuses, so fields read with Int must hold whole
    // numbers.
    if (std::isfinite(v) && v == std::trunc(v) && std::fabs(v) < 2147483648.0f) {
      Int(static_cast<int>(v));
    } else {
      Float(v);
    }
  }
  void Position(const eng::Vector3& p) {
    Float(p.x);
    Float(p.y);
    Float(p.z);
  }
  // Writes exactly kCells tokens whatever the layer's size, because the reader counts cells and
  // has no other sign of where the layer ends.
  void Cells(const std::vector<int>& cells) {
    for (int i = 0; i < kCells; ++i) Int(i < static_cast<int>(cells.size()) && cells[i] >= 0 ? cells[i] : -1);
  }
  std::string Take() { return std::move(out_); }

 private:
  std::string out_;
};

// The count comes from the records held, not from the complete flag: a section cut short with 3 of
// 5 records is written with count 3.
template <class R, class F>
void WriteSection(TextWriter& w, const char* header, const Section<R>& section, F&& record) {
  w.Token(header);
  w.Int(static_cast<int>(section.records.size()));
  for (const R& r : section.records) record(r);
}

// Must keep the order of ReadPathNode: the links are all plain ints, so a swapped pair would read
// back without an error.
void WritePathNode(TextWriter& w, const PathNodeRecord& r) {
  w.Int(r.id);
  w.Int(r.edgeType);
  w.Int(r.edgeAboveID);
  w.Int(r.edgeBelowID);
  w.Int(r.edgeLeftID);
  w.Int(r.edgeRightID);
  w.Position(r.position);
}

// Stops the reading: carries the token index and what was wrong with it.
struct Stop {
  ReadError error;
};

// Splits the text up front into views, so the text must outlive the reader. There is one token
// more than there are commas: "a,b," gives "a", "b" and an empty last token, and an empty text
// gives one empty token.
class TokenReader {
 public:
  explicit TokenReader(std::string_view text) {
    size_t start = 0;
    for (;;) {
      const size_t comma = text.find(',', start);
      if (comma == std::string_view::npos) {
        tokens_.push_back(text.substr(start));
        break;
      }
      tokens_.push_back(text.substr(start, comma - start));
      start = comma + 1;
    }
  }

  int Position() const { return next_; }
  bool AtEnd() const { return next_ >= static_cast<int>(tokens_.size()); }

  // Moves next_ past the returned token, so a caller that then rejects it reports next_ - 1. At
  // the end the error index equals the number of tokens. A text cut just after a comma still has
  // its empty last token, which Int and Float report as not a number.
  std::string_view Text(const char* what) {
    if (AtEnd()) Fail("the text ends where " + std::string(what) + " was expected");
    return tokens_[next_++];
  }
  void Skip(const char* what) { Text(what); }
  int Int(const char* what) {
    const std::string_view t = Text(what);
    const std::optional<int> v = ParseInt(t);
    if (!v) Fail(std::string(what) + " is not a whole number: \"" + Quote(t) + "\"", next_ - 1);
    return *v;
  }
  float Float(const char* what) {
    const std::string_view t = Text(what);
    const std::optional<float> v = ParseFloat(t);
    if (!v) Fail(std::string(what) + " is not a number: \"" + Quote(t) + "\"", next_ - 1);
    return *v;
  }
  eng::Vector3 Position(const char* what) {
    const float x = Float(what);
    const float y = Float(what);
    const float z = Float(what);
    return {x, y, z};
  }

  [[noreturn]] void Fail(std::string message, int token = -1) const {
    throw Stop{ReadError{token < 0 ? next_ : token, std::move(message)}};
  }

 private:
  // Tokens are outside input: quote a short, printable prefix only.
  static std::string Quote(std::string_view t) {
    constexpr size_t kShown = 24;
    std::string out;
    for (char c : t.substr(0, kShown)) out.push_back(c >= 0x20 && c < 0x7f ? c : '?');
    if (t.size() > kShown) out += "...";
    return out;
  }

  std::vector<std::string_view> tokens_;
  int next_ = 0;
};

// Reads a counted section record by record, so that the records before a stop are kept.
template <class R, class F>
void ReadSection(TokenReader& r, const char* header, Section<R>& section, F&& record) {
  r.Skip(header);  // headers are never compared
  const int count = r.Int((std::string(header) + " count").c_str());
  // The count may be far larger than the text can fill, so nothing is reserved from it; each
  // record takes at least one token and the reading stops when they run out. A record that stops
  // midway throws before push_back and is dropped whole, leaving complete false.
  for (int i = 0; i < count; ++i) section.records.push_back(record());
  section.complete = true;
}

void ReadCells(TokenReader& r, std::vector<int>& cells, const char* what) {
  cells.reserve(kCells);
  for (int i = 0; i < kCells; ++i) cells.push_back(std::max(r.Int(what), -1));  // every negative is empty
}

PathNodeRecord ReadPathNode(TokenReader& r) {
  PathNodeRecord n;
  n.id = r.Int("path node id");
  n.edgeType = r.Int("path node edge type");
  n.edgeAboveID = r.Int("path node link above");
  n.edgeBelowID = r.Int("path node link below");
  n.edgeLeftID = r.Int("path node link left");
  n.edgeRightID = r.Int("path node link right");
  n.position = r.Position("path node position");
  return n;
}

// Stores into the caller's level as it goes, so everything read before a Stop survives it. A
// missing or extra token shows only where a later value fails to parse.
void ReadBody(TokenReader& r, Environments current, LevelData& level) {
  level.name = std::string(r.Text("the level name"));
  level.environmentToken = std::string(r.Text("the environment name"));
  // An unknown name falls back to the editor's environment, which then decides the sections read
  // after PORTALS; environmentToken keeps the text as found.
  level.environment = EnvironmentFromName(*level.environmentToken).value_or(current);

  r.Skip("PLATFORM");
  ReadCells(r, level.platform, "a platform cell");

  r.Skip("GROUND_LAVA");
  level.lava.reserve(kCells);
  for (int i = 0; i < kCells; ++i) {
    LavaCell cell;
    cell.index = r.Int("a ground-lava cell");
    // A filled cell takes three tokens and an empty one a single token, so two filled cells among
    // the 336 make 334 + 2 * 3 = 340. The sign of the index alone tells whether a rotation
    // follows.
    if (cell.index >= 0) {
      cell.qz10 = r.Float("a ground-lava rotation");
      cell.qw10 = r.Float("a ground-lava rotation");
    } else {
      cell.index = -1;
    }
    level.lava.push_back(cell);
  }

  ReadSection(r, "LAVA_FLOW", level.lavaFlows, [&] {
    LavaFlowRecord f;
    f.x = static_cast<float>(r.Int("a lava flow x"));
    f.y = static_cast<float>(r.Int("a lava flow y"));
    f.flowDelay = r.Float("a lava flow delay");
    f.timeBetweenFlows = r.Float("a lava flow time between flows");
    f.flowDuration = r.Float("a lava flow duration");
    f.flowLength = r.Int("a lava flow length");
    f.rotation = r.Float("a lava flow rotation");
    return f;
  });
  ReadSection(r, "GLOMMER", level.glommers, [&] {
    GlommerRecord g;
    // Fractions are accepted here: 2.5 becomes 2 and 3.5 becomes 4.
    g.x = std::nearbyint(r.Float("a Glommer x"));  // the default rounding mode: halves to even
    g.y = static_cast<float>(r.Int("a Glommer y"));
    g.walkSpeed = r.Float("a Glommer walk speed");
    g.initialDirection = r.Int("a Glommer direction");
    g.rangeLeft = r.Float("a Glommer left range");
    g.rangeRight = r.Float("a Glommer right range");
    return g;
  });
  auto point = [&] {
    PointRecord p;
    p.x = static_cast<float>(r.Int("an x"));
    p.y = static_cast<float>(r.Int("a y"));
    return p;
  };
  ReadSection(r, "QTC", level.qtcs, point);
  r.Skip("COVER_TILES");
  ReadCells(r, level.cover, "a cover cell");
  // Cover has no Section, so this flag of its own tells a full layer from one cut short.
  level.coverComplete = true;
  ReadSection(r, "PORTALS", level.portals, point);

  auto position = [&] { return PositionRecord{r.Position("a position")}; };
  switch (level.environment) {
    case Environments::Underground:
      break;
    case Environments::Canyon:
      ReadSection(r, "SANDWORMS", level.sandworms, [&] {
        SandwormRecord s;
        s.walkRangeLeft = static_cast<float>(r.Int("a sand worm left range"));
        s.walkRangeRight = static_cast<float>(r.Int("a sand worm right range"));
        s.position = r.Position("a sand worm position");
        return s;
      });
      ReadSection(r, "TUNNELS", level.tunnels, [&] {
        TunnelRecord t;
        t.id = r.Int("a tunnel id");
        t.mateID = r.Int("a tunnel mate id");
        t.edgeRight = r.Float("a tunnel right edge");
        t.edgeLeft = r.Float("a tunnel left edge");
        t.position = r.Position("a tunnel position");
        return t;
      });
      break;
    case Environments::Jungle:
      ReadSection(r, "APES", level.apes, [&] {
        DirectedRecord a;
        a.direction = r.Int("an ape direction");
        a.position = r.Position("an ape position");
        return a;
      });
      ReadSection(r, "PLANTTRAPS", level.plantTraps, position);
      ReadSection(r, "VINES", level.vines, [&] {
        VineRecord v;
        v.rotation = std::nearbyint(r.Float("a vine rotation"));
        v.shortName = std::string(r.Text("a vine name"));
        bool known = false;
        for (const char* name : kVineNames) known = known || v.shortName == name;
        // Text has already moved past the name, so Position(), here the token index and not a
        // coordinate, is one too far. The vine is dropped and the reading ends.
        if (!known) r.Fail("a vine name is none of vine_1 to vine_4", r.Position() - 1);
        v.position = r.Position("a vine position");
        return v;
      });
      ReadSection(r, "EDGES", level.edges, [&] { return ReadPathNode(r); });
      break;
    case Environments::Spaceship:
      ReadSection(r, "CATS", level.cats, [&] {
        DirectedRecord c;
        c.direction = r.Int("a cat direction");
        c.position = r.Position("a cat position");
        return c;
      });
      ReadSection(r, "ELECTRICITY", level.electricity, [&] {
        ElectricityRecord e;
        e.startOnText = std::string(r.Text("a barrier start state"));
        // Only the exact text "True" means on; "true" or "1" is off without an error. Write works
        // from startOn, so it puts out "False" for both.
        e.startOn = e.startOnText == "True";
        e.rotation = r.Float("a barrier rotation");
        e.rightElectrode = static_cast<float>(r.Int("a barrier right electrode"));
        e.position = r.Position("a barrier position");
        // The links have no count in the text, so a barrier takes a fixed 18 tokens: 3 before the
        // position, 3 for it and 12 here.
        for (eng::Vector3& link : e.links) {
          link.x = static_cast<float>(r.Int("a barrier link"));
          link.y = static_cast<float>(r.Int("a barrier link"));
          link.z = static_cast<float>(r.Int("a barrier link"));
        }
        return e;
      });
      ReadSection(r, "SWITCHES", level.switches, position);
      ReadSection(r, "COMPUTER", level.computers, position);
      ReadSection(r, "TRANSPORTERS", level.transporters, [&] { return ReadPathNode(r); });
      break;
  }
}

}  // namespace

// The pair is 10 * sin and 10 * cos of half the angle, cut to whole numbers: 90 degrees gives 10 *
// 0.707, so 7 and 7. For 270 the signs are those of the negated quaternion, -7 and 7, which is the
// same rotation. The index of 0 in the result is a palette index, not an empty cell.
LavaCell LavaRotationPair(int degrees) {
  // In C++ % keeps the sign, so -90 becomes 270 only after adding 360. Other angles, such as 45,
  // get the pair for 0.
  switch (((degrees % 360) + 360) % 360) {
    case 90: return {0, 7, 7};
    case 180: return {0, 10, 0};
    case 270: return {0, -7, 7};
    default: return {0, 0, 10};
  }
}

int LavaRotationDegrees(float qz10, float qw10) {
  if (qz10 == 10 && qw10 == 0) return 180;
  if (qz10 == 7 && qw10 == 7) return 90;
  if (qz10 == -7 && qw10 == 7) return 270;
  return 0;
}

// Builds what Read returns for a written empty level. The complete flags matter because the
// defaulted == compares them too: without them a new level would differ from its own saved text
// read back.
LevelData LevelData::Empty(std::string name, Environments environment) {
  LevelData level;
  level.name = std::move(name);
  level.environmentToken = EnvironmentName(environment);
  level.environment = environment;
  level.platform.assign(kCells, -1);
  level.lava.assign(kCells, LavaCell{});
  level.cover.assign(kCells, -1);
  level.coverComplete = true;
  for (auto* complete : {&level.lavaFlows.complete, &level.glommers.complete, &level.qtcs.complete,
                         &level.portals.complete}) {
    *complete = true;
  }
  switch (environment) {
    case Environments::Underground: break;
    case Environments::Canyon: level.sandworms.complete = level.tunnels.complete = true; break;
    case Environments::Jungle:
      level.apes.complete = level.plantTraps.complete = level.vines.complete = level.edges.complete = true;
      break;
    case Environments::Spaceship:
      level.cats.complete = level.electricity.complete = level.switches.complete = level.computers.complete =
          level.transporters.complete = true;
      break;
  }
  return level;
}

// The general form with seven significant digits: whole values without a point, fractions
// without trailing zeros, an exponent ("1E-05", "1.5E+07") below 0.0001 and from 10^7 up.
std::string FormatFloat(float value) {
  if (value == 0 || !std::isfinite(value)) return "0";  // no "-0"; a NaN could not be read back
  char buf[32];
  // One call gives the rounded digits and the matching exponent, free of the locale. The longest
  // form, such as -1.234567e-38, is 13 characters and fits buf. Seven digits cannot tell all
  // floats apart, so a value may read back as a close neighbour.
  const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, kSignificantDigits - 1);
  const std::string_view sci(buf, static_cast<size_t>(res.ptr - buf));  // [-]d.dddddde[+-]XX
  const bool negative = sci.front() == '-';
  const size_t e = sci.find('e');
  std::string digits;
  for (char c : sci.substr(negative ? 1 : 0, e - (negative ? 1 : 0))) {
    if (c != '.') digits.push_back(c);
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  const int exponent = std::atoi(std::string(sci.substr(e + 1)).c_str());

  std::string out = negative ? "-" : "";
  if (exponent < kLowestFixedExponent || exponent >= kSignificantDigits) {
    out += digits.substr(0, 1);
    if (digits.size() > 1) out += "." + digits.substr(1);
    out += exponent < 0 ? "E-" : "E+";
    const int magnitude = std::abs(exponent);
    if (magnitude < 10) out += '0';
    out += std::to_string(magnitude);
  } else if (exponent < 0) {
    // 0.0025 has digits "25" and exponent -3, so two zeros follow the point.
    out += "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
  } else {
    // exponent + 1 digits stand before the point: 1500 has "15" and exponent 3, so two zeros are
    // added, while 12.5 has "125" and exponent 1, so the point goes after "12".
    const auto whole = static_cast<size_t>(exponent + 1);
    if (digits.size() <= whole) {
      out += digits + std::string(whole - digits.size(), '0');
    } else {
      out += digits.substr(0, whole) + "." + digits.substr(whole);
    }
  }
  return out;
}

// from_chars takes no leading plus, so one is removed by hand: "+5" is 5, while "+-5", "++5" and a
// lone "+" give nothing.
std::optional<int> ParseInt(std::string_view token) {
  if (!token.empty() && token.front() == '+') {
    token.remove_prefix(1);
    if (token.empty() || token.front() == '-') return std::nullopt;
  }
  if (token.empty() || token.front() == '+') return std::nullopt;
  int value = 0;
  const auto res = std::from_chars(token.data(), token.data() + token.size(), value);
  // The whole token must be used up, so "7.0" and "5 " are refused, as is a number too large for
  // int.
  if (res.ec != std::errc() || res.ptr != token.data() + token.size()) return std::nullopt;
  return value;
}

std::optional<float> ParseFloat(std::string_view token) {
  if (!token.empty() && token.front() == '+') {
    token.remove_prefix(1);
    if (token.empty() || token.front() == '-') return std::nullopt;
  }
  if (token.empty() || token.front() == '+') return std::nullopt;
  // Digits, one point, an exponent: no "inf", "nan" or hexadecimal.
  for (char c : token) {
    if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E')) return std::nullopt;
  }
  float value = 0;
  const auto res = std::from_chars(token.data(), token.data() + token.size(), value, std::chars_format::general);
  // Refuses what the filter above lets through: "1.2.3" leaves characters over, and "1E+99" is out
  // of the range of float.
  if (res.ec != std::errc() || res.ptr != token.data() + token.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// Uses level.environment, not environmentToken, so a level read under an unknown name is saved
// under the environment whose sections it holds.
std::string Write(const LevelData& level) {
  TextWriter w;
  std::string name;
  for (char c : level.name) {
    if (c != ',') name.push_back(c);
  }
  w.Token(name);
  w.Token(EnvironmentName(level.environment));

  w.Token("PLATFORM");
  w.Cells(level.platform);
  w.Token("GROUND_LAVA");
  for (int i = 0; i < kCells; ++i) {
    const LavaCell cell = i < static_cast<int>(level.lava.size()) ? level.lava[i] : LavaCell{};
    if (cell.index < 0) {
      w.Int(-1);
    } else {
      w.Int(cell.index);
      w.Whole(cell.qz10);
      w.Whole(cell.qw10);
    }
  }
  WriteSection(w, "LAVA_FLOW", level.lavaFlows, [&](const LavaFlowRecord& f) {
    w.Whole(f.x);
    w.Whole(f.y);
    w.Float(f.flowDelay);
    w.Float(f.timeBetweenFlows);
    w.Float(f.flowDuration);
    w.Int(f.flowLength);
    w.Float(f.rotation);
  });
  WriteSection(w, "GLOMMER", level.glommers, [&](const GlommerRecord& g) {
    w.Float(g.x);
    w.Whole(g.y);
    w.Float(g.walkSpeed);
    w.Int(g.initialDirection);
    w.Float(g.rangeLeft);
    w.Float(g.rangeRight);
  });
  auto point = [&](const PointRecord& p) {
    w.Whole(p.x);
    w.Whole(p.y);
  };
  WriteSection(w, "QTC", level.qtcs, point);
  w.Token("COVER_TILES");
  w.Cells(level.cover);
  WriteSection(w, "PORTALS", level.portals, point);

  auto position = [&](const PositionRecord& p) { w.Position(p.position); };
  auto pathNode = [&](const PathNodeRecord& n) { WritePathNode(w, n); };
  switch (level.environment) {
    case Environments::Underground:
      break;
    case Environments::Canyon:
      WriteSection(w, "SANDWORMS", level.sandworms, [&](const SandwormRecord& s) {
        w.Whole(s.walkRangeLeft);
        w.Whole(s.walkRangeRight);
        w.Position(s.position);
      });
      WriteSection(w, "TUNNELS", level.tunnels, [&](const TunnelRecord& t) {
        w.Int(t.id);
        w.Int(t.mateID);
        w.Float(t.edgeRight);
        w.Float(t.edgeLeft);
        w.Position(t.position);
      });
      break;
    case Environments::Jungle:
      WriteSection(w, "APES", level.apes, [&](const DirectedRecord& a) {
        w.Int(a.direction);
        w.Position(a.position);
      });
      WriteSection(w, "PLANTTRAPS", level.plantTraps, position);
      WriteSection(w, "VINES", level.vines, [&](const VineRecord& v) {
        w.Float(v.rotation);
        // Six characters is the length of "vine_1", so a longer name starting with one of the four
        // is still accepted by the reader.
        w.Token(v.shortName.substr(0, 6));
        w.Position(v.position);
      });
      WriteSection(w, "EDGES", level.edges, pathNode);
      break;
    case Environments::Spaceship:
      WriteSection(w, "CATS", level.cats, [&](const DirectedRecord& c) {
        w.Int(c.direction);
        w.Position(c.position);
      });
      WriteSection(w, "ELECTRICITY", level.electricity, [&](const ElectricityRecord& e) {
        w.Token(e.startOn ? "True" : "False");
        w.Float(e.rotation);
        w.Whole(e.rightElectrode);
        w.Position(e.position);
        for (const eng::Vector3& link : e.links) {
          w.Whole(link.x);
          w.Whole(link.y);
          w.Whole(link.z);
        }
      });
      WriteSection(w, "SWITCHES", level.switches, position);
      WriteSection(w, "COMPUTER", level.computers, position);
      WriteSection(w, "TRANSPORTERS", level.transporters, pathNode);
      break;
  }
  return w.Take();
}

ReadResult Read(std::string_view text, Environments current) {
  ReadResult result;
  // Set first, so that a text refused for its length or ending before the environment name still
  // comes back with the editor's environment.
  result.level.environment = current;
  // Checked before the split, because TokenReader stores one view per token and a text of commas
  // alone would make one for each character.
  if (text.size() > kMaxTextLength) {
    result.error = ReadError{0, "the text is " + std::to_string(text.size()) + " characters long, more than the " +
                                    std::to_string(kMaxTextLength) + " a level can take"};
    return result;
  }
  TokenReader reader(text);
  try {
    ReadBody(reader, current, result.level);
  } catch (const Stop& stop) {
    result.error = stop.error;
  }
  return result;
}

}  // namespace level_text
}  // namespace fk
