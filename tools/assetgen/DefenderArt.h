// The five defenders (128x128, their 2x2 footprint), the fire turret's rotating barrel and the build
// menu's icons.
#pragma once

#include "AssetWriter.h"

namespace defender_art {

void paint(AssetWriter& out);

}  // namespace defender_art
