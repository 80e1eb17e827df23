// Inputs that once broke the loader or the driver, found by the fuzz targets (fuzz/) and kept in
// tests/fixtures/fuzz/: scene/ holds content read as a scene document, as a template file and as a
// scene file under the content check; driver/ holds runs of driver command lines. Each goes through the
// fuzz targets' own steps (fuzz/Harness.h), so under the sanitizers a relapse fails here, and the
// reports must stay sound.
#include "../../fuzz/Harness.h"
#include "support/TestSupport.h"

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
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(SceneFinding);

}  // namespace
