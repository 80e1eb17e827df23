#include "defenders/FrameEnemies.h"

#include "battle/Enemy.h"
#include "platform/scene/Scene.h"

namespace game {

const std::vector<Enemy*>& FrameEnemies::Of(const engine::Scene& scene, std::uint64_t frame) {
    // The scene's list is rebuilt only when its version moves, so an unchanged version means the same
    // enemies in the same order.
    const std::uint64_t version = scene.KindVersion(engine::KindOf<Enemy>());
    if (&scene != scene_ || frame != frame_ || version != version_) {
        const std::vector<Enemy*>& current = scene.ActiveOf<Enemy>();
        enemies_.assign(current.begin(), current.end());
        scene_ = &scene;
        frame_ = frame;
        version_ = version;
    }
    return enemies_;
}

}  // namespace game
