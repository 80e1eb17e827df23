// The frame benchmark's scene: a level built like the shipped ones (camera, head-up display, placement
// cursor, spawner) around a long closed road, with any number of enemies from the four enemy templates
// spread along it and 60 defenders of the five kinds beside it. The road's last node leads back to its
// first through the enemies' jump redirect, and the enemies' health is out of reach, so they walk and the
// defenders fire for as long as the benchmark runs.
#pragma once

#include "platform/core/Math.h"

#include <cstddef>
#include <vector>

namespace engine {
class Engine;
}

namespace bench {

class StressScene {
public:
    static constexpr int kDefenders = 60;

    StressScene(engine::Engine& engine, int enemies);

    std::size_t PathNodes() const { return nodes_.size(); }
    float RoadLength() const { return length_; }

    int EnemiesAlive() const;
    // Live projectiles whose names carry the kind tag ("Fire", "ToxicPro", "DeceleratorPro", "Kami").
    int ProjectilesAlive(const char* tag) const;
    // Remembers where every enemy stands, for EnemiesMovedSinceMark.
    void Mark();
    int EnemiesMovedSinceMark() const;

private:
    void BuildRoad();
    void LoadLevelObjects();
    void SpawnEnemies(int count);
    void PlaceDefenders();

    engine::Engine& engine_;
    std::vector<engine::Vec2> nodes_;
    float length_ = 0;
    std::vector<engine::Vec2> marked_;
};

}  // namespace bench
