/*
 * Fills an engine's scene with a closed road, defenders beside it and enemies spread evenly along
 * it, as a steady load for the frame benchmarks. The constructor does all the building and runs
 * one frame; after that the caller drives the frames and uses the other methods to switch
 * feedback, replace enemies or take counts. The road in nodes_ and its length_ decide where
 * everything stands, and placements_ remembers each hand-placed enemy's start so that a
 * replacement can begin there.
 */
#include "StressScene.h"

#include "battle/Enemy.h"
#include "battle/EnemyFeedback.h"
#include "defenders/BuildFlourish.h"
#include "platform/content/ContentLibrary.h"
#include "platform/engine/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <stdexcept>
#include <string>

namespace bench {

namespace {

// The road: up a lane at x = 1, then in rows four units apart down to the bottom, between x = 4 and 9.
constexpr float kLaneX = 1;
constexpr float kNearX = 4;
constexpr float kFarX = 9;
constexpr float kBottomY = 2;
constexpr float kRowGap = 4;
constexpr int kRows = 20;  // even, so that the last row ends at kNearX next to the lane
// The height of row 0: 2 + 4 * 19 = 78.
constexpr float kTopY = kBottomY + kRowGap * (kRows - 1);
// Given to the enemies placed here so that the defenders' fire does not thin them out while frames
// are measured.
constexpr float kUnreachableHealth = 1e9F;
constexpr int kWarmFrames = 1;

// Placement::kind indexes this array, so its length must match the "% 4" in SpawnEnemies.
const char* const kEnemyTemplates[] = {"EnemyRunner", "EnemyGrunt", "EnemyTank", "EnemyBoss"};
// PlaceDefenders deals these out in turn with "% 5", which must match the length.
const char* const kDefenderTemplates[] = {"FireDefender", "ElectricDefender", "ToxicDefender",
                                          "DeceleratorDefender", "TechnoDefender"};

nlohmann::json Position(engine::Vec2 at, float z = 0) {
    return nlohmann::json::array({at.x, at.y, z});
}

}  // namespace

// The order matters: the road must exist before the level objects, enemies and defenders are
// placed by it, and the first frame comes last so that they all start together.
StressScene::StressScene(engine::Engine& engine, int enemies) : engine_(engine) {
    BuildRoad();
    LoadLevelObjects();
    // The spawner brings the last one.
    SpawnEnemies(enemies - 1);
    PlaceDefenders();
    // The spawner's first wave and every component start in this frame.
    for (int i = 0; i < kWarmFrames; ++i) {
        engine_.Frame(1.0F / 60.0F);
    }
}

// Lays the nodes in walking order: (1, 2), (1, 78), (9, 78), then two for each further row, a step
// down and a run across. Row 1 adds (9, 74) and (4, 74), row 2 adds (4, 70) and (9, 70), and row
// 19 ends at (4, 2). With the closing node that makes 42, at indexes 0 to 41.
void StressScene::BuildRoad() {
    nodes_.push_back({kLaneX, kBottomY});
    nodes_.push_back({kLaneX, kTopY});
    float x = kFarX;
    nodes_.push_back({x, kTopY});
    for (int row = 1; row < kRows; ++row) {
        const float y = kTopY - kRowGap * static_cast<float>(row);
        nodes_.push_back({x, y});
        x = row % 2 == 0 ? kFarX : kNearX;
        nodes_.push_back({x, y});
    }
    // The last node is never walked: the jump from the one before it leads back to node 0. It stands on
    // node 0, so the defenders' path point list holds nothing off the road.
    nodes_.push_back(nodes_.front());
    // Stops before the segment into the closing node: the walked part is 76 + 8 + 19 * (4 + 5) =
    // 255. The jump home from (4, 2) to (1, 2) then adds 3, for a length_ of 258.
    for (std::size_t i = 0; i + 2 < nodes_.size(); ++i) {
        length_ += engine::Vec2::Distance(nodes_[i], nodes_[i + 1]);
    }
    length_ += engine::Vec2::Distance(nodes_[nodes_.size() - 2], nodes_.front());
}

void StressScene::LoadLevelObjects() {
    nlohmann::json paths = {{"name", "Paths"}, {"tag", "Paths"}, {"children", nlohmann::json::array()}};
    // Children are added in node order, so a child's index is its node's index, the numbering that
    // the jump indexes below use.
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        paths["children"].push_back({{"name", "P" + std::to_string(i)}, {"position", Position(nodes_[i])}});
    }
    // The node before the closing one: 42 - 2 = 40, at (4, 2), from which the enemies jump to node
    // 0.
    const int lastWalked = static_cast<int>(nodes_.size()) - 2;
    const nlohmann::json document = {
        {"objects",
         {{{"name", "Main Camera"},
           {"tag", "MainCamera"},
           {"position", Position({5.4F, 9.6F}, -10)},
           {"components",
            {{{"type", "Camera"}, {"orthographicSize", 9.6}},
             {{"type", "CameraMovement"},
              {"forbiddenAreaSign", "ForbiddenSign"},
              {"yPosOfCamera", kTopY - 9.6F},
              {"minYPosOfCamera", 9.6}}}}},
          paths,
          // The spawner spawns one enemy at once and then waits for ever before its second: its sequence
          // stays in the frame loop's list, as a level's does between spawns.
          {{"name", "Spawner"},
           {"components",
            {{{"type", "AttackerSpawner"},
              {"addHealthEnemyAsPercent", 100000000},
              {"enemiesPerWave", {"EnemyGrunt"}},
              {"countOfEnemyPerWave", {2}},
              {"spawnTimes", {1e6}},
              {"jumpStartPathIndex", lastWalked},
              {"jumpEndPathIndex", 0},
              {"isCanSpawnFirstPath", {true}},
              {"isCanSpawnSecondPath", {false}}}}},
           {"children", {{{"name", "Spawn0"}, {"position", Position(nodes_.front())}}}}},
          {{"template", "HUD"},
           {"name", "HUD"},
           {"overrides",
            {{"TopBar/Coins", {{"Text", {{"text", "500"}}}}},
             {"TopBar/Health", {{"Text", {{"text", "10"}}}}}}}},
          {{"template", "PlacementCursor"},
           {"name", "PlacementCursor"},
           {"overrides",
            {{"",
              {{"UIManager",
                {{"forbiddenAreaSign", "ForbiddenSign"}, {"cameraWidhtForWorldSpace", 10.8}}}}}}}},
          {{"template", "ForbiddenSign"}, {"name", "ForbiddenSign"}}}}};
    std::vector<engine::ContentProblem> problems;
    // A failed load stops the benchmark with every reported problem in the message, rather than
    // measuring an incomplete scene.
    if (!engine_.Content().LoadSceneDocument(document, "stress scene", engine_.GetScene(), problems)) {
        std::string message = "the stress scene does not load:";
        for (const auto& problem : problems) {
            message += "\n  " + problem.ToString();
        }
        throw std::runtime_error(message);
    }
}

