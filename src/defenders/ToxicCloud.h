// How high the toxic tower's cloud stands over the tower's launch point when its target is above the
// tower. The tower spawns it a little low; the cloud, once it has found its target, settles higher.
#pragma once

namespace game {

inline constexpr float kToxicCloudSpawnRise = 2.1F;
inline constexpr float kToxicCloudRise = 2.28F;

}  // namespace game
