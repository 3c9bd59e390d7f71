#pragma once
// The looks of the outfit catalogue as the menus' preview figures wear them: for look N
// (1 to 20) the pieces switched on (top piece N - 1, and a mid and a bottom piece for some)
// and, for the six colourable looks, the stored colour key. Look 0 is the bare figure.

#include <array>

#include "common/stored_keys.h"

namespace fk {

inline constexpr int kOutfitLookCount = 21;  // 0 to 20
inline constexpr int kNoOutfitPiece = -1;

enum class OutfitTint { None, BaseballCap, HairBow, PunkHair, CowboyHat, TennisHeadband, WizardHat };

struct OutfitLook {
  int top, mid, bottom;  // indexes into the figure's top, mid and bottom pieces
  OutfitTint tint;
};

inline constexpr std::array<OutfitLook, kOutfitLookCount> kOutfitLooks{{
    {kNoOutfitPiece, kNoOutfitPiece, kNoOutfitPiece, OutfitTint::None},
    {0, kNoOutfitPiece, kNoOutfitPiece, OutfitTint::BaseballCap},
    {1, kNoOutfitPiece, kNoOutfitPiece, OutfitTint::HairBow},
    {2, kNoOutfitPiece, kNoOutfitPiece, OutfitTint::None},
    {3, kNoOutfitPiece, 0, OutfitTint::None},
    {4, 0, kNoOutfitPiece, OutfitTint::None},
    {5, kNoOutfitPiece, kNoOutfitPiece, OutfitTint::None},
    {6, kNoOutfitPiece, kNoOutfitPiece, OutfitTint::None},
    {7, 1, kNoOutfitPiece, OutfitTint::None},
    {8, 2, kNoOutfitPiece, OutfitTint::PunkHair},
    {9, 3, kNoOutfitPiece, OutfitTint::None},
    {10, kNoOutfitPiece, kNoOutfitPiece, OutfitTint::CowboyHat},
    {11, kNoOutfitPiece, 1, OutfitTint::TennisHeadband},
    {12, 4, kNoOutfitPiece, OutfitTint::None},
    {13, kNoOutfitPiece, 2, OutfitTint::WizardHat},
    {14, 5, kNoOutfitPiece, OutfitTint::None},
    {15, kNoOutfitPiece, kNoOutfitPiece, OutfitTint::None},
    {16, 6, 3, OutfitTint::None},
    {17, kNoOutfitPiece, 4, OutfitTint::None},
    {18, 7, kNoOutfitPiece, OutfitTint::None},
    {19, kNoOutfitPiece, 5, OutfitTint::None},
}};

// The stored colour of a colourable look; null for the others.
inline const keys::Vector3Key* TintKey(OutfitTint tint) {
  switch (tint) {
    case OutfitTint::None: return nullptr;
    case OutfitTint::BaseballCap: return &keys::kBaseballCap;
    case OutfitTint::HairBow: return &keys::kHairBow;
    case OutfitTint::PunkHair: return &keys::kPunkHair;
    case OutfitTint::CowboyHat: return &keys::kCowboyHat;
    case OutfitTint::TennisHeadband: return &keys::kTennisHeadband;
    case OutfitTint::WizardHat: return &keys::kWizardHat;
  }
  return nullptr;
}

}  // namespace fk
