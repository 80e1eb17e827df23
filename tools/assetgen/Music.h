// The menu's chiptune: eight bars in C major that loop without a seam.
#pragma once

#include "Sound.h"

namespace music {

Sound menuTheme();

}  // namespace music
