// Ending the game from outside: SIGTERM and SIGINT stop every mode promptly, even a driver waiting for its
// next line or a bot halfway through fifteen levels, and the preferences are saved first; a reader that
// closes the driver's answers does not kill it before it saves; an endless line is refused, not stored.
#include "support/DriverProcess.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>

using nlohmann::json;
using testsupport::DriverProcess;

namespace {

namespace fs = std::filesystem;

json StoredPrefs(const fs::path& data) {
    std::ifstream in(data / "prefs.json");
    return json::parse(in, nullptr, false);
}

struct SignalCase {
    const char* name;
    int signal;
};

void PrintTo(const SignalCase& c, std::ostream* out) {
    *out << c.name;
}

class StopSignalE2E : public ::testing::TestWithParam<SignalCase> {};

TEST_P(StopSignalE2E, ADriverWaitingForInputSavesAndEndsWith128PlusTheSignal) {
    const fs::path data = testsupport::TempDir("stop-driver");
    DriverProcess driver(
        {"--content", testsupport::FixturesDir().string(), "--data-dir", data.string(), "--scene", "Sample"});
    ASSERT_EQ(driver.Send({{"cmd", "scene"}})["ok"], true);
    EXPECT_FALSE(fs::exists(data / "prefs.json"));
    // Standard input stays open: the driver is blocked waiting for the next line.
    EXPECT_EQ(driver.StopWith(GetParam().signal), 128 + GetParam().signal);
    EXPECT_TRUE(StoredPrefs(data).is_object());
}

TEST_P(StopSignalE2E, AutoplayOfAllLevelsStopsAfterTheLevelUnderWay) {
    const fs::path data = testsupport::TempDir("stop-autoplay");
    DriverProcess bot({"--autoplay", "all", "--data-dir", data.string()}, false, {}, false);
    const json first = json::parse(bot.ReadLine());
    ASSERT_EQ(first["level"], "Level1");
    ASSERT_EQ(first["result"], "win");
    EXPECT_EQ(bot.StopWith(GetParam().signal), 128 + GetParam().signal);
    // The won level is stored; the run did not go on to win all fifteen.
    const json stored = StoredPrefs(data);
    ASSERT_TRUE(stored.is_object());
    EXPECT_GE(stored["ints"].value("LevelReached", 0), 2);
    EXPECT_LT(stored["ints"].value("LevelReached", 0), 15);
}

INSTANTIATE_TEST_SUITE_P(Signals, StopSignalE2E,
                         ::testing::Values(SignalCase{"Term", SIGTERM}, SignalCase{"Interrupt", SIGINT}),
                         [](const ::testing::TestParamInfo<SignalCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(DriverOutputE2E, AReaderThatGoesAwayDoesNotKillTheDriverBeforeItSaves) {
    const fs::path data = testsupport::TempDir("closed-output");
    DriverProcess driver(
        {"--content", testsupport::FixturesDir().string(), "--data-dir", data.string(), "--scene", "Sample"});
    ASSERT_EQ(driver.Send({{"cmd", "scene"}})["ok"], true);
    driver.CloseAnswers();
    driver.WriteLine(R"({"cmd":"scene"})");
    // The answer cannot be written: the driver says so in its log, saves and ends with a failure status.
    EXPECT_EQ(driver.Finish(), 1);
    EXPECT_TRUE(StoredPrefs(data).is_object());
    std::ifstream log(data / "pathguard.log");
    const std::string text{std::istreambuf_iterator<char>(log), std::istreambuf_iterator<char>()};
    EXPECT_NE(text.find("standard output is closed"), std::string::npos) << text;
}

TEST(DriverOutputE2E, ALineBeyondTheCapIsRefusedAndTheNextOneAnswered) {
    const fs::path data = testsupport::TempDir("long-line");
    DriverProcess driver(
        {"--content", testsupport::FixturesDir().string(), "--data-dir", data.string(), "--scene", "Sample"});
    const json refused = json::parse(
        driver.SendLine(R"({"cmd":"press","text":")" + std::string(24 * 1024 * 1024, 'G') + R"("})"));
    EXPECT_EQ(refused["ok"], false);
    EXPECT_NE(refused.value("error", "").find("longer than"), std::string::npos) << refused.dump();
    EXPECT_EQ(driver.Send({{"cmd", "scene"}})["name"], "Sample");
    EXPECT_EQ(driver.Finish(), 0);
}

}  // namespace
