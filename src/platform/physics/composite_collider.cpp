/*
 * Turns filled tile cells into closed outline loops that the physics world makes into fixtures.
 * HashShape and BuildShapes both get their cells through Linked, so the hash follows the source
 * that the shapes are built from. The world rebuilds the fixtures when that hash changes, so a new
 * input to BuildShapes must also reach the hash or the world's own collider inputs, which already
 * hold the offset.
 */
#include "platform/physics/composite_collider.h"

#include <cmath>

#include "platform/core/scene_object.h"
#include "platform/render/tilemap.h"

namespace eng {

void CompositeCollider::Describe(ClassBuilder<CompositeCollider>& c) {
  DescribeCollider(c);
  c.Field("vertexDistance", &CompositeCollider::vertexDistance)
      .Field("offsetDistance", &CompositeCollider::offsetDistance);
}

void CompositeCollider::SetCells(std::vector<CellCoord> cells, Vector2 cellSize, Vector2 cellOrigin) {
  cells_ = std::move(cells);
  cellSize_ = cellSize;
  cellOrigin_ = cellOrigin;
  ++cellsVersion_;
}

const TileCellSource* CompositeCollider::Source() const {
  for (const auto& c : Object().Components()) {
    if (const auto* source = dynamic_cast<const TileCellSource*>(c.get())) return source;
  }
  return nullptr;
}

CompositeCollider::CellSource CompositeCollider::Linked() const {
  if (const Component* linked = tilemapLink_.GetBase(); linked != nullptr && &linked->Object() == &Object()) {
    // The link is only ever set from a Tilemap's id, which is what makes this cast valid.
    return {static_cast<const Tilemap*>(linked), nullptr};
  }
  const auto& components = Object().Components();
  const Component* last = components.empty() ? nullptr : components.back().get();
  if (sourceless_ && components.size() == sourcelessCount_ && last == sourcelessLast_) return {};
  const Tilemap* tilemap = Object().GetComponent<Tilemap>();
  tilemapLink_ = tilemap ? ComponentRefBase(tilemap->Id()) : ComponentRefBase();
  const TileCellSource* source = tilemap ? nullptr : Source();
  // Only "neither" is remembered here; a found TileCellSource is looked up again on each call.
  sourceless_ = tilemap == nullptr && source == nullptr;
  sourcelessCount_ = components.size();
  sourcelessLast_ = last;
  return {tilemap, source};
}

void CompositeCollider::HashShape(ShapeHasher& h) const {
  h.Add(vertexDistance);
  h.Add(offsetDistance);
  const CellSource from = Linked();
  if (const Tilemap* tilemap = from.tilemap) {
    // The tags 2, true and false keep the three sources apart, so a change of source alters the
    // hash even if the version numbers agree.
    h.Add(static_cast<uint64_t>(2));
    h.Add(tilemap->Version());
    h.Add(tilemap->CellSize().XY());
  } else if (const TileCellSource* source = from.source) {
    h.Add(true);
    h.Add(source->CellsVersion());
    h.Add(source->CellSize());
    h.Add(source->CellOrigin());
  } else {
    h.Add(false);
    // SetCells raises this version for the cells, their size and their origin together, so none of
    // them needs hashing.
    h.Add(cellsVersion_);
  }
}

std::string CompositeCollider::BuildShapes(LocalShapes& out) const {
  std::vector<CellCoord> sourceCells;
  const std::vector<CellCoord>* cells = &cells_;
  Vector2 size = cellSize_, origin = cellOrigin_;
  const CellSource from = Linked();
  if (const Tilemap* tilemap = from.tilemap) {
    for (const auto& [cell, tile] : tilemap->Cells()) sourceCells.push_back({cell.x, cell.y});
    cells = &sourceCells;
    size = tilemap->CellSize().XY();
    origin = {};
  } else if (const TileCellSource* source = from.source) {
    source->FilledCells(sourceCells);
    cells = &sourceCells;
    size = source->CellSize();
    origin = source->CellOrigin();
  }
  if (!std::isfinite(size.x) || !std::isfinite(size.y) || size.x <= 0 || size.y <= 0) {
    return "cell size " + ToString(size) + " is not positive";
  }
  if (!std::isfinite(offsetDistance) || !std::isfinite(vertexDistance) || !std::isfinite(offset.x) ||
      !std::isfinite(offset.y)) {
    return "offset, offset distance or vertex distance is not a number";
  }
  // An inward offset eats into a cell from both sides. With cells of 1 by 0.5, an offset of -0.25
  // leaves no height and is refused, while -0.2 leaves 0.1.
  if (offsetDistance * 2 <= -std::min(size.x, size.y)) return "offset distance swallows the cells";
  out.loops = TraceCellOutlines(*cells, size, origin + offset, offsetDistance, vertexDistance);
  return {};
}

}  // namespace eng
