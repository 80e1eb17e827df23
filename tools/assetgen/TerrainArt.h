// The ground and what stands on it: grass and road tiles, the player's base, the enemies' spawn portal
// and scenery.
#pragma once

#include "AssetWriter.h"

namespace terrain_art {

void paint(AssetWriter& out);
// The player's base, a small fortified gate between two towers, at `scale` times its 192x192 size
// (the main menu's illustration shows it larger).
Canvas castle(float scale);

}  // namespace terrain_art
