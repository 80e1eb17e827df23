// The stored preferences: round trips, defaults, every kind of damaged file, and saving into a folder
// that cannot be written.
#include "platform/prefs/Prefs.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Truncates whatever the file held before. The stream closes when the function returns, so a store
// opened on the next line already sees all the bytes.
void WriteFile(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A missing file reads as an empty string, so a comparison with the expected content fails instead
// of throwing.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Gives each test its own folder and its own list of log lines. The stores log through a lambda
// that holds the fixture's `this`, so a store must not outlive the test body.
class PrefsTest : public ::testing::Test {
protected:
    // The temporary files of saves left in the folder.
    std::vector<std::string> Temporaries() const {
        std::vector<std::string> found;
        // With the error code a folder that cannot be listed gives no entries instead of an
        // exception.
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(dir, error)) {
            const std::string name = entry.path().filename().string();
            // Matches anywhere in the name, so both `prefs.json.tmp` and
            // `prefs.json.tmp-123-4-abc` count.
            if (name.find(".tmp") != std::string::npos) {
                found.push_back(name);
            }
        }
        return found;
    }

    // One test takes the write right from the folder, and without that right its entries could not
    // be deleted. So the owner's rights come back first, and the error codes keep a failed
    // clean-up from throwing.
    void TearDown() override {
        std::error_code error;
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, error);
        fs::remove_all(dir, error);
    }

    // Every store opened this way adds to the same list, so the log counts in the tests cover all
    // the stores of a test together.
    engine::Prefs Open() {
        return engine::Prefs(dir, [this](const std::string& line) { logged.push_back(line); });
    }

    fs::path dir = testsupport::TempDir("prefs");
    std::vector<std::string> logged;
};

// The first store ends with its block before the second one opens, so the values checked below can
// only have come from the file.
TEST_F(PrefsTest, ValuesSurviveASaveAndAFreshLoad) {
    {
        engine::Prefs prefs = Open();
        prefs.SetInt("Level3", 2);
        prefs.SetInt("negative", -17);
        prefs.SetString("language", "tr");
        // Quotes, a line break and letters outside ASCII, in the key as well as in the value, must
        // come through the file's escaping unchanged.
        prefs.SetString("İsim \"tırnak\"\n", "şğüöçı ☃");
        ASSERT_TRUE(prefs.Save());
    }
    engine::Prefs again = Open();
    EXPECT_EQ(again.GetInt("Level3"), 2);
    EXPECT_EQ(again.GetInt("negative"), -17);
    EXPECT_EQ(again.GetString("language"), "tr");
    EXPECT_EQ(again.GetString("İsim \"tırnak\"\n"), "şğüöçı ☃");
    EXPECT_TRUE(logged.empty());
    EXPECT_EQ(Temporaries(), std::vector<std::string>{});
}

TEST_F(PrefsTest, AbsentKeysGiveTheDefaults) {
    engine::Prefs prefs = Open();
    prefs.SetInt("coins", 5);
    prefs.SetString("name", "ada");
    EXPECT_EQ(prefs.GetInt("missing"), 0);
    EXPECT_EQ(prefs.GetInt("missing", 9), 9);
    EXPECT_EQ(prefs.GetString("missing"), "");
    EXPECT_EQ(prefs.GetString("missing", "none"), "none");
    // Integers and texts are separate stores: a key of the other kind counts as absent.
    EXPECT_EQ(prefs.GetString("coins", "none"), "none");
    EXPECT_EQ(prefs.GetInt("name", 9), 9);
}

TEST_F(PrefsTest, AMissingFolderIsAFirstRunAndSaveCreatesIt) {
    // Three levels are missing, so creating only the last folder would not be enough for the save.
    const fs::path nested = dir / "not/yet/there";
    auto log = [this](const std::string& line) { logged.push_back(line); };
    engine::Prefs prefs(nested, log);
    EXPECT_TRUE(prefs.Ints().empty());
    EXPECT_TRUE(logged.empty());
    prefs.SetInt("music", 1);
    ASSERT_TRUE(prefs.Save());
    // `prefs` is still alive here, so this temporary is a second store on the same folder. It only
    // reads, which such a store may do.
    EXPECT_EQ(engine::Prefs(nested, log).GetInt("music"), 1);
}

