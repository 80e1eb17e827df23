// A small battle level for the placement cursor's tests: a camera with CameraMovement over the level's
// lower half, a road, a head-up display holding the coins, the cursor, the forbidden sign and two
// forbidden areas, plus whatever defenders and enemies a test adds.
#pragma once

#include "support/TestSupport.h"

#include "placement/UIManager.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <ostream>
#include <string>
#include <vector>

namespace engine {

inline void PrintTo(const Vec2& v, std::ostream* out) {
    *out << "(" << v.x << ", " << v.y << ")";
}
inline void PrintTo(const Vec3& v, std::ostream* out) {
    *out << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
inline void PrintTo(const Rect& r, std::ostream* out) {
    *out << "(" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << ")";
}

}  // namespace engine

namespace placementtest {

using nlohmann::json;

struct SceneOptions {
    // Far off the view by default, so the ground the tests tap is open.
    std::vector<engine::Vec2> nodes{{30, 30}, {30, 40}};
    json extra = json::array();
    bool forbiddenColliders = true;
    float cameraY = 9.6F;
};

inline json DefenderAt(const std::string& templateName, const std::string& name, engine::Vec2 position) {
    return {{"template", templateName}, {"name", name}, {"position", {position.x, position.y, 0}}};
}

// An enemy that stands still wherever the test puts it.
inline json EnemyAt(const std::string& name, engine::Vec2 position) {
    return {{"name", name},
            {"position", {position.x, position.y, 0}},
            {"components", json::array({{{"type", "Enemy"}, {"speed", 0}, {"startHealth", 10}}})}};
}

inline json PlacementScene(const SceneOptions& options) {
    json nodes = json::array();
    for (std::size_t i = 0; i < options.nodes.size(); ++i) {
        nodes.push_back(
            {{"name", "P" + std::to_string(i)}, {"position", {options.nodes[i].x, options.nodes[i].y, 0}}});
    }
    json cursorFields = {{"forbiddenAreaSign", "Sign"}};
    if (options.forbiddenColliders) {
        cursorFields["collider1"] = "Forbidden1";
        cursorFields["collider2"] = "Forbidden2";
    }
    json objects = json::array({
        {{"name", "Main Camera"},
         {"tag", "MainCamera"},
         {"position", {5.4, options.cameraY, -10}},
         {"components", json::array({{{"type", "Camera"}, {"orthographicSize", 9.6}},
                                     {{"type", "CameraMovement"}, {"forbiddenAreaSign", "Sign"}}})}},
        {{"name", "Paths"}, {"tag", "Paths"}, {"children", nodes}},
        {{"template", "TestPlacementHUD"}, {"name", "HUD"}},
        {{"template", "TestPlacementCursor"},
         {"name", "Cursor"},
         {"overrides", {{"", {{"UIManager", cursorFields}}}}}},
        {{"name", "Sign"}, {"active", false}, {"components", json::array({{{"type", "SpriteRenderer"}}})}},
        {{"name", "Forbidden1"},
         {"position", {2, 16, -1}},
         {"components", json::array({{{"type", "BoxCollider2D"}, {"size", {2, 2}}}})}},
        {{"name", "Forbidden2"},
         {"position", {8, 16, -1}},
         {"components", json::array({{{"type", "BoxCollider2D"}, {"size", {2, 2}}}})}},
    });
    for (const json& object : options.extra) {
        objects.push_back(object);
    }
    return {{"objects", objects}};
}

class PlacementFixture : public ::testing::Test {
protected:
    void Load(const SceneOptions& options = {}) {
        engine_ = testsupport::MakeEngine();
        testsupport::LoadScene(*engine_, PlacementScene(options));
        testsupport::Step(*engine_);
    }

    game::UIManager& Manager() { return testsupport::Get<game::UIManager>(*engine_, "Cursor"); }
    engine::GameObject& Object(const std::string& path) { return testsupport::Find(*engine_, path); }
    bool Shown(const std::string& path) { return Object(path).ActiveInHierarchy(); }
    json State(const std::string& name) { return testsupport::Field(*engine_, Manager(), name); }
    engine::Vec2 Spot() {
        const json spot = State("clickedCanvasPos");
        return {spot[0].get<float>(), spot[1].get<float>()};
    }
    engine::Vec3 Position(const std::string& path) { return Object(path).Position(); }

    void Tap(engine::Vec2 world) { testsupport::TapWorld(*engine_, world); }
    // The screen's centre converts back to the camera's position without rounding, so a tap on an
    // edge lands exactly on it.
    void TapExactly(engine::Vec2 world) {
        engine::GameObject& camera = Object("Main Camera");
        const engine::Vec3 before = camera.Position();
        camera.SetPosition({world.x, world.y, before.z});
        testsupport::Tap(*engine_, {540, 960});
        camera.SetPosition(before);
    }
    // A tap on the centre of a shown button, through the normal input path.
    void Press(const std::string& path) {
        const auto rect = engine_->GetUI().ScreenRect(Object(path));
        ASSERT_TRUE(rect.has_value()) << path;
        testsupport::Tap(*engine_, {rect->x + rect->width / 2, rect->y + rect->height / 2});
    }

    int Coins() { return std::stoi(testsupport::Get<engine::Text>(*engine_, "HUD/Coins").text); }
    void SetCoins(int coins) {
        testsupport::Get<engine::Text>(*engine_, "HUD/Coins").text = std::to_string(coins);
    }

    void ExpectMenuAt(engine::Vec2 spot) {
        EXPECT_TRUE(Shown("Cursor/BuildMenu"));
        EXPECT_TRUE(Shown("Cursor/CellMarker"));
        EXPECT_EQ(Spot(), spot);
        EXPECT_EQ(Position("Cursor"), engine::Vec3(spot.x, spot.y, 0));
    }
    void ExpectRefused() {
        EXPECT_FALSE(Shown("Cursor/BuildMenu"));
        EXPECT_FALSE(Shown("Cursor/CellMarker"));
        EXPECT_EQ(Spot(), engine::Vec2(-3, -3));
        EXPECT_EQ(Position("Cursor"), engine::Vec3(-3, -3, 0));
    }
    // Taps go through screen pixels, so where they land in the world is only near the point asked for.
    static void ExpectNearly(engine::Vec3 actual, engine::Vec3 expected) {
        EXPECT_NEAR(actual.x, expected.x, 1e-4);
        EXPECT_NEAR(actual.y, expected.y, 1e-4);
        EXPECT_NEAR(actual.z, expected.z, 1e-4);
    }
    void ExpectIdle() {
        EXPECT_FALSE(Shown("Cursor/BuildMenu"));
        EXPECT_FALSE(Shown("Cursor/CellMarker"));
        EXPECT_FALSE(Shown("Cursor/CircleRange"));
        EXPECT_FALSE(Shown("Cursor/SquareRange"));
    }

    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace placementtest
