#pragma once
// The level text: the one serialised form of an editor level. A flat run of tokens, each
// followed by ",", found by position only: name, environment, the platform layer, the
// ground-lava layer, the counted sections of every environment, then the environment's own.
// No escaping, so a name never holds ","; numbers always use "." whatever the locale.
//
//   std::string text = fk::level_text::Write(level);
//   fk::level_text::ReadResult read = fk::level_text::Read(text, fk::Environments::Canyon);
//   // read.level holds everything up to the first unusable token; read.error says which one.
//
// Pure data: the editor turns its scene into a LevelData and back (level_editor.cpp).

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace fk {

// The level's environment; the text stores the name.
enum class Environments { Underground = 0, Canyon = 1, Jungle = 2, Spaceship = 3 };
const char* EnvironmentName(Environments environment);
// Exact, case-sensitive; nothing for any other text.
std::optional<Environments> EnvironmentFromName(std::string_view name);

namespace level_text {

inline constexpr int kColumns = 24;  // x 1..24 are stored, though only 1..22 can be painted
inline constexpr int kRows = 14;
inline constexpr int kCells = kColumns * kRows;
// A text longer than this is refused whole: an editor level is a few kilobytes, and a pasted
// text must not make the editor build objects without end.
inline constexpr size_t kMaxTextLength = 256 * 1024;

// Cell (x, y), both from 1, is number 14 * (x - 1) + (y - 1) of its layer.
constexpr int CellIndex(int x, int y) { return kRows * (x - 1) + (y - 1); }

// A ground-lava cell: -1 (no tile) or a palette index with the rotation as int(10 * qz) and
// int(10 * qw) of the cell's rotation quaternion. The pair is written as whole numbers and read
// as numbers of any form ("7.0" is 7).
struct LavaCell {
  int index = -1;
  float qz10 = 0;
  float qw10 = 10;
  bool operator==(const LavaCell&) const = default;
};
// The pair for a rotation about z of 0, 90, 180 or 270 degrees, and back (exactly those three
// pairs name a rotation; anything else reads as none).
LavaCell LavaRotationPair(int degrees);
int LavaRotationDegrees(float qz10, float qw10);

struct LavaFlowRecord {
  float x = 0, y = 0;  // whole numbers
  float flowDelay = 0, timeBetweenFlows = 0, flowDuration = 0;
  int flowLength = 0;
  float rotation = 0;
  bool operator==(const LavaFlowRecord&) const = default;
};
struct GlommerRecord {
  float x = 0;  // read rounded to a whole number, halves to even
  float y = 0;  // whole
  float walkSpeed = 0;
  int initialDirection = 1;
  float rangeLeft = 0, rangeRight = 0;  // local x of the range markers
  bool operator==(const GlommerRecord&) const = default;
};
struct PointRecord {  // QTC cans and portals: whole x and y
  float x = 0, y = 0;
  bool operator==(const PointRecord&) const = default;
};
struct SandwormRecord {
  float walkRangeLeft = 0, walkRangeRight = 0;  // whole
  eng::Vector3 position;
  bool operator==(const SandwormRecord&) const = default;
};
struct TunnelRecord {
  int id = 0, mateID = 0;
  float edgeRight = 0, edgeLeft = 0;
  eng::Vector3 position;
  bool operator==(const TunnelRecord&) const = default;
};
struct DirectedRecord {  // apes (direction) and cats (initialDirection)
  int direction = 1;
  eng::Vector3 position;
  bool operator==(const DirectedRecord&) const = default;
};
struct PositionRecord {  // plant traps, switches, computers
  eng::Vector3 position;
  bool operator==(const PositionRecord&) const = default;
};
struct VineRecord {
  float rotation = 0;  // read rounded to a whole degree
  std::string shortName;  // "vine_1" .. "vine_4"
  eng::Vector3 position;
  bool operator==(const VineRecord&) const = default;
};
struct PathNodeRecord {  // edge markers and transporter pads
  int id = 0, edgeType = 0;
  int edgeAboveID = -1, edgeBelowID = -1, edgeLeftID = -1, edgeRightID = -1;
  eng::Vector3 position;
  bool operator==(const PathNodeRecord&) const = default;
};
struct ElectricityRecord {
  bool startOn = false;  // the text "True"; any other text reads as off
  std::string startOnText;  // as read, handed on to the barrier unchanged
  float rotation = 0;
  float rightElectrode = 5;  // whole
  eng::Vector3 position;
  std::array<eng::Vector3, 4> links{};  // (A, B, kind), whole numbers
  bool operator==(const ElectricityRecord&) const = default;
};

// A counted section: the records read whole, and whether the section ended as counted.
template <class R>
struct Section {
  std::vector<R> records;
  bool complete = false;
  bool operator==(const Section&) const = default;
};

// A level as the text holds it. Layers are in cell order (CellIndex); a reader fills a layer
// only as far as it got.
struct LevelData {
  std::string name;
  std::optional<std::string> environmentToken;  // T1 as read; unset when the text ended before it
  Environments environment = Environments::Underground;  // the sections that follow PORTALS
  std::vector<int> platform;  // palette index or -1 (any negative is empty)
  std::vector<LavaCell> lava;
  std::vector<int> cover;
  Section<LavaFlowRecord> lavaFlows;
  Section<GlommerRecord> glommers;
  Section<PointRecord> qtcs;
  bool coverComplete = false;
  Section<PointRecord> portals;
  // Canyon
  Section<SandwormRecord> sandworms;
  Section<TunnelRecord> tunnels;
  // Jungle
  Section<DirectedRecord> apes;
  Section<PositionRecord> plantTraps;
  Section<VineRecord> vines;
  Section<PathNodeRecord> edges;
  // Spaceship
  Section<DirectedRecord> cats;
  Section<ElectricityRecord> electricity;
  Section<PositionRecord> switches;
  Section<PositionRecord> computers;
  Section<PathNodeRecord> transporters;

  // Every layer at full size and empty.
  static LevelData Empty(std::string name, Environments environment);
  bool operator==(const LevelData&) const = default;
};

// Token forms.
std::string FormatFloat(float value);  // seven significant digits, "." always (see the .cpp)
std::optional<int> ParseInt(std::string_view token);
std::optional<float> ParseFloat(std::string_view token);

// The text of a level. Layers shorter than kCells are written as empty cells; a "," in the
// name is dropped, since nothing could read it back.
std::string Write(const LevelData& level);

struct ReadError {
  int token = 0;  // index of the token that stopped the reading
  std::string message;
};

struct ReadResult {
  LevelData level;
  std::optional<ReadError> error;  // unset when every section of the environment was read
};

// Reads a text as far as it can be used. `current` is the editor's environment, whose sections
// are read when the environment token names none of the four.
ReadResult Read(std::string_view text, Environments current);

}  // namespace level_text
}  // namespace fk
