/*
 * Dresses a figure in the outfit whose number is kept in storage, at start and again on each
 * UpdateOutfit. The same four lists of pieces go to UndressFigure and DressFigure, so a new list
 * has to be added to both calls.
 */
#include "player/player_outfit_only.h"

#include <cstdio>

#include "common/stored_keys.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "player/outfit_catalogue.h"

namespace fk {

namespace {
constexpr int kWizard = 14;
}

void PlayerOutfitOnly::Describe(eng::ClassBuilder<PlayerOutfitOnly>& c) {
  c.Field("hatObject", &PlayerOutfitOnly::hatObject)
      .Field("mouthObject", &PlayerOutfitOnly::mouthObject)
      .Field("accessoryObject", &PlayerOutfitOnly::accessoryObject)
      .Field("coloredOutfits", &PlayerOutfitOnly::coloredOutfits)
      .Method("UpdateOutfit", &PlayerOutfitOnly::UpdateOutfit);
}

void PlayerOutfitOnly::OnStart() { Dress(); }

void PlayerOutfitOnly::UpdateOutfit() {
  // Old pieces come off before Dress reads the stored number afresh, which is how a newly chosen
  // outfit is picked up.
  UndressFigure({&hatObject, &mouthObject, &accessoryObject, &coloredOutfits});
  Dress();
}

void PlayerOutfitOnly::Dress() {
  const int outfit = Read(keys::kOutfit);
  const eng::Vector3 colour = DressFigure({&hatObject, &mouthObject, &accessoryObject, &coloredOutfits}, outfit);
  if (outfit == kWizard) {
    // snprintf cuts the text at the buffer's end, so very large components only shorten the log
    // line.
    char text[96];
    std::snprintf(text, sizeof text, "(%.3f, %.3f, %.3f)", static_cast<double>(colour.x), static_cast<double>(colour.y),
                  static_cast<double>(colour.z));
    eng::Log::Info("Fuzzlet Name :" + Object().GetName());
    eng::Log::Info(std::string("Wizard hat color: ") + text);
  }
}

}  // namespace fk