// Places count enemies in the middle of equal shares of the road. With count 129 the shares are 2
// units long; enemy 38 is 77 units along, past the 76 of the lane, so it stands 1/8 of the way
// along segment 1, at (2, 78), heading for node 2. A count of zero or less places none.
void StressScene::SpawnEnemies(int count) {
    engine::Scene& scene = engine_.GetScene();
    scene.CreateObject("EnemyHolder");
    const int lastWalked = static_cast<int>(nodes_.size()) - 2;
    // Walk the closed road once, dropping enemies evenly spaced along it.
    const auto segmentEnd = [&](int segment) { return segment == lastWalked ? 0 : segment + 1; };
    // Kept across enemies, not reset for each: along only grows, so the search goes on from the
    // segment where the last enemy was placed.
    int segment = 0;
    float segmentStart = 0;
    for (int i = 0; i < count; ++i) {
        const float along = (static_cast<float>(i) + 0.5F) * length_ / static_cast<float>(count);
        for (;;) {
            const float span = engine::Vec2::Distance(nodes_[static_cast<std::size_t>(segment)],
                                                      nodes_[static_cast<std::size_t>(segmentEnd(segment))]);
            // The test for the last segment keeps a rounding error at the road's end from running
            // the index past it; the clamp of share to 1 below covers the same case.
            if (along < segmentStart + span || segment == lastWalked) {
                break;
            }
            segmentStart += span;
            ++segment;
        }
        const engine::Vec2 from = nodes_[static_cast<std::size_t>(segment)];
        const engine::Vec2 to = nodes_[static_cast<std::size_t>(segmentEnd(segment))];
        const float span = engine::Vec2::Distance(from, to);
        const float share = span > 0 ? std::fmin((along - segmentStart) / span, 1.0F) : 0;
        const engine::Vec2 at{from.x + (to.x - from.x) * share, from.y + (to.y - from.y) * share};

        // Both lists grow together, so one index means the same enemy in each; KillAndReplaceOne
        // relies on that.
        placements_.push_back({at, segmentEnd(segment), i % 4});
        enemies_.emplace_back(&SpawnEnemy(placements_.back()));
    }
}

