// The Underground's lava decorations in their shipped places, played in the world scene as the
// executable sets it up: a segment's generators draw its lava and its rock highlights from the
// painted rock, the lava drifts and flickers, the fall scrolls, bubbles pop on the pool; a bonus
// room's side pits rise beside its lava without ever passing it.

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "level_objects/ambient_decorations.h"
#include "level_objects/lava_drip.h"
#include "level_objects/lava_surface.h"
#include "level_objects/rising_lava.h"
#include "level_objects/tile_generators.h"
#include "platform/anim/animator.h"
#include "platform/core/log.h"
#include "platform/render/renderer.h"
#include "platform/render/tilemap.h"
#include "common/shipped_segment.h"

namespace {

using fktest::ShippedSegment;

eng::Tilemap* MapAt(ShippedSegment& s, const std::string& path) {
  eng::SceneObject* o = s.Group(path);
  return o ? o->GetComponent<eng::Tilemap>() : nullptr;
}

TEST(ShippedLavaDecor, ASegmentDrawsItsLavaAndHighlightsFromItsPaintedRockAndKeepsThemMoving) {
  ShippedSegment s("Underground", "section001_LC", fktest::SegmentAlone());
  eng::LogCapture log;
  s.game.engine.RunFrames(2);
  eng::Tilemap* painted = MapAt(s, "platforms");
  eng::Tilemap* lava = MapAt(s, "lavaDecor/lavaTiles");
  eng::Tilemap* highlights = MapAt(s, "lavaDecor/highlights");
  ASSERT_NE(painted, nullptr);
  ASSERT_NE(lava, nullptr);
  ASSERT_NE(highlights, nullptr);

  // Every painted piece has the highlight of its number but the down-facing 7 and 24; every
  // painted pool cell has its drifting lava; nothing else is drawn on either.
  int lit = 0, unlit = 0, pool = 0;
  std::set<std::string> pieces;
  for (const auto& [cell, tile] : painted->Cells()) {
    const std::string* h = highlights->GetTile(cell);
    const std::string* l = lava->GetTile(cell);
    if (tile.tile.starts_with("undergroundTiles_")) {
      const int n = *fk::tiles::TileIndex(tile.tile);
      pieces.insert(tile.tile);
      if (n == 7 || n == 24) {
        EXPECT_EQ(h, nullptr) << tile.tile;
        ++unlit;
      } else {
        ASSERT_NE(h, nullptr) << tile.tile;
        EXPECT_EQ(*h, "undergroundHighlight_" + std::to_string(n));
        ++lit;
      }
      EXPECT_EQ(l, nullptr);
    } else {
      ASSERT_TRUE(tile.tile.starts_with("poolLava_")) << tile.tile;
      ASSERT_NE(l, nullptr);
      EXPECT_EQ(*l, tile.tile == "poolLava_0" ? "lavaTileSurface" : "lavaTileBody");
      EXPECT_EQ(h, nullptr);
      ++pool;
    }
  }
  EXPECT_EQ(highlights->Cells().size(), static_cast<size_t>(lit));
  EXPECT_EQ(lava->Cells().size(), static_cast<size_t>(pool));
  EXPECT_EQ(pool, 10) << "a pool of five cells, two deep";
  EXPECT_GT(unlit, 0) << "the walls' feet face down";
  EXPECT_GE(pieces.size(), 8u);

  // Two seconds of play: the lava drifts with the clock and flickers warm, the highlights
  // flicker by the segment's controller, the fall scrolls and wraps, a bubble pops.
  auto* fall = s.Find<fk::LavaDripContinuous>("lavaFall");
  auto* surface = s.Find<fk::LavaSurface>("lavaSurface");
  auto* drift = s.Find<fk::LavaTiles>("lavaDecor/lavaTiles");
  ASSERT_NE(fall, nullptr);
  ASSERT_NE(surface, nullptr);
  ASSERT_NE(drift, nullptr);
  eng::SceneObject* stream = fall->lavaObject.Get();
  ASSERT_NE(stream, nullptr);
  const eng::Color lavaStart = lava->GetColor(), lightStart = highlights->GetColor();
  float lowest = 0, previous = 0;
  int wraps = 0;
  std::set<std::string> popped;
  std::set<float> bubbleX;
  for (int frame = 0; frame < 120; ++frame) {
    s.game.engine.RunFrame();
    const float y = stream->GetTransform().LocalPosition().y;
    EXPECT_GT(y, -2.0f);
    EXPECT_LE(y, 0.0f);
    if (y > previous + 0.5f) ++wraps;
    lowest = std::min(lowest, y);
    previous = y;
    for (size_t i = 0; i < surface->surfaceElements.size(); ++i) {
      eng::SceneObject* bubble = surface->surfaceElements[i].Get();
      const std::string& state = surface->surfaceElementAnims[i]->CurrentState();
      if (state == bubble->GetName()) popped.insert(state);
      bubbleX.insert(bubble->GetTransform().LocalPosition().x);
    }
  }
  EXPECT_LT(lowest, -1.8f);
  EXPECT_GE(wraps, 2) << "the stream wraps back at its limit";
  EXPECT_FALSE(popped.empty()) << "a bubble plays its pop";
  EXPECT_GE(bubbleX.size(), 3u) << "bubbles move along the surface";
  for (float x : bubbleX) EXPECT_LE(std::fabs(x), 2.0f);
  const eng::Vector2 offset = drift->myRenderer->GetMaterial().GetTextureOffset();
  EXPECT_NEAR(offset.x, eng::Time::time() * 0.25f, 0.02f);
  EXPECT_EQ(offset.y, 0);
  const eng::Color lavaNow = lava->GetColor(), lightNow = highlights->GetColor();
  EXPECT_NE(lavaNow, lavaStart) << "the lava's tint flickers";
  EXPECT_NE(lightNow, lightStart) << "the highlights flicker";
  for (const eng::Color c : {lavaNow, lightNow}) {
    EXPECT_GE(c.r + 1e-4f, c.g) << "a warm colour";
    EXPECT_GE(c.g + 1e-4f, c.b);
  }
  EXPECT_FALSE(log.Contains(eng::LogLevel::Error, "")) << log.All();
}

TEST(ShippedLavaDecor, ABonusRoomsSidePitsRiseBesideItsLavaAndItsLavaBubbles) {
  ShippedSegment s("Underground", "section002_RL", fktest::SegmentAlone());
  eng::LogCapture log;
  eng::SceneObject* source = s.game.engine.LoadTemplate("LEVELS/Underground/GemsRoom03");
  ASSERT_NE(source, nullptr);
  // Far below the Fuzzlet, so that the room's lava never reaches it.
  eng::SceneObject* room = s.game.engine.Instantiate(source, {0, -400, 0});
  room->BroadcastMessage("Preset");
  auto* left = room->FindChild("lavaSidePits/lavaPitLeft");
  auto* right = room->FindChild("lavaSidePits/lavaPitRight");
  eng::SceneObject* roomLava = room->FindChild("lava");
  auto* bubbles = room->GetComponentInChildren<fk::LavaSurface>();
  ASSERT_NE(left, nullptr);
  ASSERT_NE(right, nullptr);
  ASSERT_NE(roomLava, nullptr);
  ASSERT_NE(bubbles, nullptr);
  auto* pit = left->GetComponent<fk::RisingLava>();
  const float startY = left->GetTransform().LocalPosition().y;
  bool popped = false;
  for (int frame = 0; frame < 60 * 14; ++frame) {
    s.game.engine.RunFrame();
    // The pit's lava top is its local y, the room's lava top one below the room lava's.
    const float pitTop = left->GetTransform().LocalPosition().y;
    const float roomTop = roomLava->GetTransform().LocalPosition().y - 1;
    ASSERT_LE(pitTop, roomTop + 0.05f) << "frame " << frame;
    if (frame == 60) {
      EXPECT_FALSE(pit->flowing) << "it waits and shakes first";
    }
    for (size_t i = 0; i < bubbles->surfaceElements.size(); ++i) {
      popped = popped || bubbles->surfaceElementAnims[i]->CurrentState() == bubbles->surfaceElements[i]->GetName();
    }
  }
  EXPECT_TRUE(pit->flowing);
  EXPECT_GT(left->GetTransform().LocalPosition().y, startY + 10) << "it rose";
  EXPECT_NEAR(right->GetTransform().LocalPosition().y, left->GetTransform().LocalPosition().y, 0.6f);
  EXPECT_EQ(pit->shakeObject->Parent(), left->Parent()) << "its shake goes with the room";
  EXPECT_TRUE(popped) << "bubbles pop on the rising lava";
  const eng::ObjectRef shake = pit->shakeObject;
  s.game.engine.Destroy(room);
  s.game.engine.RunFrames(2);
  EXPECT_EQ(shake.Get(), nullptr) << "the room leaves nothing behind";
  EXPECT_FALSE(log.Contains(eng::LogLevel::Error, "")) << log.All();
}

}  // namespace
