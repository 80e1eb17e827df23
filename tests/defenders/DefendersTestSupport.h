// Small battle scenes for the defender tests: a path far from the action (so only the nodes a test
// chooses line up with its enemies), defenders and enemies placed from the Test templates, and frames of
// 0.02 s so that each frame runs exactly one physics step.
#pragma once

#include "support/TestSupport.h"

#include "battle/Enemy.h"
#include "defenders/Projectile.h"
#include "platform/content/ContentLibrary.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace defenderstest {

inline constexpr float kFrame = 0.02F;
// The path object itself is a path point too; it stands where no enemy of a test ever comes near.
inline constexpr engine::Vec2 kPathsOrigin{-50, -50};

// The path object with nodes at the given world positions.
inline nlohmann::json Paths(const std::vector<engine::Vec2>& nodes) {
    nlohmann::json children = nlohmann::json::array();
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        children.push_back({{"name", "P" + std::to_string(i)},
                            {"position", {nodes[i].x - kPathsOrigin.x, nodes[i].y - kPathsOrigin.y, 0}}});
    }
    return {{"name", "Paths"},
            {"tag", "Paths"},
            {"position", {kPathsOrigin.x, kPathsOrigin.y, 0}},
            {"children", children}};
}

inline nlohmann::json Placed(const std::string& templateName, const std::string& name, engine::Vec2 at) {
    return {{"template", templateName}, {"name", name}, {"position", {at.x, at.y, 0}}};
}

inline nlohmann::json Camera() {
    return {{"name", "Main Camera"},
            {"tag", "MainCamera"},
            {"position", {5.4, 9.6, -10}},
            {"components", {{{"type", "Camera"}, {"orthographicSize", 9.6}}}}};
}

class DefendersTest : public ::testing::Test {
protected:
    void Load(const std::vector<nlohmann::json>& objects) {
        testsupport::LoadScene(*engine_, {{"objects", objects}});
    }
    void Frames(int count = 1) { testsupport::Step(*engine_, count, kFrame); }

    engine::Scene& Scene() { return engine_->GetScene(); }
    engine::GameObject& Obj(const std::string& path) { return testsupport::Find(*engine_, path); }
    template <class T>
    T& Get(const std::string& path) {
        return testsupport::Get<T>(*engine_, path);
    }
    nlohmann::json Field(const engine::Component& component, const std::string& name) {
        return testsupport::Field(*engine_, component, name);
    }
    void SetField(engine::Component& component, const std::string& name, const nlohmann::json& value) {
        testsupport::SetField(*engine_, component, name, value);
    }

    // An enemy that stands still (its speed is 0) and has health to spare.
    game::Enemy& SpawnEnemy(engine::Vec2 at) {
        const engine::Template* source = engine_->Content().GetTemplate("TestEnemyDummy");
        return *Scene().Instantiate(*source, engine::Vec3(at, 0), 0).GetComponent<game::Enemy>();
    }

    // Live projectiles whose names carry the tag.
    std::vector<engine::GameObject*> Projectiles(const std::string& tag) {
        std::vector<engine::GameObject*> found;
        for (game::Projectile* projectile : Scene().FindAll<game::Projectile>()) {
            if (projectile->Object().Name().find(tag) != std::string::npos) {
                found.push_back(&projectile->Object());
            }
        }
        return found;
    }

    // The object a reference field names, as inspect shows it: its path, or "" for none.
    std::string Named(const nlohmann::json& reference) {
        return reference.is_null() ? std::string() : reference.at("object").get<std::string>();
    }

    std::unique_ptr<engine::Engine> engine_ = testsupport::MakeEngine();
};

}  // namespace defenderstest
