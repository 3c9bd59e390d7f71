#pragma once
// Named int properties per grid cell, kept beside a grid (the bomb prototype marks the cells it
// has blown up).

#include <map>
#include <string>

#include "platform/core/engine.h"
#include "platform/render/tilemap.h"

namespace fk {

class GridInformation : public eng::Component {
  FK_COMPONENT(GridInformation)

 public:
  void SetPositionProperty(eng::Vector3Int cell, const std::string& name, int value);
  int GetPositionProperty(eng::Vector3Int cell, const std::string& name, int defaultValue) const;
  // Whether the cell had the property.
  bool ErasePositionProperty(eng::Vector3Int cell, const std::string& name);

 private:
  std::map<eng::Vector3Int, std::map<std::string, int>> properties_;
};

}  // namespace fk
