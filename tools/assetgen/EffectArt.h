// Health bars, projectiles, blasts, the drone and particles.
#pragma once

#include "AssetWriter.h"

namespace effect_art {

void paint(AssetWriter& out);

}  // namespace effect_art
