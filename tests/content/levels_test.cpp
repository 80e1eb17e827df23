// Every scene of the build list, as shipped, loads and plays ten seconds headless without the log
// reporting a content problem.
#include "support/TestSupport.h"

#include "game/GameSetup.h"
#include "platform/log/Log.h"
#include "platform/scenes/SceneManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Problems are logged as "file.json: pointer: message", a scene that fails as "Scene ...".
bool IsContentProblem(const std::string& line) {
    return line.find(".json: ") != std::string::npos || line.rfind("Scene \"", 0) == 0;
}

class ShippedScene : public testing::TestWithParam<std::string> {};

TEST_P(ShippedScene, LoadsAndRunsTenSecondsWithoutAContentProblem) {
    auto engine = testsupport::MakeEngine(testsupport::ContentDir());
    ASSERT_TRUE(engine->GetSceneManager().LoadNow(GetParam()));
    testsupport::StepSeconds(*engine, 10);
    EXPECT_EQ(engine->GetSceneManager().ActiveSceneName(), GetParam());
    std::vector<std::string> problems;
    for (const std::string& line : engine->GetLog().Lines()) {
        if (IsContentProblem(line)) {
            problems.push_back(line);
        }
    }
    EXPECT_TRUE(problems.empty()) << problems.front();
}

INSTANTIATE_TEST_SUITE_P(BuildList, ShippedScene, testing::ValuesIn(game::BuildList()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
