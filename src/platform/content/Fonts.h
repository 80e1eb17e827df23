// The fonts of the engine's own text: a label's font until content names another, and the local
// advertisements' and store's sheets. Both come from content/fonts or the system's DejaVu fonts.
#pragma once

namespace engine {

inline constexpr const char* kRegularFont = "DejaVuSans.ttf";
inline constexpr const char* kBoldFont = "DejaVuSans-Bold.ttf";

}  // namespace engine
