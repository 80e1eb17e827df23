// Scene changes: the named screens, the levels by build index, and which changes put the game back at
// normal speed.
#include "support/TestSupport.h"

#include "game/GameSetup.h"
#include "menus/MenusTestSupport.h"
#include "menus/SceneLoadManager.h"
#include "platform/content/TypeRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scenes/SceneManager.h"
#include "platform/time/Time.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using game::SceneLoadManager;

// Drives SceneLoadManager from a one-object scene and records which scene name a call asks for.
// The level cases compare that name with the build list and with the level's number. The named
// cases start from a stopped clock, so a call that resets the speed can be told from one that
// leaves it alone. Restarting uses a fuller scene, because it must show that the old objects are
// gone and that time advances again. The last test looks the operations up by the strings that
// content binds to.
const nlohmann::json kLoaderScene = nlohmann::json::parse(R"({
  "objects": [{"name": "Loader", "components": [{"type": "SceneLoadManager"}]}]
})");

// The index is written out, not computed, so the table itself pins the offset: level 1 pairs with
// 5, level 8 with 12 and level 15 with 19.
struct LevelCase {
    int level;
    int buildIndex;
};

class LevelsScreen : public testing::TestWithParam<LevelCase> {};

TEST_P(LevelsScreen, OpensTheBuildIndexFourAboveTheLevel) {
    auto engine = testsupport::MakeEngine();
    testsupport::LoadScene(*engine, kLoaderScene);
    auto& loader = testsupport::Get<SceneLoadManager>(*engine, "Loader");
    const std::string requested =
        menustest::RequestedScene(*engine, [&] { loader.LevelsScreen(GetParam().level); });
    // Two checks are needed: this one ties the request to the build list, the next to the level
    // number. A list whose entries had shifted would still pass here but fail there.
    EXPECT_EQ(requested, game::BuildList().at(static_cast<std::size_t>(GetParam().buildIndex)));
    EXPECT_EQ(requested, "Level" + std::to_string(GetParam().level));
}

INSTANTIATE_TEST_SUITE_P(FirstMiddleLast, LevelsScreen,
                         testing::Values(LevelCase{1, 5}, LevelCase{8, 12}, LevelCase{15, 19}));

struct NamedCase {
    const char* operation;
    std::function<void(SceneLoadManager&)> call;
    const char* scene;
    // The game speed factor afterwards when it was 0 before.
    float speedAfterPause;
};

class NamedScreen : public testing::TestWithParam<NamedCase> {};

TEST_P(NamedScreen, RequestsItsSceneAndSetsTheSpeedOnlyWhereItMust) {
    auto engine = testsupport::MakeEngine();
    testsupport::LoadScene(*engine, kLoaderScene);
    auto& loader = testsupport::Get<SceneLoadManager>(*engine, "Loader");
    // Starting from 0 makes the two outcomes differ: an untouched speed stays 0 and a reset one
    // reads 1. From 1 they would look the same.
    engine->GetTime().SetTimeScale(0);
    const std::string requested = menustest::RequestedScene(*engine, [&] { GetParam().call(loader); });
    EXPECT_EQ(requested, GetParam().scene);
    EXPECT_EQ(engine->GetTime().TimeScale(), GetParam().speedAfterPause);
}

INSTANTIATE_TEST_SUITE_P(
    EveryScreen, NamedScreen,
    testing::Values(
        NamedCase{"MainMenuScreen", [](SceneLoadManager& m) { m.MainMenuScreen(); }, "MainMenu", 0},
        NamedCase{"LevelSelectionScreen", [](SceneLoadManager& m) { m.LevelSelectionScreen(); },
                  "LevelSelection", 0},
        NamedCase{"HelpLevelScreen", [](SceneLoadManager& m) { m.HelpLevelScreen(); }, "HelpLevel", 1},
        NamedCase{"CreditsMenu", [](SceneLoadManager& m) { m.CreditsMenu(); }, "CreditsMenu", 0},
        NamedCase{"DonateMenu", [](SceneLoadManager& m) { m.DonateMenu(); }, "DonateMenu", 0}),
    [](const testing::TestParamInfo<NamedCase>& info) { return std::string(info.param.operation); });

TEST(SceneLoadManagerRestart, ReloadsAPausedLevelByItsOwnNameAtNormalSpeed) {
    auto engine = testsupport::MakeEngine();
    menustest::Open(*engine, "MenusPausedLevel");
    // Taken before the restart, because the reference must turn false once its object is gone; a
    // raw pointer could not report that.
    const engine::Ref<engine::GameObject> before = &testsupport::Find(*engine, "HUD");
    engine->GetTime().SetTimeScale(0);

    const std::string requested = menustest::RequestedScene(
        *engine, [&] { testsupport::Get<SceneLoadManager>(*engine, "HUD").RestartScene(); });

    EXPECT_EQ(requested, "MenusPausedLevel");
    EXPECT_FALSE(before) << "the level's objects are built anew";
    EXPECT_EQ(engine->GetTime().TimeScale(), 1);
    // Read after the reload and just before one step, so the strict increase below comes from that
    // step alone.
    const double gameTime = engine->GetTime().GameTime();
    testsupport::Step(*engine);
    EXPECT_GT(engine->GetTime().GameTime(), gameTime) << "the reloaded level runs";
}

// The head-up display and the menus bind these by name in their content.
TEST(SceneLoadManagerBindings, EveryOperationIsBindableByName) {
    auto engine = testsupport::MakeEngine();
    const engine::TypeInfo* type = engine->Types().Find("SceneLoadManager");
    // Fatal on failure, since the loop below dereferences the pointer.
    ASSERT_NE(type, nullptr);
    for (const char* name : {"RestartScene", "MainMenuScreen", "LevelSelectionScreen", "LevelsScreen",
                             "HelpLevelScreen", "CreditsMenu", "DonateMenu"}) {
        EXPECT_NE(type->FindOperation(name), nullptr) << name;
    }
}

}  // namespace
