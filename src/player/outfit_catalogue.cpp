/*
 * Holds the outfit table and applies its rows to a figure. A row stores indices into the figure's
 * piece lists, so dressing switches on the piece at each index, and tinting colours the sprite at
 * the row's tinted index. DressFigure never hides pieces of an earlier look, so a change of outfit
 * needs UndressFigure first. Missing lists, indices out of range and empty references are skipped.
 */
#include "player/outfit_catalogue.h"

#include <algorithm>

#include "platform/core/scene_object.h"

namespace fk {

// A row's position is its outfit number, so rows cannot be reordered. Row 9, Punk, shows top 8 and
// middle 2, has no bottom piece and colours tinted sprite 2.
const std::array<OutfitLook, kOutfitCount + 1> kOutfitCatalogue{{
    {"No Outfit", -1, -1, -1, nullptr, -1, 272},
    {"Baseball Cap", 0, -1, -1, &keys::kBaseballCap, 0, 245},
    {"Hair Bow", 1, -1, -1, &keys::kHairBow, 1, 274},
    {"Centurion", 2, -1, -1, nullptr, -1, 163},
    {"General", 3, -1, 0, nullptr, -1, 203},
    {"Cat", 4, 0, -1, nullptr, -1, 245},
    {"Antlers", 5, -1, -1, nullptr, -1, 180},
    {"Santa", 6, -1, -1, nullptr, -1, 228},
    {"Panda", 7, 1, -1, nullptr, -1, 274},
    {"Punk", 8, 2, -1, &keys::kPunkHair, 2, 185},
    {"Pig", 9, 3, -1, nullptr, -1, 245},
    {"Cowboy", 10, -1, -1, &keys::kCowboyHat, 3, 225},
    {"Tennis", 11, -1, 1, &keys::kTennisHeadband, 4, 294},
    {"Dog", 12, 4, -1, nullptr, -1, 207},
    {"Wizard", 13, -1, 2, &keys::kWizardHat, 5, 167},
    {"Queen", 14, 5, -1, nullptr, -1, 242},
    {"Viking", 15, -1, -1, nullptr, -1, 223},
    {"Pirate", 16, 6, 3, nullptr, -1, 218},
    {"Scientist", 17, -1, 4, nullptr, -1, 245},
    {"Clown", 18, 7, -1, nullptr, -1, 232},
    {"Explorer", 19, -1, 5, nullptr, -1, 208},
}};

namespace {
void Show(const std::vector<eng::ObjectRef>* pieces, int i, bool shown) {
  // The sign is tested before the cast, since -1 as a size_t would be a huge index.
  if (pieces == nullptr || i < 0 || static_cast<size_t>(i) >= pieces->size()) return;
  if (eng::SceneObject* o = (*pieces)[static_cast<size_t>(i)].Get()) o->SetActive(shown);
}
void HideAll(const std::vector<eng::ObjectRef>* pieces) {
  if (pieces == nullptr) return;
  for (const eng::ObjectRef& p : *pieces) {
    if (eng::SceneObject* o = p.Get()) o->SetActive(false);
  }
}
}  // namespace

const OutfitLook& OutfitOf(int n) { return kOutfitCatalogue[static_cast<size_t>(std::clamp(n, 0, kOutfitCount))]; }

// With currentMission 5, looks 1 to 4 are open and 5 to 20 locked; 0 is never locked.
bool IsOutfitLocked(int n, int currentMission) { return n > 0 && n >= currentMission; }

void UndressFigure(const OutfitFigure& figure) {
  HideAll(figure.tops);
  HideAll(figure.middles);
  HideAll(figure.bottoms);
}

eng::Vector3 DressFigure(const OutfitFigure& figure, int n) {
  if (n <= 0) return {};
  const OutfitLook& look = OutfitOf(n);
  Show(figure.tops, look.top, true);
  Show(figure.middles, look.middle, true);
  Show(figure.bottoms, look.bottom, true);
  if (look.colour == nullptr) return {};
  const eng::Vector3 colour = Read(*look.colour);
  TintFigure(figure, n, colour);
  return colour;
}

void TintFigure(const OutfitFigure& figure, int n, eng::Vector3 colour) {
  const OutfitLook& look = OutfitOf(n);
  if (look.colour == nullptr || figure.tinted == nullptr) return;
  // The index comes from the table but the list from the figure, which may be shorter.
  if (look.tinted < 0 || static_cast<size_t>(look.tinted) >= figure.tinted->size()) return;
  if (eng::SpriteRenderer* s = (*figure.tinted)[static_cast<size_t>(look.tinted)].Get()) {
    s->SetColor({colour.x, colour.y, colour.z, 1});
  }
}

}  // namespace fk
