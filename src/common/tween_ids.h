#pragma once
// Tween ids. Ids are global: a kill by id reaches every tween with that id in the scene, and
// int and string ids are kept apart.

#include <string_view>

namespace fk::tween_ids {

inline constexpr int kLavaStep = 5000;
inline constexpr std::string_view kZooming = "zooming";
inline constexpr std::string_view kButton = "button";
inline constexpr std::string_view kRamping = "Ramping";  // info signs' icon pulse
inline constexpr int kPlayerWalkShake = 0;
inline constexpr int kPlayerVoiceFade = 1;

}  // namespace fk::tween_ids
