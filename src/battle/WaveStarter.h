// The per-frame wave starter both spawners share (the level's and the tutorial's): a spawn sequence in
// the frame one is due, and one due again from the frame after a frame in which the scene held no enemy.
#pragma once

#include "battle/Enemy.h"
#include "platform/scene/Scene.h"

namespace game {

template <class StartWave>
void StepWaveStarter(const engine::Scene& scene, bool& canCreateNextWave, StartWave startWave) {
    if (canCreateNextWave) {
        startWave();
        canCreateNextWave = false;
    } else if (!scene.AnyActive<Enemy>()) {
        canCreateNextWave = true;
    }
}

}  // namespace game
