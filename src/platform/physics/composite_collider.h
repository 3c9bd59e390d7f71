#pragma once
// A collider built from a tilemap's filled cells: their merged outlines as closed loops, with
// no seams between neighbouring cells, so that a body slides along a row of tiles without
// catching. The outlines are solid on the inside for bodies; contacts and queries see the
// outline itself.
//
// The cells come from the Tilemap on the same object, else from a TileCellSource there, else
// from SetCells. Cell coordinates are in the object's space, so the object's transform (a mirrored
// segment's scale (-1, 1, 1) included) places and mirrors them.

#include <cstdint>
#include <vector>

#include "platform/physics/collider.h"
#include "platform/physics/tile_outline.h"

namespace eng {

class Tilemap;

// What a tilemap offers the composite collider.
class TileCellSource {
 public:
  virtual ~TileCellSource() = default;
  virtual void FilledCells(std::vector<CellCoord>& out) const = 0;
  virtual Vector2 CellSize() const = 0;
  // Where cell (0, 0) starts, in the object's space.
  virtual Vector2 CellOrigin() const { return {}; }
  // Changes whenever the filled cells, their size or origin change.
  virtual uint64_t CellsVersion() const = 0;
};

class CompositeCollider : public Collider {
  FK_COMPONENT(CompositeCollider)
 public:
  // Vertices closer than this to the previous one are merged.
  float vertexDistance = 0.0005f;
  // The outlines are moved outwards by this much.
  float offsetDistance = 0.0f;

  // Cells given directly (used when the object has no TileCellSource).
  void SetCells(std::vector<CellCoord> cells, Vector2 cellSize, Vector2 cellOrigin = {});
  const std::vector<CellCoord>& Cells() const { return cells_; }

  std::string BuildShapes(LocalShapes& out) const override;
  void HashShape(ShapeHasher& h) const override;

 private:
  struct CellSource {
    const Tilemap* tilemap = nullptr;
    const TileCellSource* source = nullptr;
  };
  // Where the cells come from. Every step asks, so the answer is kept: a Tilemap until it is
  // gone, and "neither" until a component is added to the object or leaves it.
  CellSource Linked() const;
  const TileCellSource* Source() const;

  std::vector<CellCoord> cells_;
  Vector2 cellSize_{1, 1};
  Vector2 cellOrigin_;
  uint64_t cellsVersion_ = 0;
  mutable ComponentRefBase tilemapLink_;  // a copy checks that it is its own object's
  mutable bool sourceless_ = false;
  mutable size_t sourcelessCount_ = 0;              // the object's components when none was found
  mutable const Component* sourcelessLast_ = nullptr;
};

}  // namespace eng