// Without a folder there is nothing to write, yet Save reports success, so a caller need not treat
// this mode apart.
TEST_F(PrefsTest, AnEmptyFolderPathKeepsEverythingInMemory) {
    engine::Prefs prefs({}, [this](const std::string& line) { logged.push_back(line); });
    prefs.SetInt("a", 1);
    EXPECT_TRUE(prefs.Save());
    EXPECT_EQ(prefs.GetInt("a"), 1);
    EXPECT_TRUE(prefs.FilePath().empty());
    EXPECT_TRUE(logged.empty());
}

// Nothing is converted to fit: "4" does not become 4, 1.5 is not rounded, 99999999999 is not
// clamped to the largest int and true does not become 1.
TEST_F(PrefsTest, ValuesOfTheWrongKindAreSkippedAndTheRestKept) {
    WriteFile(dir / "prefs.json",
              R"({"ints": {"good": 4, "text": "4", "fraction": 1.5, "huge": 99999999999, "flag": true},
                  "strings": {"name": "ada", "number": 3, "nothing": null}, "extra": [1]})");
    engine::Prefs prefs = Open();
    // Comparing the whole map also catches a bad value that was kept under its key with a default.
    EXPECT_EQ(prefs.Ints(), (std::map<std::string, int>{{"good", 4}}));
    EXPECT_EQ(prefs.Strings(), (std::map<std::string, std::string>{{"name", "ada"}}));
    // One line names every value that was dropped.
    ASSERT_EQ(logged.size(), 1U);
    for (const char* name :
         {"ints/text", "ints/fraction", "ints/huge", "ints/flag", "strings/number", "strings/nothing"}) {
        // Each dropped value is named by its section and key, joined with a slash.
        EXPECT_NE(logged[0].find(name), std::string::npos) << name << ": " << logged[0];
    }
    EXPECT_EQ(logged[0].find("ints/good"), std::string::npos) << logged[0];
    // Single bad values do not condemn the file: it stays in place, unlike the files of
    // CorruptPrefsTest below.
    EXPECT_FALSE(fs::exists(dir / "prefs.json.bad"));
}

// One way to spoil the stored file. `make` gets the path and not the bytes, so a case can also put
// a directory there. `name` becomes part of the test's name, so it must be unique and hold only
// letters, digits and underscores.
struct CorruptCase {
    const char* name;
    std::function<void(const fs::path& file)> make;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const CorruptCase& c, std::ostream* out) {
    *out << c.name;
}

class CorruptPrefsTest : public PrefsTest, public ::testing::WithParamInterface<CorruptCase> {};

TEST_P(CorruptPrefsTest, IsSetAsideWithOneLogLineAndTheStoreStartsEmpty) {
    // The damage must be there before Open, because the store loads the file while it is
    // constructed.
    GetParam().make(dir / "prefs.json");
    engine::Prefs prefs = Open();
    EXPECT_TRUE(prefs.Ints().empty());
    EXPECT_TRUE(prefs.Strings().empty());
    ASSERT_EQ(logged.size(), 1U);
    EXPECT_NE(logged[0].find("prefs.json"), std::string::npos) << logged[0];
    EXPECT_TRUE(fs::exists(dir / "prefs.json.bad"));
    EXPECT_FALSE(fs::exists(dir / "prefs.json"));

    // The game goes on: the next save writes a good file again.
    prefs.SetInt("after", 1);
    ASSERT_TRUE(prefs.Save());
    // Reads back through a new store what the save wrote. The log count after it shows that
    // neither the save nor this load had anything to report.
    EXPECT_EQ(Open().GetInt("after"), 1);
    EXPECT_EQ(logged.size(), 1U);
}

