/*
 * Stores named integers per grid cell in a map of maps; setting a name again overwrites its value.
 */
#include "player/grid_information.h"

namespace fk {

void GridInformation::Describe(eng::ClassBuilder<GridInformation>&) {}

void GridInformation::SetPositionProperty(eng::Vector3Int cell, const std::string& name, int value) {
  properties_[cell][name] = value;
}

int GridInformation::GetPositionProperty(eng::Vector3Int cell, const std::string& name, int defaultValue) const {
  // Uses find, so reading an unknown cell or name adds no entry.
  auto at = properties_.find(cell);
  if (at == properties_.end()) return defaultValue;
  auto value = at->second.find(name);
  return value == at->second.end() ? defaultValue : value->second;
}

bool GridInformation::ErasePositionProperty(eng::Vector3Int cell, const std::string& name) {
  auto at = properties_.find(cell);
  if (at == properties_.end()) return false;
  const bool had = at->second.erase(name) > 0;
  // Drops a cell with its last property, so emptied cells don't pile up.
  if (at->second.empty()) properties_.erase(at);
  return had;
}

}  // namespace fk
