// The level text reader on arbitrary text (a pasted clipboard is outside input): it reads what
// it can and says where it stopped, never crashes; what it read whole writes a text that reads
// back whole with the same cells and records (floats may lose a last digit to the 7-digit form).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "editor/level_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const fk::level_text::ReadResult read = fk::level_text::Read(text, fk::Environments::Canyon);
  if (read.error) return 0;
  // A text read whole survives a write and a read.
  const std::string again = fk::level_text::Write(read.level);
  const fk::level_text::ReadResult reread = fk::level_text::Read(again, read.level.environment);
  const fk::level_text::LevelData& a = read.level;
  const fk::level_text::LevelData& b = reread.level;
  if (reread.error || a.platform != b.platform || a.lava != b.lava || a.cover != b.cover ||
      a.lavaFlows.records.size() != b.lavaFlows.records.size() || a.tunnels.records.size() != b.tunnels.records.size() ||
      a.glommers.records.size() != b.glommers.records.size() || a.portals.records.size() != b.portals.records.size() ||
      a.vines.records.size() != b.vines.records.size() || a.edges.records.size() != b.edges.records.size() ||
      a.electricity.records.size() != b.electricity.records.size() ||
      a.transporters.records.size() != b.transporters.records.size()) {
    std::abort();
  }
  return 0;
}
