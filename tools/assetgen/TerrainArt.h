// The ground and what stands on it: grass and road tiles, the player's base, the enemies' spawn portal
// and scenery.
#pragma once

#include "AssetWriter.h"

namespace terrain_art {

void paint(AssetWriter& out);

}  // namespace terrain_art