// Makes one enemy at a placement, for the first filling and for replacements alike. A missing
// template throws.
engine::GameObject& StressScene::SpawnEnemy(const Placement& placement) {
    engine::Scene& scene = engine_.GetScene();
    const int lastWalked = static_cast<int>(nodes_.size()) - 2;
    const engine::Template* kind = engine_.Content().GetTemplate(kEnemyTemplates[placement.kind]);
    if (kind == nullptr) {
        throw std::runtime_error(std::string("no enemy template ") + kEnemyTemplates[placement.kind]);
    }
    engine::GameObject& spawned = scene.Instantiate(*kind, engine::Vec3(placement.at, 0), 0);
    if (auto* enemy = spawned.GetComponent<game::Enemy>()) {
        // Set straight after Instantiate, before a frame runs. The jump from the last walked node
        // to node 0 closes the road, and nextNode is the end of the segment the enemy stands on,
        // so it walks on from there instead of from the start.
        enemy->startHealth = kUnreachableHealth;
        enemy->SetJumpPathsBetweenIndexes(lastWalked, 0);
        enemy->SetSpawnPoint(placement.nextNode);
    }
    spawned.SetParent(&scene.FindOrCreateObject("EnemyHolder"), true);
    return spawned;
}

// Takes the hand-placed enemies in rotation, one a call: with 499 of them, index 498 is followed
// by 0. The spawner's own enemy is not in enemies_ and so is not picked.
void StressScene::KillAndReplaceOne() {
    if (enemies_.empty()) {
        return;
    }
    const std::size_t index = nextKill_;
    nextKill_ = (nextKill_ + 1) % enemies_.size();
    // The enemy may already be gone from the scene; then no kill is counted, but its slot is still
    // filled.
    if (engine::GameObject* victim = enemies_[index].Get()) {
        if (auto* enemy = victim->GetComponent<game::Enemy>()) {
            // Only the health is changed here; the game's own handling of a dead enemy is left to
            // the frames that follow, so its cost is measured too.
            enemy->currentHealth = 0;
            ++kills_;
        }
    }
    // The replacement starts at the slot's original placement, not where the victim had walked to.
    engine::GameObject& fresh = SpawnEnemy(placements_[index]);
    // SetFeedback reached only the enemies of its time, so a new one has to be given the current
    // setting.
    if (auto* feedback = fresh.GetComponent<game::EnemyFeedback>()) {
        feedback->SetEnabled(feedback_);
    }
    enemies_[index] = &fresh;
}