// Every case must end the same way, whatever the damage. BinaryGarbage gives its length of 12
// outright, since its first byte is zero and would otherwise end the string at once. The last
// argument takes each test's suffix from the case's name.
INSTANTIATE_TEST_SUITE_P(
    Forms, CorruptPrefsTest,
    ::testing::Values(
        CorruptCase{"Empty", [](const fs::path& file) { WriteFile(file, ""); }},
        CorruptCase{"TruncatedJson",
                    [](const fs::path& file) { WriteFile(file, R"({"ints": {"Level1": 3, "Le)"); }},
        CorruptCase{
            "BinaryGarbage",
            [](const fs::path& file) { WriteFile(file, std::string("\x00\xff\xfe{\x01\x80\"ints\"", 12)); }},
        CorruptCase{"JsonArray", [](const fs::path& file) { WriteFile(file, "[1, 2, 3]"); }},
        CorruptCase{"SectionsOfTheWrongShape",
                    [](const fs::path& file) { WriteFile(file, R"({"ints": [1]})"); }},
        // Valid JSON, only too large: the size alone must reject it.
        CorruptCase{"Huge",
                    [](const fs::path& file) {
                        // The text alone is 1100 * 1024 = 1,126,400 characters.
                        WriteFile(file, R"({"strings": {"a": ")" + std::string(1100 * 1024, 'x') + R"("}})");
                    }},
        CorruptCase{"DirectoryInItsPlace",
                    [](const fs::path& file) {
                        // The file inside keeps the directory from being empty, so a plain remove
                        // could not clear it away; it has to be moved aside whole.
                        fs::create_directory(file);
                        WriteFile(file / "inside", "x");
                    }}),
    [](const ::testing::TestParamInfo<CorruptCase>& info) { return std::string(info.param.name); });

// The first free name is taken: `.bad` exists already, so the first damaged file goes to `.bad.1`
// and the next to `.bad.2`. No older copy is overwritten.
TEST_F(PrefsTest, ASetAsideFileKeepsTheOlderOnesUnderNumbers) {
    WriteFile(dir / "prefs.json.bad", "old damage");
    WriteFile(dir / "prefs.json", "new damage");
    { engine::Prefs prefs = Open(); }
    WriteFile(dir / "prefs.json", "newest damage");
    { engine::Prefs prefs = Open(); }
    EXPECT_EQ(ReadFile(dir / "prefs.json.bad"), "old damage");
    EXPECT_EQ(ReadFile(dir / "prefs.json.bad.1"), "new damage");
    EXPECT_EQ(ReadFile(dir / "prefs.json.bad.2"), "newest damage");
    ASSERT_EQ(logged.size(), 2U);
    EXPECT_NE(logged[1].find("prefs.json.bad.2"), std::string::npos) << logged[1];
}

TEST_F(PrefsTest, AFileThatCannotBeReadForNowIsLeftAloneAndNotSavedOver) {
    // Permission bits do not stop root from reading, so the failure this test needs would not
    // happen.
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root reads every file";
    }
    WriteFile(dir / "prefs.json", R"({"ints": {"LevelReached": 9}})");
    ASSERT_EQ(::chmod((dir / "prefs.json").c_str(), 0), 0);
    {
        engine::Prefs prefs = Open();
        EXPECT_TRUE(prefs.Ints().empty());
        prefs.SetInt("LevelReached", 1);
        // Replacing a file by a rename needs rights on the folder and not on the file, so the
        // system would let this save through. The store itself must refuse, or the 9 it could not
        // read would be lost to the 1.
        EXPECT_FALSE(prefs.Save());
    }
    EXPECT_FALSE(fs::exists(dir / "prefs.json.bad"));
    // Once the file is readable again, a new store finds the old 9, which shows that neither the
    // load nor the refused save touched it.
    ASSERT_EQ(::chmod((dir / "prefs.json").c_str(), 0600), 0);
    EXPECT_EQ(Open().GetInt("LevelReached"), 9);
    EXPECT_EQ(logged.size(), 2U);  // the read, the refused save
}

// Saving under a path whose parent is a plain file fails for every user, root included.
TEST_F(PrefsTest, FailedSavesLogOnceUntilASaveSucceedsAgain) {
    const fs::path blocker = dir / "blocker";
    WriteFile(blocker, "a file where the data folder should be");
    engine::Prefs prefs(blocker / "data", [this](const std::string& line) { logged.push_back(line); });
    prefs.SetInt("coins", 12);

    EXPECT_FALSE(prefs.Save());
    EXPECT_FALSE(prefs.Save());
    EXPECT_EQ(logged.size(), 1U);
    EXPECT_EQ(prefs.GetInt("coins"), 12);

    // With the plain file gone the same store can create `blocker/data` and save. It needs no
    // reopening, and success adds no log line.
    fs::remove(blocker);
    EXPECT_TRUE(prefs.Save());
    EXPECT_EQ(logged.size(), 1U);

    // The same kind of failure is not told twice in a run; another kind is.
    fs::remove_all(blocker);
    WriteFile(blocker, "blocked again");
    EXPECT_FALSE(prefs.Save());
    EXPECT_EQ(logged.size(), 1U);
    fs::remove(blocker);
    // Now the folder can be made, but a directory that is not empty stands where the file belongs,
    // so the save fails at a later step. That counts as another kind of failure and brings the log
    // from one line to two.
    fs::create_directories(blocker / "data" / "prefs.json" / "inside");
    EXPECT_FALSE(prefs.Save());
    EXPECT_FALSE(prefs.Save());
    EXPECT_EQ(logged.size(), 2U);
}

TEST_F(PrefsTest, AReadOnlyFolderFailsToSaveButKeepsTheValues) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root ignores directory permissions";
    }
    // 0500 leaves the owner reading and entering the folder but not creating files in it. TearDown
    // gives the write right back.
    ASSERT_EQ(::chmod(dir.c_str(), 0500), 0);
    engine::Prefs prefs = Open();
    prefs.SetInt("coins", 3);
    prefs.SetString("name", "ada");

    EXPECT_FALSE(prefs.Save());
    EXPECT_FALSE(prefs.Save());
    EXPECT_EQ(logged.size(), 1U);
    EXPECT_EQ(prefs.GetInt("coins"), 3);
    EXPECT_EQ(prefs.GetString("name"), "ada");
    EXPECT_EQ(Temporaries(), std::vector<std::string>{});
}

