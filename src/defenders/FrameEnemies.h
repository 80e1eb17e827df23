// The scene's enemy list as the drone pads read it in their frame updates: a copy, since launching a
// drone changes the scene while the list is read. The pads of one frame share one copy for as long as
// the list stays as it was when the copy was made (no enemy created, removed, activated or deactivated
// since), so a crowded level copies it once a frame instead of once per pad.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {
class Scene;
}  // namespace engine

namespace game {

class Enemy;

class FrameEnemies {
public:
    // The scene's active enemies as they are now; stays valid and unchanged until the next call.
    const std::vector<Enemy*>& Of(const engine::Scene& scene, std::uint64_t frame);

private:
    const engine::Scene* scene_ = nullptr;  // null until the first copy
    std::uint64_t frame_ = 0;
    std::uint64_t version_ = 0;
    std::vector<Enemy*> enemies_;
};

}  // namespace game
