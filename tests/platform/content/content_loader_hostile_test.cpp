// Content that once crashed the loader (found by the fuzz targets, their inputs kept in
// tests/fixtures/fuzz/): each is now refused or read with its problems named, and leaves the scene sound.
#include "support/TestSupport.h"

#include "platform/Probe.h"
#include "platform/content/ContentLibrary.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"

#include <gtest/gtest.h>

#include <fstream>

using testsupport::Probe;

namespace {

class HostileContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = testsupport::TempDir("hostile-content");
        std::filesystem::create_directories(dir_ / "scenes");
        std::filesystem::create_directories(dir_ / "templates");
        engine_ = testsupport::MakeEngine(dir_);
        engine_->Types().Register<Probe>("Probe");
    }
    void Write(const std::string& file, const std::string& text) { std::ofstream(dir_ / file) << text; }
    std::vector<engine::ContentProblem> LoadText(const std::string& text) {
        Write("scenes/Hostile.json", text);
        std::vector<engine::ContentProblem> problems;
        engine_->Content().LoadScene("Hostile", engine_->GetScene(), problems);
        return problems;
    }

    std::filesystem::path dir_;
    std::unique_ptr<engine::Engine> engine_;
};

TEST_F(HostileContentTest, ABrokenTemplateWithChildrenIsRefusedAndLeavesNothingBehind) {
    // Its children used to be looked at after their root had freed them.
    Write("templates/Broken.json", R"({"components": [{"type": "Probe", "numbr": 1}],
        "children": [{"name": "A", "children": [{"name": "A1"}]}, {"name": "B"}]})");
    EXPECT_EQ(engine_->Content().GetTemplate("Broken"), nullptr);
    ASSERT_EQ(engine_->Content().TemplateProblems("Broken").size(), 1U);
    EXPECT_EQ(engine_->Content().TemplateProblems("Broken")[0].pointer, "/components/0/numbr");
    const auto problems = LoadText(R"({"objects": [{"template": "Broken"}, {"name": "Kept"}]})");
    ASSERT_EQ(problems.size(), 1U);
    EXPECT_EQ(problems[0].pointer, "/objects/0/template");
    EXPECT_TRUE(engine_->GetScene().Roots().empty());
}

TEST_F(HostileContentTest, ANumberBeyondTheRangeOfADoubleIsAProblemOfItsFile) {
    const auto problems = LoadText(R"({"objects": [{"name": "A", "position": [1e400, 0, 0]}]})");
    ASSERT_EQ(problems.size(), 1U);
    EXPECT_EQ(problems[0].ToString(), "scenes/Hostile.json: : a number is too large to be read");
    Write("templates/Far.json", R"({"components": [{"type": "Probe", "number": -1e999}]})");
    EXPECT_EQ(engine_->Content().GetTemplate("Far"), nullptr);
    ASSERT_EQ(engine_->Content().TemplateProblems("Far").size(), 1U);
    EXPECT_EQ(engine_->Content().TemplateProblems("Far")[0].file, "templates/Far.json");
}

TEST_F(HostileContentTest, AReferenceFieldSetAgainInTheSameFileTakesOnlyTheLaterValue) {
    // The first list's references used to be written into the storage the second list had replaced.
    const auto problems = LoadText(R"({"objects": [
        {"name": "Target", "components": [{"type": "Probe"}]},
        {"name": "Other", "components": [{"type": "Probe"}]},
        {"name": "Go",
         "components": [{"type": "Button", "onClick": [{"target": "Target", "call": "Probe.Hit"}]},
                        {"type": "Probe", "other": "Nowhere"}],
         "overrides": {"": {"Button": {"onClick": [{"target": "Other", "call": "Probe.Hit"},
                                                  {"target": "Target", "call": "Probe.Hit"},
                                                  {"target": "Other", "call": "Probe.Hit"}]},
                            "Probe": {"other": "Other"}}}}]})");
    ASSERT_TRUE(problems.empty()) << problems.front().ToString();
    engine::GameObject& go = testsupport::Find(*engine_, "Go");
    engine::GameObject* target = &testsupport::Find(*engine_, "Target");
    engine::GameObject* other = &testsupport::Find(*engine_, "Other");
    const auto& onClick = go.GetComponent<engine::Button>()->onClick;
    ASSERT_EQ(onClick.size(), 3U);
    EXPECT_EQ(onClick[0].target.Get(), other);
    EXPECT_EQ(onClick[1].target.Get(), target);
    EXPECT_EQ(onClick[2].target.Get(), other);
    EXPECT_EQ(go.GetComponent<Probe>()->other.Get(), other);
}

