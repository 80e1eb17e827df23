// The plain text log: recent lines for the driver, the file in the data folder, and no file at all.
#include "platform/log/Log.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class LogTest : public ::testing::Test {
protected:
    void TearDown() override {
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
    engine::Log second(data, false);
    second.Write("second run");
    EXPECT_EQ(ReadFile(data / "pathguard.log"), "first run\nsecond run\n");
}

TEST_F(LogTest, AFolderThatCannotBeCreatedOnlySkipsTheFile) {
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

}  // namespace
