// Progress survives crashes and bad files, through the real binary: the game is killed (SIGKILL) at
// random moments while it saves the store over and over, and after every kill prefs.json is whole and
// holds the old or the new values; a damaged prefs.json or a data folder that cannot be written leaves
// the game running with defaults, the damaged file set aside and one log line about it.
// Two runs on one folder, both killed, leave it whole too.
// PATHGUARD_CRASH_KILLS sets the number of kills (default 200), PATHGUARD_CRASH_PAIRS the number of killed
// pairs of runs (default 20), PATHGUARD_CRASH_SEED the random seed.
#include "support/DriverProcess.h"
#include "support/TestSupport.h"

#include "platform/prefs/Prefs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

const std::string kPress = R"({"cmd":"press","call":"MainMenuSc.LanguageButton"})";
const std::string kAskPrefs = R"({"cmd":"prefs"})";
const std::string kAskScene = R"({"cmd":"scene"})";
constexpr const char* kLanguageKey = "LanguageKey";

unsigned long EnvNumber(const char* name, unsigned long fallback) {
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0') {
        return fallback;
    }
    return std::stoul(text);
}

// The language a store holds ("" when it holds none).
std::string LanguageIn(const json& strings) {
    return strings.contains(kLanguageKey) ? strings[kLanguageKey].get<std::string>() : std::string();
}

std::vector<std::string> PrefsLogLines(testsupport::DriverProcess& driver) {
    const json answer = driver.Send({{"cmd", "log"}});
    std::vector<std::string> lines;
    for (const auto& line : answer["lines"]) {
        if (line.get<std::string>().find("Prefs") != std::string::npos) {
            lines.push_back(line.get<std::string>());
        }
    }
    return lines;
}

bool ShowsText(testsupport::DriverProcess& driver, const std::string& text) {
    const json answer = driver.Send({{"cmd", "texts"}});
    return std::any_of(answer["texts"].begin(), answer["texts"].end(),
                       [&text](const json& entry) { return entry["text"] == text; });
}

// Temporary files of saves in the folder.
int TemporariesIn(const fs::path& data) {
    int count = 0;
    for (const auto& entry : fs::directory_iterator(data)) {
        count += entry.path().filename().string().starts_with("prefs.json.tmp") ? 1 : 0;
    }
    return count;
}

TEST(CrashSafetyE2E, EveryKillDuringRepeatedSavesLeavesTheOldOrTheNewValues) {
    const fs::path data = testsupport::TempDir("crash-kills");
    const fs::path file = data / "prefs.json";
    {
        // Progress of an earlier run: no kill may lose it.
        engine::Prefs earlier(data, [](const std::string& /*line*/) {});
        earlier.SetInt("LevelReached", 7);
        earlier.SetString("HelpLevelState", "HelpLevelIsComp");
        ASSERT_TRUE(earlier.Save());
    }
    const unsigned long kills = EnvNumber("PATHGUARD_CRASH_KILLS", 200);
    const unsigned long seed = EnvNumber("PATHGUARD_CRASH_SEED", 20240611);
    std::mt19937 random(static_cast<std::mt19937::result_type>(seed));
    std::uniform_int_distribution<int> batchSize(1, 30);
    std::uniform_int_distribution<int> delayMicroseconds(0, 12000);
    std::uniform_int_distribution<int> oneIn(0, 3);

    std::string onDisk;  // the language the file held after the previous kill
    unsigned long changed = 0;
    unsigned long exact = 0;
    unsigned long midSave = 0;
    unsigned long pressesSent = 0;
    for (unsigned long kill = 0; kill < kills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill + 1) + " (seed " + std::to_string(seed) + ")");
        testsupport::DriverProcess driver({"--data-dir", data.string()});
        // The run starts from what the previous one left on disk.
        const json start = driver.Send({{"cmd", "prefs"}});
        ASSERT_EQ(start["ok"], true) << start.dump();
        ASSERT_EQ(LanguageIn(start["strings"]), onDisk);
        ASSERT_EQ(start["ints"].value("LevelReached", -1), 7);

        // A batch of presses and a question of the store's values, sent at once: the game works through
        // them while the kill comes.
        const int presses = batchSize(random);
        std::string batch;
        for (int i = 0; i < presses; ++i) {
            batch += kPress + "\n";
        }
        batch += kAskPrefs;
        pressesSent += static_cast<unsigned long>(presses);
        const json first = json::parse(driver.SendLine(batch));
        ASSERT_EQ(first["ok"], true) << "the language button is not there: " << first.dump();

        std::optional<std::string> saved;  // known exactly when every save was answered before the kill
        if (oneIn(random) == 0) {
            // Wait for every answer (asking for the scene saves nothing); the last one tells what was saved.
            json answer;
            for (int i = 0; i < presses; ++i) {
                answer = json::parse(driver.SendLine(kAskScene));
            }
            ASSERT_TRUE(answer.contains("strings")) << answer.dump();
            saved = LanguageIn(answer["strings"]);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
        driver.Kill();

        ASSERT_FALSE(fs::exists(data / "prefs.json.bad")) << "a kill left a file the game could not read";
        const json stored = json::parse(testsupport::ReadBytes(file), nullptr, false);
        ASSERT_FALSE(stored.is_discarded()) << "prefs.json does not parse:\n" << testsupport::ReadBytes(file);
        ASSERT_TRUE(stored.contains("strings") && stored.contains("ints")) << stored.dump();
        EXPECT_EQ(stored["ints"].value("LevelReached", -1), 7);
        EXPECT_EQ(stored["strings"].value("HelpLevelState", ""), "HelpLevelIsComp");
        const std::string language = LanguageIn(stored["strings"]);
        ASSERT_TRUE(language == "LanguageTurkish" || language == "LanguageEnglish") << stored.dump();
        if (saved) {
            ASSERT_EQ(language, *saved) << "an answered save was lost";
            ++exact;
        }
        changed += language != onDisk ? 1 : 0;
        // The temporary file stays behind when the kill came between its creation and the rename.
        midSave += TemporariesIn(data) > 0 ? 1 : 0;
        onDisk = language;
    }
    std::cout << "[crash safety] " << kills << " kills, " << pressesSent << " saving presses sent, "
              << changed << " kills after a changed value, " << exact
              << " checked against the last answered save, " << midSave
              << " left a temporary file (killed within a save), seed " << seed << "\n";
}

