#pragma once
// The warm flicker of highlight tilemaps, shared by the level segments and the tutorial
// scenes: each cycle of 0.5 to 1 s fades from the last colour to a new one of hue 0.1,
// saturation up to 0.5 and value from 0.75; the background tilemap takes the same colour at
// alpha 0.4. Runs until its owner stops it.

#include <vector>

#include "platform/core/engine.h"
#include "platform/render/tilemap.h"

namespace fk {

eng::Routine RunHighlightFlicker(std::vector<eng::Ref<eng::Tilemap>> highlights, eng::Ref<eng::Tilemap> background);

}  // namespace fk
