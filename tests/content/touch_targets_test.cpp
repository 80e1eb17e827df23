// Every button a player can press during a level, the build menu's and the selected defender's included,
// is at least 110 reference pixels (about 7 mm on a 6-inch phone) in its smaller side, shown or not yet.
#include "support/TestSupport.h"

#include "game/GameSetup.h"
#include "platform/engine/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scenes/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/UISystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr float kSmallestSide = 110;

std::vector<std::string> PlayedScenes() {
    std::vector<std::string> scenes{"HelpLevel"};
    for (int level = 1; level <= 15; ++level) {
        scenes.push_back("Level" + std::to_string(level));
    }
    return scenes;
}

class TouchTargets : public ::testing::TestWithParam<std::string> {};

TEST_P(TouchTargets, EveryButtonOfTheLevelIsBigEnoughForAFinger) {
    auto engine = testsupport::MakeEngine(testsupport::ContentDir());
    ASSERT_TRUE(engine->GetSceneManager().LoadNow(GetParam()));
    testsupport::Step(*engine);
    int buttons = 0;
    for (const engine::GameObject* object : engine->GetScene().AllObjects()) {
        if (object->GetComponent<engine::Button>() == nullptr) {
            continue;
        }
        const auto rect = engine->GetUI().ScreenRect(*object);
        ASSERT_TRUE(rect.has_value()) << object->Path();
        EXPECT_GE(std::min(rect->width, rect->height), kSmallestSide - 0.5F)
            << object->Path() << " is " << rect->width << " x " << rect->height;
        ++buttons;
    }
    EXPECT_GT(buttons, 10) << "the head-up display's and the build menu's buttons at least";
}

INSTANTIATE_TEST_SUITE_P(Scenes, TouchTargets, ::testing::ValuesIn(PlayedScenes()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
