#pragma once
// A tile-breaking prototype: a left click blows up the clicked cell of the "Foreground" tilemap
// and the two cells on each side of it in a cross; a blown cell leaves scorched floor on the
// "Background" tilemap around it and an explosion at its centre. Border tiles never break.

#include <string>

#include "platform/core/engine.h"
#include "platform/render/tilemap.h"
#include "player/grid_information.h"

namespace fk {

class MouseClickBomb : public eng::Component {
  FK_COMPONENT(MouseClickBomb)

 public:
  std::string m_Border;        // the tile that does not break
  std::string m_ExplodedFloor;  // laid on the background around a blown cell
  eng::ObjectRef m_Explosion;  // template made at each blown cell
  eng::Ref<eng::Grid> m_Grid;  // found on its object or above when created
  eng::Ref<eng::Tilemap> m_Foreground, m_BackGround;  // the objects "Foreground" and "Background"
  eng::Ref<GridInformation> m_Info;  // beside the grid

  // Blows up one cell (nothing on a border tile).
  void ExplodeCell(eng::Vector3Int cell);

  void OnCreate() override;
  void OnFrame() override;
};

}  // namespace fk
