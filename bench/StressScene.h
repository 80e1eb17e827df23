// The frame benchmark's scene: a level built like the shipped ones (camera, head-up display, placement
// cursor, spawner) around a long closed road, with any number of enemies from the four enemy templates
// spread along it and 60 defenders of the five kinds beside it. The road's last node leads back to its
// first through the enemies' jump redirect, and the enemies' health is out of reach, so they walk and the
// defenders fire for as long as the benchmark runs.
#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Ref.h"

#include <cstddef>
#include <vector>

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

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

    // Kills the next enemy in turn (it pays, pops its coins and leaves at the end of the frame) and drops a
    // fresh one where that enemy was first placed, so the count stays the same.
    void KillAndReplaceOne();
    int Kills() const { return kills_; }
    // Switches the hit, kill and build feedback of every enemy and defender on or off.
    void SetFeedback(bool on);

private:
    struct Placement {
        engine::Vec2 at;
        int nextNode = 0;
        int kind = 0;
    };
    engine::GameObject& SpawnEnemy(const Placement& placement);

    void BuildRoad();
    void LoadLevelObjects();
    void SpawnEnemies(int count);
    void PlaceDefenders();

    engine::Engine& engine_;
    std::vector<engine::Vec2> nodes_;
    float length_ = 0;
    std::vector<engine::Vec2> marked_;
    std::vector<Placement> placements_;
    std::vector<engine::Ref<engine::GameObject>> enemies_;
    std::size_t nextKill_ = 0;
    int kills_ = 0;
    bool feedback_ = true;
};

}  // namespace bench
