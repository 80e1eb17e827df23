// Where the toxic tower's cloud stands. A target within kToxicCloudLevelBand of the tower's height is level
// with it: the tower spawns no cloud for it and a cloud keeps its side. Above the tower the cloud stands
// over the launch point: the tower spawns it a little low; the cloud, once it has found its target,
// settles higher.
#pragma once

namespace game {

inline constexpr float kToxicCloudLevelBand = 0.5F;
inline constexpr float kToxicCloudSpawnRise = 2.1F;
inline constexpr float kToxicCloudRise = 2.28F;

}  // namespace game