// Two runs on one data folder, both pressing the saving language button, both killed at random
// moments: the second run says the folder is in use and never writes, so the file stays whole and the
// progress of earlier runs is never lost. PATHGUARD_CRASH_PAIRS sets the number of pairs (default 20).
TEST(CrashSafetyE2E, TwoRunsOnOneFolderKilledAtRandomLoseNothing) {
    const fs::path data = testsupport::TempDir("crash-pairs");
    const fs::path file = data / "prefs.json";
    {
        engine::Prefs earlier(data, [](const std::string& /*line*/) {});
        earlier.SetInt("LevelReached", 9);
        ASSERT_TRUE(earlier.Save());
    }
    const unsigned long pairs = EnvNumber("PATHGUARD_CRASH_PAIRS", 20);
    const unsigned long seed = EnvNumber("PATHGUARD_CRASH_SEED", 20240611);
    std::mt19937 random(static_cast<std::mt19937::result_type>(seed));
    std::uniform_int_distribution<int> batchSize(1, 30);
    std::uniform_int_distribution<int> delayMicroseconds(0, 12000);
    unsigned long inUseTold = 0;
    for (unsigned long pair = 0; pair < pairs; ++pair) {
        SCOPED_TRACE("pair " + std::to_string(pair + 1) + " (seed " + std::to_string(seed) + ")");
        testsupport::DriverProcess first({"--data-dir", data.string()});
        ASSERT_EQ(first.Send({{"cmd", "prefs"}})["ints"].value("LevelReached", -1), 9);
        testsupport::DriverProcess second({"--data-dir", data.string()});
        const json log = second.Send({{"cmd", "log"}});
        const bool told = std::any_of(log["lines"].begin(), log["lines"].end(), [](const json& line) {
            return line.get<std::string>().find("in use by another Pathguard") != std::string::npos;
        });
        EXPECT_TRUE(told) << log.dump();
        inUseTold += told ? 1 : 0;
        ASSERT_EQ(second.Send({{"cmd", "prefs"}})["ints"].value("LevelReached", -1), 9);

        std::string batch;
        for (int i = batchSize(random); i > 0; --i) {
            batch += kPress + "\n";
        }
        first.WriteLine(batch + kAskScene);
        second.WriteLine(batch + kAskScene);
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
        second.Kill();
        first.Kill();

        ASSERT_FALSE(fs::exists(data / "prefs.json.bad")) << "a kill left a file the game could not read";
        const json stored = json::parse(testsupport::ReadBytes(file), nullptr, false);
        ASSERT_FALSE(stored.is_discarded()) << "prefs.json does not parse:\n" << testsupport::ReadBytes(file);
        ASSERT_EQ(stored["ints"].value("LevelReached", -1), 9) << stored.dump();
    }
    std::cout << "[crash safety] " << pairs << " pairs of runs on one folder killed, the second run told "
              << inUseTold << " times that the folder is in use, seed " << seed << "\n";
}

