// Placement markers, range indicators, small counters' icons, and the menus' buttons, icons and panels.
// Interface pictures are drawn at 3x the 360x640 layout, i.e. at the 1080x1920 reference screen.
#pragma once

#include "AssetWriter.h"

namespace interface_art {

void paint(AssetWriter& out);

}  // namespace interface_art