TEST_F(HostileContentTest, AWholeNumberBeyondTheIntRangeIsAProblemAndNeverConverted) {
    // A double that large was turned into a 64-bit integer before its range was checked: undefined.
    for (const char* number : {"1e300", "-1e300", "2147483648.0", "2.5"}) {
        const auto problems = LoadText(
            std::string(R"({"objects": [{"name": "A", "components": [{"type": "Probe", "number": )") +
            number + "}]}]}");
        ASSERT_EQ(problems.size(), 1U) << number;
        EXPECT_EQ(problems[0].pointer, "/objects/0/components/0/number") << number;
        EXPECT_EQ(problems[0].message, "expected a whole number") << number;
        EXPECT_TRUE(engine_->GetScene().Roots().empty());
    }
    ASSERT_TRUE(
        LoadText(
            R"({"objects": [{"name": "A", "components": [{"type": "Probe", "number": -2147483648.0}]}]})")
            .empty());
    EXPECT_EQ(testsupport::Get<Probe>(*engine_, "A").number, INT32_MIN);
}

TEST_F(HostileContentTest, ANumberBeyondTheRangeOfAFloatIsAProblemAndNeverConverted) {
    // Such a double was converted to a float, which is undefined.
    const struct {
        const char* object;
        const char* pointer;
    } cases[] = {{R"("position": [1e39, 0, 0])", "/objects/0/position"},
                 {R"("scale": [1, -1e300])", "/objects/0/scale"},
                 {R"("rotation": -3.5e38)", "/objects/0/rotation"}};
    for (const auto& c : cases) {
        const auto problems = LoadText(std::string(R"({"objects": [{"name": "A", )") + c.object + "}]}");
        ASSERT_EQ(problems.size(), 1U) << c.object;
        EXPECT_EQ(problems[0].pointer, c.pointer) << c.object;
        EXPECT_EQ(problems[0].message, "a number is too large to be read") << c.object;
    }
    ASSERT_TRUE(
        LoadText(R"({"objects": [{"name": "A", "position": [3e38, -3e38, 18446744073709551615]}]})").empty());
    EXPECT_EQ(testsupport::Find(*engine_, "A").LocalPosition(),
              engine::Vec3(3e38F, -3e38F, 18446744073709551615.0F));
}

TEST_F(HostileContentTest, AWholeNumberArgumentBeyondTheIntRangeIsHeldAtItsEnd) {
    // The argument was converted with no range check, which is undefined for a number that large.
    const struct {
        const char* argument;
        int received;
    } cases[] = {{"1e300", INT32_MAX},
                 {"-1e300", INT32_MIN},
                 {"18446744073709551615", INT32_MAX},
                 {"-9223372036854775808", INT32_MIN},
                 {"2.9", 2},
                 {"-7", -7}};
    for (const auto& c : cases) {
        const auto problems =
            LoadText(std::string(R"({"objects": [{"name": "Go", "components": [{"type": "Probe"},
            {"type": "Button", "onClick": [{"target": "Go", "call": "Probe.Add", "arg": )") +
                     c.argument + "}]}]}]}");
        ASSERT_TRUE(problems.empty()) << problems.front().ToString();
        engine::GameObject& go = testsupport::Find(*engine_, "Go");
        ASSERT_TRUE(go.GetComponent<engine::Button>()->onClick.front().Invoke(engine_->Types()));
        EXPECT_EQ(go.GetComponent<Probe>()->number, c.received) << c.argument;
        engine_->GetScene().DestroyImmediate(go);
    }
}

}  // namespace