// A damaged prefs.json, made by each case in a fresh data folder.
struct DamagedFile {
    const char* name;
    std::function<void(const fs::path& file)> make;
};

void PrintTo(const DamagedFile& damage, std::ostream* out) {
    *out << damage.name;
}

std::string HugeDocument() {
    std::string text = R"({"ints": {)";
    for (int i = 0; text.size() < 3U * 1024U * 1024U; ++i) {
        text += (i == 0 ? "" : ",") + std::string("\"key") + std::to_string(i) + "\": " + std::to_string(i);
    }
    return text + R"(}, "strings": {}})";
}

class DamagedPrefsE2E : public ::testing::TestWithParam<DamagedFile> {};

TEST_P(DamagedPrefsE2E, TheGameRunsWithDefaultsAndSetsTheFileAsideWithOneLogLine) {
    const fs::path data = testsupport::TempDir("crash-damaged");
    const fs::path file = data / "prefs.json";
    GetParam().make(file);
    const bool wasDirectory = fs::is_directory(file);
    const bool wasFifo = fs::is_fifo(file);
    const std::string before = fs::is_regular_file(file) ? testsupport::ReadBytes(file) : std::string();

    testsupport::DriverProcess driver({"--data-dir", data.string()});
    const json scene = driver.Send({{"cmd", "step"}, {"frames", 2}});
    ASSERT_EQ(scene["ok"], true) << scene.dump();
    EXPECT_EQ(scene["name"], "MainMenu");
    const json prefs = driver.Send({{"cmd", "prefs"}});
    EXPECT_TRUE(prefs["ints"].empty()) << prefs.dump();
    EXPECT_TRUE(prefs["strings"].empty()) << prefs.dump();
    EXPECT_TRUE(ShowsText(driver, "LANG: ENGLISH"));
    const auto lines = PrefsLogLines(driver);
    ASSERT_EQ(lines.size(), 1U) << ::testing::PrintToString(lines);
    EXPECT_NE(lines[0].find("prefs.json.bad"), std::string::npos) << lines[0];

    // The copy set aside is the damaged file itself.
    const fs::path bad = data / "prefs.json.bad";
    if (wasDirectory) {
        EXPECT_TRUE(fs::is_directory(bad));
    } else if (wasFifo) {
        EXPECT_TRUE(fs::is_fifo(bad));
    } else {
        EXPECT_EQ(testsupport::ReadBytes(bad), before);
    }

    // Saving works again on a sound file, and says nothing more.
    EXPECT_EQ(driver.Send(json::parse(kPress))["ok"], true);
    EXPECT_TRUE(ShowsText(driver, "DİL: TÜRKÇE"));
    const json stored = json::parse(testsupport::ReadBytes(file), nullptr, false);
    ASSERT_FALSE(stored.is_discarded());
    EXPECT_EQ(stored["strings"].value(kLanguageKey, ""), "LanguageTurkish");
    EXPECT_TRUE(PrefsLogLines(driver).empty());
    EXPECT_EQ(driver.Finish(), 0);

    // The log file says it once too.
    std::istringstream log(testsupport::ReadBytes(data / "pathguard.log"));
    int mentions = 0;
    for (std::string line; std::getline(log, line);) {
        mentions += line.find("Prefs") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(mentions, 1);
}

INSTANTIATE_TEST_SUITE_P(
    EveryKindOfDamage, DamagedPrefsE2E,
    ::testing::Values(
        DamagedFile{"Empty", [](const fs::path& file) { testsupport::WriteBytes(file, ""); }},
        DamagedFile{"Truncated",
                    [](const fs::path& file) {
                        testsupport::WriteBytes(
                            file, R"({"ints": {"LevelReached": 4}, "strings": {"LanguageKey": "Langu)");
                    }},
        DamagedFile{"Binary",
                    [](const fs::path& file) {
                        std::string bytes;
                        for (int i = 0; i < 4096; ++i) {
                            bytes.push_back(static_cast<char>((i * 131 + 7) % 256));
                        }
                        testsupport::WriteBytes(file, bytes);
                    }},
        DamagedFile{"Huge", [](const fs::path& file) { testsupport::WriteBytes(file, HugeDocument()); }},
        DamagedFile{"NotAnObject",
                    [](const fs::path& file) { testsupport::WriteBytes(file, R"(["LanguageKey", 3])"); }},
        DamagedFile{"Directory",
                    [](const fs::path& file) {
                        fs::create_directory(file);
                        testsupport::WriteBytes(file / "inside.txt", "x");
                    }},
        // Opening a pipe would wait for a writer forever.
        DamagedFile{"Fifo", [](const fs::path& file) { ASSERT_EQ(mkfifo(file.c_str(), 0600), 0); }}),
    [](const ::testing::TestParamInfo<DamagedFile>& info) { return std::string(info.param.name); });

// A data folder the game cannot write to, made by each case; returns the --data-dir to use, or nothing
// when the case cannot be made here.
struct UnwritableFolder {
    const char* name;
    std::function<std::optional<fs::path>(const fs::path& scratch)> make;
};

void PrintTo(const UnwritableFolder& folder, std::ostream* out) {
    *out << folder.name;
}

class UnwritableDataE2E : public ::testing::TestWithParam<UnwritableFolder> {};

TEST_P(UnwritableDataE2E, TheGameRunsWithDefaultsAndSaysOnceThatItCannotSave) {
    const fs::path scratch = testsupport::TempDir("crash-unwritable");
    const std::optional<fs::path> data = GetParam().make(scratch);
    if (!data) {
        GTEST_SKIP() << "root writes into read-only folders";
    }
    testsupport::DriverProcess driver({"--data-dir", data->string()});
    EXPECT_EQ(driver.Send({{"cmd", "step"}, {"frames", 2}})["name"], "MainMenu");
    const json prefs = driver.Send({{"cmd", "prefs"}});
    EXPECT_TRUE(prefs["ints"].empty() && prefs["strings"].empty()) << prefs.dump();
    EXPECT_TRUE(PrefsLogLines(driver).empty()) << "nothing to complain about before a save";

    // The choice holds for this run even though it cannot be stored.
    EXPECT_EQ(driver.Send(json::parse(kPress))["ok"], true);
    EXPECT_TRUE(ShowsText(driver, "DİL: TÜRKÇE"));
    EXPECT_EQ(driver.Send({{"cmd", "prefs"}})["strings"].value(kLanguageKey, ""), "LanguageTurkish");
    EXPECT_EQ(driver.Send(json::parse(kPress))["ok"], true);
    EXPECT_EQ(driver.Send(json::parse(kPress))["ok"], true);
    const auto lines = PrefsLogLines(driver);
    ASSERT_EQ(lines.size(), 1U) << ::testing::PrintToString(lines);
    EXPECT_NE(lines[0].find("cannot save"), std::string::npos) << lines[0];
    EXPECT_EQ(driver.Send({{"cmd", "scene"}})["ok"], true);
    EXPECT_EQ(driver.Finish(), 0);
    std::error_code error;
    EXPECT_FALSE(fs::exists(*data / "prefs.json.bad", error));
    fs::permissions(scratch, fs::perms::owner_all, fs::perm_options::add, error);
    if (fs::exists(scratch / "readonly", error)) {
        fs::permissions(scratch / "readonly", fs::perms::owner_all, fs::perm_options::add, error);
    }
}

INSTANTIATE_TEST_SUITE_P(
    EveryKindOfFolder, UnwritableDataE2E,
    ::testing::Values(UnwritableFolder{"ReadOnlyFolder",
                                       [](const fs::path& scratch) -> std::optional<fs::path> {
                                           if (geteuid() == 0) {
                                               return std::nullopt;
                                           }
                                           const fs::path folder = scratch / "readonly";
                                           fs::create_directory(folder);
                                           fs::permissions(folder,
                                                           fs::perms::owner_read | fs::perms::owner_exec);
                                           return folder;
                                       }},
                      // Even root cannot make a folder below a plain file.
                      UnwritableFolder{"BelowAPlainFile",
                                       [](const fs::path& scratch) -> std::optional<fs::path> {
                                           testsupport::WriteBytes(scratch / "plain", "not a folder");
                                           return scratch / "plain" / "pathguard";
                                       }}),
    [](const ::testing::TestParamInfo<UnwritableFolder>& info) { return std::string(info.param.name); });

}  // namespace
