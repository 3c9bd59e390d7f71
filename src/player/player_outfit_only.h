#pragma once
// A figure that wears the stored outfit without playing (the progress menu's Fuzzlets).

#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/render/sprite_renderer.h"

namespace fk {

class PlayerOutfitOnly : public eng::Component {
  FK_COMPONENT(PlayerOutfitOnly)

 public:
  std::vector<eng::ObjectRef> hatObject;        // 20
  std::vector<eng::ObjectRef> mouthObject;      // 8
  std::vector<eng::ObjectRef> accessoryObject;  // 6
  std::vector<eng::Ref<eng::SpriteRenderer>> coloredOutfits;  // 6

  // Takes every piece off and dresses the figure again in the stored look.
  void UpdateOutfit();

  void OnStart() override;

 private:
  void Dress();
};

}  // namespace fk
