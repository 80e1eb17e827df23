// The bot's level player: a level played to its end, and the same level stopped part-way (the browser
// page's benchmark watches a battle from such a moment).
#include "app/Autoplay.h"

#include "support/TestSupport.h"

#include "platform/scenes/SceneManager.h"

#include <gtest/gtest.h>

namespace {

TEST(Autoplay, AStopMomentLeavesTheLevelRunningThereAndALateOneChangesNothing) {
    auto whole = testsupport::MakeEngine(testsupport::ContentDir());
    const nlohmann::json full = app::PlayLevel(*whole, "Level1", "builder");
    ASSERT_EQ(full["result"], "win") << full.dump();

    auto stopped = testsupport::MakeEngine(testsupport::ContentDir());
    const nlohmann::json part = app::PlayLevel(*stopped, "Level1", "builder", 10);
    EXPECT_EQ(part["result"], "playing") << part.dump();
    EXPECT_GE(part["gameSeconds"].get<double>(), 10.0);
    EXPECT_LT(part["gameSeconds"].get<double>(), 10.1);
    EXPECT_EQ(stopped->GetSceneManager().ActiveSceneName(), "Level1");

    auto late = testsupport::MakeEngine(testsupport::ContentDir());
    nlohmann::json after = app::PlayLevel(*late, "Level1", "builder", 100000);
    nlohmann::json expected = full;
    after.erase("wallMs");
    expected.erase("wallMs");
    EXPECT_EQ(after, expected);
}

}  // namespace
