// The plain text log: recent lines for the driver, the file in the data folder, and no file at all.
#include "platform/log/Log.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Exercises the three places a log line can go: memory, the file pathguard.log in a data folder,
// and standard error. Tests that need no file pass an empty folder path. Write adds a line,
// TakeRecent hands out those not yet taken, and Lines keeps them afterwards. The file is read back
// while its log is still open, so these checks rely on every line being flushed as it is written.
std::string ReadFile(const fs::path& file) {
    // Binary mode keeps line ends as stored, so sizes and texts compare exactly. A file that
    // cannot be opened reads as an empty string.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class LogTest : public ::testing::Test {
protected:
    void TearDown() override {
        // With an error code remove_all does not throw when the folder is missing. The logs are
        // locals of the test bodies, so they are closed before this runs.
        std::error_code error;
        fs::remove_all(dir, error);
    }

    fs::path dir = testsupport::TempDir("log");
};

TEST_F(LogTest, TakeRecentHandsOutEachLineOnce) {
    engine::Log log({}, false);
    log.Write("one");
    log.Write("two");
    EXPECT_EQ(log.TakeRecent(), (std::vector<std::string>{"one", "two"}));
    EXPECT_TRUE(log.TakeRecent().empty());
    log.Write("three");
    EXPECT_EQ(log.TakeRecent(), (std::vector<std::string>{"three"}));
    // Taking lines does not remove them from the kept ones: all three are still there.
    EXPECT_EQ(log.Lines().size(), 3U);
}

TEST_F(LogTest, EveryRunAppendsToTheFileInTheDataFolder) {
    const fs::path data = dir / "new/folder";
    {
        engine::Log first(data, false);
        first.Write("first run");
        // Flushed per line: readable while the log is still open.
        EXPECT_EQ(ReadFile(data / "pathguard.log"), "first run\n");
    }
    // The first log was destroyed at the end of the block above, so this one opens an existing
    // file and has to append to it.
    engine::Log second(data, false);
    second.Write("second run");
    EXPECT_EQ(ReadFile(data / "pathguard.log"), "first run\nsecond run\n");
}

TEST_F(LogTest, AFolderThatCannotBeCreatedOnlySkipsTheFile) {
    // A regular file holds the name blocker, so no folder can be made beneath it.
    std::ofstream(dir / "blocker") << "a file where the folder should be";
    engine::Log log(dir / "blocker" / "data", false);
    log.Write("still recorded");
    EXPECT_EQ(log.TakeRecent(), (std::vector<std::string>{"still recorded"}));
}

TEST_F(LogTest, EchoesToStandardErrorOnlyWhenAsked) {
    ::testing::internal::CaptureStderr();
    engine::Log quiet({}, false);
    quiet.Write("hidden");
    engine::Log loud({}, true);
    loud.Write("shown");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "shown\n");
}

TEST_F(LogTest, NeverWritesThroughALinkInTheDataFolder) {
    const fs::path outside = testsupport::TempDir("log-outside");
    std::ofstream(outside / "victim") << "precious\n";
    fs::create_directories(dir);
    fs::create_symlink(outside / "victim", dir / "pathguard.log");
    {
        engine::Log log(dir, false);
        log.Write("a line");
        const std::vector<std::string> recent = log.TakeRecent();
        // The log's own notice about the link comes first, then the line: the file is given up,
        // but memory goes on recording.
        ASSERT_EQ(recent.size(), 2U);
        EXPECT_NE(recent[0].find("symbolic link"), std::string::npos) << recent[0];
        EXPECT_EQ(recent[1], "a line");
    }
    EXPECT_EQ(ReadFile(outside / "victim"), "precious\n");
    // A dangling link creates nothing where it points.
    fs::remove(dir / "pathguard.log");
    fs::create_symlink(outside / "made-by-a-link", dir / "pathguard.log");
    engine::Log log(dir, false);
    log.Write("another line");
    EXPECT_FALSE(fs::exists(outside / "made-by-a-link"));
    fs::remove_all(outside);
}

TEST_F(LogTest, TheFileIsRotatedWhenItGrowsLarge) {
    // A stored line takes 30 + 1 digit + 1 line end = 32 bytes. Three make 96, and a fourth would
    // make 128, over the limit of 100, so the file is rotated before it. Ten lines fall into 0-2,
    // 3-5, 6-8 and 9; each rotation replaces the previous .1 file.
    engine::Log log(dir, false, 100);
    const std::string line(30, 'x');
    for (int i = 0; i < 10; ++i) {
        log.Write(line + std::to_string(i));
    }
    // Each file stays under the limit; the newest lines are in the current file, the ones before in .1.
    EXPECT_LE(fs::file_size(dir / "pathguard.log"), 100U);
    EXPECT_LE(fs::file_size(dir / "pathguard.log.1"), 100U);
    EXPECT_EQ(ReadFile(dir / "pathguard.log"), line + "9\n");
    EXPECT_EQ(ReadFile(dir / "pathguard.log.1"), line + "6\n" + line + "7\n" + line + "8\n");
    // A new run continues the current file and rotates by its size.
    engine::Log next(dir, false, 100);
    // These lines take 33 bytes. With the 32 already in the file the first two bring it to 65 and
    // 98; the third would reach 131 and so starts a new file.
    next.Write(line + "10");
    next.Write(line + "11");
    next.Write(line + "12");
    EXPECT_EQ(ReadFile(dir / "pathguard.log"), line + "12\n");
}

TEST_F(LogTest, MemoryKeepsTheLatestLinesAndTellsWhatWasDropped) {
    engine::Log log({}, false);
    const std::size_t total = engine::Log::kMaxKeptLines + 25;
    for (std::size_t i = 0; i < total; ++i) {
        log.Write(std::to_string(i));
    }
    EXPECT_EQ(log.Lines().size(), engine::Log::kMaxKeptLines);
    EXPECT_EQ(log.Lines().back(), std::to_string(total - 1));
    const std::vector<std::string> recent = log.TakeRecent();
    ASSERT_EQ(recent.size(), engine::Log::kMaxKeptLines + 1);
    EXPECT_NE(recent[0].find("25 earlier"), std::string::npos) << recent[0];
    EXPECT_EQ(recent[1], "25");
    log.Write("next");
    // The notice was handed out with the previous batch and is not repeated.
    EXPECT_EQ(log.TakeRecent(), (std::vector<std::string>{"next"}));
}

}  // namespace
