// The main menu's illustration and the game's title logo.
#pragma once

#include "AssetWriter.h"

namespace menu_art {

void paint(AssetWriter& out);

}  // namespace menu_art
