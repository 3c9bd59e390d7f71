#pragma once
// Test fixture: a stand-in for the level segment's component that records the messages the
// level-play controller sends to each segment, and when the segment starts.

#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace fktest {

inline std::vector<std::string>& SegmentEvents() {
  static std::vector<std::string> events;
  return events;
}

class SegmentProbe : public eng::Component {
  FK_COMPONENT(SegmentProbe)

 public:
  void FlipLevel() { Add("FlipLevel"); }
  void RemovePortal() { Add("RemovePortal"); }
  void ActivateLevelManager() { Add("ActivateLevelManager"); }
  void OnStart() override { Add("start"); }

 private:
  void Add(const std::string& what) { SegmentEvents().push_back(Object().GetName() + ":" + what); }
};

inline void SegmentProbe::Describe(eng::ClassBuilder<SegmentProbe>& c) {
  c.Method("FlipLevel", &SegmentProbe::FlipLevel)
      .Method("RemovePortal", &SegmentProbe::RemovePortal)
      .Method("ActivateLevelManager", &SegmentProbe::ActivateLevelManager);
}

}  // namespace fktest
