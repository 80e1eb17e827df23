// The shipped campaign against the built-in bot: it wins all fifteen levels in order through the win
// screens and the level selection, which leaves the frontier at the last level; doing nothing loses
// every one of them.
#include "support/DriverProcess.h"
#include "support/TestSupport.h"

#include "platform/prefs/Prefs.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>
#include <string>
#include <vector>

using nlohmann::json;

namespace {

// Both the number of result lines expected from a full run and the value of LevelReached after
// winning everything.
constexpr int kLevels = 15;

// Runs the binary over all levels and returns one JSON object per line of its standard output. A
// failed exit code is only an EXPECT, since ASSERT cannot be used in a function that returns a
// value; a line that is not JSON makes json::parse throw, which also fails the test.
std::vector<json> Autoplay(const std::filesystem::path& data, const std::vector<std::string>& extra) {
    std::vector<std::string> arguments{"--autoplay", "all", "--data-dir", data.string()};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    std::string out;
    std::string err;
    EXPECT_EQ(testsupport::RunBinary(arguments, &out, &err), 0) << err;
    std::vector<json> lines;
    std::istringstream stream(out);
    std::string line;
    while (std::getline(stream, line)) {
        lines.push_back(json::parse(line));
    }
    return lines;
}

TEST(CampaignE2E, TheBotWinsEveryLevelInOrderAndReachesTheLastOne) {
    const auto data = testsupport::TempDir("levels-campaign");
    const std::vector<json> lines = Autoplay(data, {});
    // Must stop the test on a mismatch, because the loop indexes lines by level number: Level1 is
    // lines[0].
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(kLevels));
    for (int n = 1; n <= kLevels; ++n) {
        const json& line = lines[n - 1];
        EXPECT_EQ(line["level"], "Level" + std::to_string(n));
        EXPECT_EQ(line["result"], "win") << line.dump();
        EXPECT_GT(line["health"].get<int>(), 0) << line.dump();
    }
    // Opened only after the game has exited, so it reads what was really stored on disk.
    engine::Prefs stored(data, [](const std::string& /*line*/) {});
    EXPECT_EQ(stored.GetInt("LevelReached"), kLevels);
}

TEST(CampaignE2E, DoingNothingLosesEveryLevel) {
    const auto data = testsupport::TempDir("levels-idle");
    const std::vector<json> lines = Autoplay(data, {"--bot", "idle"});
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(kLevels));
    for (const json& line : lines) {
        EXPECT_EQ(line["result"], "lose") << line.dump();
        // No defenders confirms that the idle bot placed nothing.
        EXPECT_EQ(line["defenders"], 0) << line.dump();
    }
    engine::Prefs stored(data, [](const std::string& /*line*/) {});
    // The fallback of 1 lets a store without the key pass as well.
    EXPECT_LE(stored.GetInt("LevelReached", 1), 1);
}

TEST(CampaignE2E, TheTutorialIsPagedThroughAndWon) {
    const auto data = testsupport::TempDir("levels-tutorial");
    std::string out;
    ASSERT_EQ(testsupport::RunBinary({"--autoplay", "HelpLevel", "--data-dir", data.string()}, &out), 0);
    // The whole output is parsed as one document, so a second result line would throw here.
    const json line = json::parse(out);
    EXPECT_EQ(line["result"], "win") << line.dump();
    engine::Prefs stored(data, [](const std::string& /*line*/) {});
    EXPECT_EQ(stored.GetString("HelpLevelState"), "HelpLevelIsComp");
}

}  // namespace
