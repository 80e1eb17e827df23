// Every sound effect and the menu music, synthesised and written as WAV files.
#pragma once

#include "AssetWriter.h"

namespace sound_bank {

void write(AssetWriter& out);

}  // namespace sound_bank