void StressScene::SetFeedback(bool on) {
    // Remembered for the enemies that KillAndReplaceOne makes later.
    feedback_ = on;
    engine::Scene& scene = engine_.GetScene();
    for (game::EnemyFeedback* feedback : scene.FindAll<game::EnemyFeedback>()) {
        feedback->SetEnabled(on);
    }
    for (game::BuildFlourish* flourish : scene.FindAll<game::BuildFlourish>()) {
        flourish->SetEnabled(on);
    }
}

void StressScene::PlaceDefenders() {
    // Three spots in each gap between two rows, and the rest beside the lane.
    std::vector<engine::Vec2> spots;
    // The 19 gaps give 57 spots, the first three at y = 76, midway between the rows at 78 and 74.
    // For 60 defenders the loop below adds three more at y = 68, 62 and 56, between the lane and
    // the rows' near ends.
    for (int gap = 0; gap + 1 < kRows && static_cast<int>(spots.size()) < kDefenders; ++gap) {
        const float y = kTopY - kRowGap * static_cast<float>(gap) - kRowGap / 2;
        for (const float x : {5.0F, 6.5F, 8.0F}) {
            spots.push_back({x, y});
        }
    }
    for (float y = kTopY - 10; static_cast<int>(spots.size()) < kDefenders; y -= 6) {
        spots.push_back({2.5F, y});
    }
    // A gap adds three spots at once and can overshoot a total that is not a multiple of three;
    // the surplus is cut here.
    spots.resize(kDefenders);
    engine::Scene& scene = engine_.GetScene();
    for (std::size_t i = 0; i < spots.size(); ++i) {
        const char* name = kDefenderTemplates[i % 5];
        const engine::Template* kind = engine_.Content().GetTemplate(name);
        if (kind == nullptr) {
            throw std::runtime_error(std::string("no defender template ") + name);
        }
        scene.Instantiate(*kind, engine::Vec3(spots[i], 0), 0);
    }
}

// Counts the Enemy components in the scene, so the spawner's enemy is included: 99 placed and 1
// spawned make 100.
int StressScene::EnemiesAlive() const {
    return static_cast<int>(engine_.GetScene().FindAll<game::Enemy>().size());
}

// Despite the parameter's name, the text is looked for anywhere in the object's name. Only direct
// children of the one holder are counted, and without a holder the answer is 0.
int StressScene::ProjectilesAlive(const char* tag) const {
    const engine::GameObject* holder = engine_.GetScene().FindObjectByName("ToxicProjectileHolder");
    int alive = 0;
    // Both branches give a vector by value, which the loop keeps alive until it ends.
    for (const engine::GameObject* projectile :
         holder == nullptr ? std::vector<engine::GameObject*>{} : holder->Children()) {
        alive += projectile->Name().find(tag) != std::string::npos ? 1 : 0;
    }
    return alive;
}

// Records positions in FindAll order, without identities. The later comparison pairs them by
// index, so it is meaningful only while no enemy is added or removed in between, as in BM_Frame.
void StressScene::Mark() {
    marked_.clear();
    for (const game::Enemy* enemy : engine_.GetScene().FindAll<game::Enemy>()) {
        marked_.push_back(enemy->Object().Position().XY());
    }
}

int StressScene::EnemiesMovedSinceMark() const {
    const auto enemies = engine_.GetScene().FindAll<game::Enemy>();
    int moved = 0;
    // Stops at the shorter list; without an earlier Mark the result is 0. An enemy counts as moved
    // when it is more than 0.01 units from its mark in a straight line.
    for (std::size_t i = 0; i < enemies.size() && i < marked_.size(); ++i) {
        if (engine::Vec2::Distance(enemies[i]->Object().Position().XY(), marked_[i]) > 0.01F) {
            ++moved;
        }
    }
    return moved;
}

}  // namespace bench
