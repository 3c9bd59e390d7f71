/*
 * Turns a left click into a cross-shaped blast of nine cells. OnCreate looks up the grid, the
 * cell-property store and the two named tilemaps once; OnFrame maps the mouse to a foreground cell
 * and passes it and the eight kBlast offsets to ExplodeCell one at a time. Without a foreground
 * tilemap nothing happens, while a missing store, background or explosion template only drops its
 * own part of the effect.
 */
#include "player/mouse_click_bomb.h"

#include <array>

#include "platform/core/scene_object.h"
#include "platform/input/input_system.h"
#include "platform/render/camera.h"

namespace fk {

namespace {
constexpr int kLeftButton = 0;
constexpr const char* kExploded = "exploded";
// After the clicked cell: two to the left, two to the right, two below, two above.
constexpr std::array<eng::Vector3Int, 8> kBlast{{{-1, 0}, {-2, 0}, {1, 0}, {2, 0}, {0, -1}, {0, -2}, {0, 1}, {0, 2}}};
}  // namespace

void MouseClickBomb::Describe(eng::ClassBuilder<MouseClickBomb>& c) {
  c.Field("m_Border", &MouseClickBomb::m_Border)
      .Field("m_ExplodedFloor", &MouseClickBomb::m_ExplodedFloor)
      .Field("m_Explosion", &MouseClickBomb::m_Explosion);
}

void MouseClickBomb::OnCreate() {
  m_Grid = Object().GetComponentInParent<eng::Grid>();
  // A store on the grid's object wins; one on this object is only the fallback.
  if (eng::Grid* grid = m_Grid.Get()) m_Info = grid->Object().GetComponent<GridInformation>();
  if (!m_Info) m_Info = GetComponent<GridInformation>();
  eng::Engine& engine = eng::Engine::Current();
  if (eng::SceneObject* fore = engine.Find("Foreground")) m_Foreground = fore->GetComponent<eng::Tilemap>();
  if (eng::SceneObject* back = engine.Find("Background")) m_BackGround = back->GetComponent<eng::Tilemap>();
}

void MouseClickBomb::OnFrame() {
  if (!eng::Input::GetMouseButtonDown(kLeftButton)) return;
  const eng::Camera* camera = eng::Camera::Main();
  const eng::Tilemap* fore = m_Foreground.Get();
  if (camera == nullptr || fore == nullptr) return;
  const eng::Vector2 mouse = eng::Input::MousePosition();
  eng::Vector3 world = camera->ScreenToWorldPoint({mouse.x, mouse.y, 0});
  // The camera's depth must not affect the cell, so the point is put on the z = 0 plane before the
  // lookup.
  world.z = 0;
  const eng::Vector3Int cell = fore->WorldToCell(world);
  ExplodeCell(cell);
  for (const eng::Vector3Int& step : kBlast) ExplodeCell({cell.x + step.x, cell.y + step.y, cell.z});
}

void MouseClickBomb::ExplodeCell(eng::Vector3Int cell) {
  eng::Tilemap* fore = m_Foreground.Get();
  // A border cell protects only itself: OnFrame tests every step separately, so the cell beyond a
  // border tile still blows up.
  if (fore == nullptr || fore->GetTileName(cell) == m_Border) return;
  if (GridInformation* info = m_Info.Get()) {
    info->ErasePositionProperty(cell, kExploded);
    info->SetPositionProperty(cell, kExploded, 1);
  }
  // The floor has to be laid before the cell is cleared, because HasTile reads the foreground:
  // afterwards the blown cell would count as empty and get no floor. Neighbours that are already
  // empty in front keep their background.
  if (eng::Tilemap* back = m_BackGround.Get()) {
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        const eng::Vector3Int around{cell.x + dx, cell.y + dy, cell.z};
        if (fore->HasTile(around)) back->SetTile(around, m_ExplodedFloor);
      }
    }
  }
  fore->SetTile(cell, "");
  if (const eng::SceneObject* blast = m_Explosion.Get()) {
    // The cell's centre in the grid's own coordinates.
    const eng::Vector3 size = fore->CellSize();
    const eng::Vector3 centre = fore->CellToLocal(cell) + eng::Vector3(size.x / 2, size.y / 2, 0);
    eng::SceneObject* made = eng::Engine::Current().Instantiate(blast, centre);
    made->GetTransform().SetRotation({});
  }
}

}  // namespace fk
