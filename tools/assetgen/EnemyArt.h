// The enemies, seen from above and facing +x (the game turns them to their heading), each with two walk
// frames: runner (a small fast beetle), grunt (a soldier bug), tank (an armoured beast), boss.
#pragma once

#include "AssetWriter.h"

namespace enemy_art {

void paint(AssetWriter& out);

}  // namespace enemy_art