TEST_F(PrefsTest, AFailedRenameLeavesNoTemporaryBehind) {
    engine::Prefs prefs = Open();
    // Appears after loading, so nothing set it aside: the rename over it fails.
    fs::create_directory(dir / "prefs.json");
    WriteFile(dir / "prefs.json" / "inside", "x");
    prefs.SetInt("coins", 3);
    // The new content is written to a temporary file first and then renamed into place, so a
    // failure this late must also remove that temporary.
    EXPECT_FALSE(prefs.Save());
    EXPECT_EQ(logged.size(), 1U);
    EXPECT_EQ(Temporaries(), std::vector<std::string>{});
    EXPECT_EQ(prefs.GetInt("coins"), 3);
}

// Links planted in the data folder: nothing the game writes or reads goes through them.
TEST_F(PrefsTest, LinksPlantedInTheFolderAreNeverFollowed) {
    // Lies outside `dir`, which is all that TearDown clears, so the test removes it itself at the
    // end.
    const fs::path outside = testsupport::TempDir("prefs-outside");
    const fs::path victim = outside / "victim";
    WriteFile(victim, "precious");
    // The old fixed name of the temporary file, a dangling link, and the lock file.
    fs::create_symlink(victim, dir / "prefs.json.tmp");
    // The target does not exist. Creating a file through this link would make it appear, which is
    // what the check after the save looks for.
    fs::create_symlink(outside / "created-by-a-link", dir / "prefs.json.tmp-1");
    {
        engine::Prefs prefs = Open();
        prefs.SetInt("LevelReached", 4);
        ASSERT_TRUE(prefs.Save());
    }
    EXPECT_EQ(ReadFile(victim), "precious");
    EXPECT_FALSE(fs::exists(outside / "created-by-a-link"));
    EXPECT_EQ(Open().GetInt("LevelReached"), 4);

    struct Case {
        const char* name;
        const char* link;
    };
    // Links on temporary names did not hinder the save above, but a link at either of these two
    // names must make it fail.
    for (const Case& item :
         {Case{"the file itself", "prefs.json"}, Case{"the lock file", "pathguard.lock"}}) {
        // remove_all deletes the link of the round before and not its target, so `victim` outlives
        // it and is only rewritten.
        fs::remove_all(dir);
        fs::create_directories(dir);
        WriteFile(victim, R"({"ints": {"LevelReached": 12}})");
        fs::create_symlink(victim, dir / item.link);
        logged.clear();
        {
            engine::Prefs prefs = Open();
            prefs.SetInt("LevelReached", 2);
            EXPECT_FALSE(prefs.Save()) << item.name;
            EXPECT_FALSE(prefs.Save()) << item.name;
        }
        EXPECT_EQ(ReadFile(victim), R"({"ints": {"LevelReached": 12}})") << item.name;
        // The link must stay as it was, neither replaced by a real file nor set aside like a
        // damaged one.
        EXPECT_TRUE(fs::is_symlink(dir / item.link)) << item.name;
        ASSERT_FALSE(logged.empty()) << item.name;
        EXPECT_NE(logged[0].find("symbolic link"), std::string::npos) << item.name << ": " << logged[0];
        // One load and two saves could give three lines, so this bound fails if each of them logs.
        EXPECT_LE(logged.size(), 2U) << item.name;
    }
    fs::remove_all(outside);
}

