// Inputs that once broke the loader or the driver, found by the fuzz targets (fuzz/) and kept in
// tests/fixtures/fuzz/: scene/ holds content read as a scene document, as a template file and as a
// scene file under the content check; driver/ holds runs of driver command lines. Each goes through the
// fuzz targets' own steps (fuzz/Harness.h), so under the sanitizers a relapse fails here, and the
// reports must stay sound.
#include "../../fuzz/Harness.h"
#include "support/TestSupport.h"

#include "platform/audio/AudioSource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::vector<fs::path> Findings(const char* kind) {
    std::vector<fs::path> files;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(testsupport::FixturesDir() / "fuzz" / kind, error)) {
        if (entry.is_regular_file()) {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string NameOf(const ::testing::TestParamInfo<fs::path>& info) {
    std::string name = info.param.stem().string();
    std::replace_if(
        name.begin(), name.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) == 0; },
        '_');
    return name;
}

class SceneFinding : public ::testing::TestWithParam<fs::path> {};

TEST_P(SceneFinding, IsReadAsASceneATemplateAndACheckedFileWithSoundReports) {
    const std::string bytes = ReadAll(GetParam());
    ASSERT_FALSE(bytes.empty()) << GetParam();

    const auto scene = fuzzharness::FeedScene(testsupport::ContentDir(), bytes);
    // Loaded means no problem at all; refused means at least one, each naming a file of the content.
    EXPECT_EQ(scene.loaded, scene.problems.empty());
    for (const auto& problem : scene.problems) {
        EXPECT_TRUE(problem.file.rfind("scenes/", 0) == 0 || problem.file.rfind("templates/", 0) == 0)
            << problem.ToString();
    }

    const fs::path scratch = testsupport::TempDir("fuzz-finding");
    const fuzzharness::ContentSandbox templates(testsupport::ContentDir(), scratch / "templates");
    const auto made = fuzzharness::FeedTemplate(templates, bytes);
    EXPECT_EQ(made.loaded, made.problems.empty());
    for (const auto& problem : made.problems) {
        EXPECT_EQ(problem.file, std::string("templates/") + fuzzharness::kFuzzTemplateName + ".json")
            << problem.ToString();
    }

    const fuzzharness::ContentSandbox checked(testsupport::ContentDir(), scratch / "checked");
    const auto checker = fuzzharness::MakeGameEngine(checked.ContentDir());
    for (const auto& problem : fuzzharness::FeedCheck(*checker, checked, bytes)) {
        EXPECT_TRUE(problem.file.rfind("scenes/", 0) == 0 || problem.file.rfind("templates/", 0) == 0)
            << problem.ToString();
    }
}

INSTANTIATE_TEST_SUITE_P(FuzzFindings, SceneFinding, ::testing::ValuesIn(Findings("scene")), NameOf);

class DriverFinding : public ::testing::TestWithParam<fs::path> {};

TEST_P(DriverFinding, EveryLineGetsOneSoundAnswer) {
    EXPECT_EQ(fuzzharness::FeedDriverLines(testsupport::FixturesDir(), "Sample", ReadAll(GetParam())), "");
}

INSTANTIATE_TEST_SUITE_P(FuzzFindings, DriverFinding, ::testing::ValuesIn(Findings("driver")), NameOf);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(DriverFinding);

// The fuzz target sees a broken driver only through this check: an answer it passes by mistake is a
// fault the run never reports.
TEST(DriverAnswerCheck, PassesSoundAnswersAndNamesEveryWayOneBreaks) {
    struct Case {
        const char* answer;
        bool sound;
    };
    const Case cases[] = {
        {R"({"ok":true})", true},
        {R"({"buildIndex":-1,"name":"Sample","ok":true,"speed":1.0})", true},
        {R"({"error":"the line is not JSON","ok":false})", true},
        {R"({"objects":[{"ok":false}],"ok":true})", true},
        {R"({"ok":false})", false},
        {R"({"error":3,"ok":false})", false},
        {R"({"error":{"text":"why"},"ok":false})", false},
        {R"({"detail":{"error":"why"},"ok":false})", false},
        {R"({"ok":"true"})", false},
        {R"({"ok":[true]})", false},
        {R"({"ok":null})", false},
        {R"({"ok":true,"ok":1})", false},
        {R"({"name":"Sample"})", false},
        {R"({"inner":{"ok":true}})", false},
        {R"([{"ok":true}])", false},
        {R"({"ok":true} {"ok":true})", false},
        {"{\"ok\":true}\n{\"ok\":true}", false},
        {R"({"ok":true)", false},
        {"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fuzzharness::DriverAnswerProblem("the line", c.answer).empty(), c.sound) << c.answer;
    }
}

// What an input finds of the sample scene: every object where it stands and the sounds playing.
std::vector<std::string> LookAt(engine::Engine& engine) {
    std::vector<std::string> seen{engine.GetSceneManager().ActiveSceneName()};
    for (engine::GameObject* object : engine.GetScene().AllObjects()) {
        const engine::Vec3 at = object->Position();
        const auto* sound = object->GetComponent<engine::AudioSource>();
        seen.push_back(object->Path() + (object->ActiveInHierarchy() ? " active" : " inactive") + " at " +
                       std::to_string(at.x) + "," + std::to_string(at.y) +
                       (sound != nullptr && sound->IsPlaying() ? " playing" : ""));
    }
    return seen;
}

// One engine serves every input of a run, so whatever an input changed must be gone before the next,
// or a finding would not play again on an engine of its own. An input that only asks is left alone.
TEST(DriverStage, EveryInputFindsTheSceneAsFirstLoaded) {
    struct Case {
        const char* what;
        const char* lines;
        bool reloads;
    };
    const Case cases[] = {
        {"lines that are refused", "not json\n{\"cmd\":\"fly\"}\n[1]", false},
        {"questions",
         R"({"cmd":"texts"})"
         "\n"
         R"({"cmd":"find","name":"Go"})"
         "\n"
         R"({"cmd":"digest"})",
         false},
        {"a press that plays a sound", R"({"cmd":"press","text":"GO"})", true},
        {"frames", R"({"cmd":"step","frames":5})", true},
        {"a touch", R"({"cmd":"touch","phase":"Began","screen":[180,320]})", true},
        {"another scene", R"({"cmd":"load","scene":"BattleTestLevel"})", true},
        {"a step past the frame budget, then a tap",
         R"({"cmd":"step","frames":100000})"
         "\n"
         R"({"cmd":"tap","screen":[180,320]})",
         true},
        {"a quit, then lines never read",
         R"({"cmd":"press","text":"GO"})"
         "\n"
         R"({"cmd":"quit"})"
         "\n"
         R"({"cmd":"step"})",
         true},
    };
    fuzzharness::DriverStage stage(testsupport::FixturesDir(), "Sample");
    const std::vector<std::string> asLoaded = LookAt(stage.GetEngine());
    ASSERT_GT(asLoaded.size(), 5U);
    for (const Case& c : cases) {
        const int loads = stage.GetEngine().GetSceneManager().LoadsCompleted();
        EXPECT_EQ(stage.Feed(c.lines), "") << c.what;
        EXPECT_EQ(stage.GetEngine().GetSceneManager().LoadsCompleted() != loads, c.reloads) << c.what;
        EXPECT_EQ(LookAt(stage.GetEngine()), asLoaded) << c.what;
    }
}
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(SceneFinding);

}  // namespace
