#pragma once
// Hides a scene's high-detail objects when the stored "quality" is "low".

#include <vector>

#include "platform/core/engine.h"

namespace fk {

class QualityController : public eng::Component {
  FK_COMPONENT(QualityController)

 public:
  std::vector<eng::ObjectRef> highQualityContent;  // may be left empty

  void OnStart() override;
};

}  // namespace fk