// The first store holds the folder for as long as it lives, so it must stay open while the second
// one is tried.
TEST_F(PrefsTest, ASecondStoreOnTheSameFolderReadsButNeverSaves) {
    engine::Prefs first = Open();
    first.SetInt("LevelReached", 7);
    ASSERT_TRUE(first.Save());
    const std::string saved = ReadFile(dir / "prefs.json");
    EXPECT_FALSE(first.FolderInUse());

    // A log of its own keeps the second store's lines apart, so the first store's log can be
    // checked for silence at the end.
    std::vector<std::string> secondLog;
    engine::Prefs second(dir, [&](const std::string& line) { secondLog.push_back(line); });
    EXPECT_TRUE(second.FolderInUse());
    EXPECT_EQ(second.GetInt("LevelReached"), 7);
    second.SetInt("LevelReached", 1);
    // Repeated on purpose: fifty refusals may give only one line, and the bytes on disk must stay
    // as the first store left them.
    for (int i = 0; i < 50; ++i) {
        EXPECT_FALSE(second.Save());
    }
    EXPECT_EQ(ReadFile(dir / "prefs.json"), saved);
    ASSERT_EQ(secondLog.size(), 1U);
    EXPECT_NE(secondLog[0].find("in use"), std::string::npos) << secondLog[0];
    EXPECT_TRUE(first.Save());
    EXPECT_TRUE(logged.empty());
}

// Opening alone does the clearing, since no save follows. Both forms of name must go, with and
// without the trailing numbers.
TEST_F(PrefsTest, TheOwnerClearsTemporariesOfAKilledRun) {
    WriteFile(dir / "prefs.json.tmp-123-4-abc", "half a save");
    WriteFile(dir / "prefs.json.tmp", "an older half");
    engine::Prefs owner = Open();
    EXPECT_EQ(Temporaries(), std::vector<std::string>{});
}

}  // namespace
