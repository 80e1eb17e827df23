// The screen the local advertisements and store lay their sheets out on: the reference screen that
// touches are mapped to, so a sheet covers the window whatever its size.
#pragma once

#include "platform/input/Input.h"

namespace engine {

inline constexpr float kScreenWidth = Input::kReferenceWidth;
inline constexpr float kScreenHeight = Input::kReferenceHeight;

}  // namespace engine
