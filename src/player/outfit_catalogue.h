#pragma once
// The twenty outfits (and "No Outfit"): each look's name, the pieces it shows on a figure, its
// colour key and preview scale. Look N (1 to 20) is the reward of side mission N and is locked
// until that mission is complete (N below the stored "currentMission").
//
// A figure holds 20 top pieces (hats), 8 middle pieces (faces, mouths), 6 bottom pieces
// (accessories) and the 6 tinted sprites in colour-key order.

#include <array>
#include <vector>

#include "common/stored_keys.h"
#include "platform/core/handle.h"
#include "platform/render/sprite_renderer.h"

namespace fk {

struct OutfitLook {
  const char* name;
  int top;     // -1 for none
  int middle;  // -1 for none
  int bottom;  // -1 for none
  const keys::Vector3Key* colour;  // null when the look has no colourable piece
  int tinted;                      // the tinted sprite of a colourable look
  float previewScale;
};

inline constexpr int kOutfitCount = 20;
extern const std::array<OutfitLook, kOutfitCount + 1> kOutfitCatalogue;

// The look of number n, clamped into 0 to 20.
const OutfitLook& OutfitOf(int n);
bool IsOutfitLocked(int n, int currentMission);

// The pieces of a figure, for dressing.
struct OutfitFigure {
  const std::vector<eng::ObjectRef>* tops;
  const std::vector<eng::ObjectRef>* middles;
  const std::vector<eng::ObjectRef>* bottoms;
  const std::vector<eng::Ref<eng::SpriteRenderer>>* tinted;
};
// Hides every top, middle and bottom piece.
void UndressFigure(const OutfitFigure& figure);
// Shows look n's pieces; a colourable look's sprite takes the stored colour with alpha 1.
// Returns that colour (black for other looks). Nothing for n <= 0.
eng::Vector3 DressFigure(const OutfitFigure& figure, int n);
// Tints look n's sprite with `colour` at alpha 1 (nothing for a look without colour).
void TintFigure(const OutfitFigure& figure, int n, eng::Vector3 colour);

}  // namespace fk
