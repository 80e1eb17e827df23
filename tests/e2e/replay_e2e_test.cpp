// Replays through the real binary: games recorded by the bot, by driver commands and in a window play
// back to the same state at every digest; a changed input, other content, a damaged file and a
// recording killed halfway each end the way a player can understand.
#include "support/DriverProcess.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using nlohmann::json;
using testsupport::DriverProcess;
namespace fs = std::filesystem;

namespace {

// Counts the key as plain text, so the file need not parse. The closing quote keeps "digests" from
// matching, and the search resumes one character on so that the same hit isn't found again.
int CountDigests(const std::string& replay) {
    int count = 0;
    for (std::size_t at = replay.find("\"digest\":"); at != std::string::npos;
         at = replay.find("\"digest\":", at + 1)) {
        ++count;
    }
    return count;
}

// The line stays null when the run prints no JSON. Reading a key from a const null throws, so the
// tests that expect a refusal look at status and err only.
struct Played {
    int status = -1;
    json line;
    std::string err;
};

Played Replay(const fs::path& file) {
    Played played;
    std::string out;
    played.status = testsupport::RunBinary({"--replay", file.string(), "--headless"}, &out, &played.err);
    const auto lineStart = out.find('{');
    if (lineStart != std::string::npos) {
        // Anything printed ahead of the first brace is skipped. Without a newline the length
        // overshoots and substr clips it to the end; the last argument turns unparsable text into
        // a discarded value instead of an exception.
        played.line =
            json::parse(out.substr(lineStart, out.find('\n', lineStart) - lineStart), nullptr, false);
    }
    return played;
}

// The tests record a game, end its process and only then hand the file to Replay. The order
// matters: Finish lets the recording be closed with a last digest, which a killed process doesn't
// write.
class ReplayTest : public ::testing::Test {
protected:
    void SetUp() override { dir_ = testsupport::TempDir("replay"); }

    // A driver game on the shipped content, recorded to file.
    std::unique_ptr<DriverProcess> Driver(const fs::path& file) {
        return std::make_unique<DriverProcess>(std::vector<std::string>{
            "--data-dir", (dir_ / "data").string(), "--record", file.string(), "--scene", "MainMenu"});
    }
    static json Ok(DriverProcess& driver, const json& command) {
        const json answer = driver.Send(command);
        EXPECT_EQ(answer["ok"], true) << command.dump() << " -> " << answer.dump();
        return answer;
    }
    // Level1 with a camera drag: the finger moves to screen y 1300 in frame 12 and is held there.
    fs::path RecordDrag() {
        // The frames add up to 133: 10 stepped, one each for Began and Moved, 20 held, one for
        // Ended and 100 more, with none for the load. Digests fall at 60, 120 and 133. Tests below
        // rely on these numbers, so a changed step here changes what they must expect.
        const fs::path file = dir_ / "drag.pgr";
        auto driver = Driver(file);
        Ok(*driver, {{"cmd", "load"}, {"scene", "Level1"}});
        Ok(*driver, {{"cmd", "step"}, {"frames", 10}});
        Ok(*driver, {{"cmd", "touch"}, {"phase", "Began"}, {"screen", {540, 900}}});
        Ok(*driver, {{"cmd", "touch"}, {"phase", "Moved"}, {"screen", {540, 1300}}});
        Ok(*driver, {{"cmd", "step"}, {"frames", 20}});
        Ok(*driver, {{"cmd", "touch"}, {"phase", "Ended"}, {"screen", {540, 1300}}});
        Ok(*driver, {{"cmd", "step"}, {"frames", 100}});
        EXPECT_EQ(driver->Finish(), 0);
        return file;
    }

    fs::path dir_;
};

TEST_F(ReplayTest, BotGameReplaysHeadlessToTheSameResultMatchingEveryDigest) {
    const fs::path file = dir_ / "bot.pgr";
    std::string out;
    ASSERT_EQ(testsupport::RunBinary(
                  {"--autoplay", "Level1", "--record", file.string(), "--data-dir", (dir_ / "data").string()},
                  &out),
              0);
    const json played = json::parse(out.substr(0, out.find('\n')));
    ASSERT_EQ(played["result"], "win");

    const Played replay = Replay(file);
    EXPECT_EQ(replay.status, 0) << replay.err;
    EXPECT_EQ(replay.line["match"], true);
    EXPECT_EQ(replay.line["level"], "Level1");
    EXPECT_EQ(replay.line["result"], "win");
    EXPECT_EQ(replay.line["health"], played["health"]);
    EXPECT_EQ(replay.line["coins"], played["coins"]);
    // One digest a second of frames, plus the one that ends the file; each of them was checked.
    const int digests = CountDigests(testsupport::ReadBytes(file));
    // By this sum a game of 133 frames has 133 / 60 = 2 digests for its whole seconds and one at
    // the end, 3 in all.
    EXPECT_EQ(digests, replay.line["frames"].get<int>() / 60 + 1);
    EXPECT_EQ(replay.line["digests"], digests);
}

TEST_F(ReplayTest, TapDrivenGameReplaysToTheSameState) {
    const fs::path file = dir_ / "taps.pgr";
    auto driver = Driver(file);
    Ok(*driver, {{"cmd", "press"}, {"text", "LEVEL SELECT"}});
    Ok(*driver, {{"cmd", "load"}, {"scene", "Level1"}});
    Ok(*driver, {{"cmd", "step"}, {"frames", 30}});
    // Build, select and sell; then a drone launcher on the same spot, aimed at the first enemy that comes.
    Ok(*driver, {{"cmd", "tap"}, {"world", {5, 23}}});
    Ok(*driver, {{"cmd", "press"}, {"call", "UIManager.InstantiateFireDefender"}});
    Ok(*driver, {{"cmd", "tap"}, {"world", {5, 23}}});
    Ok(*driver, {{"cmd", "press"}, {"call", "UIManager.SellDefender"}});
    Ok(*driver, {{"cmd", "tap"}, {"world", {5, 23}}});
    Ok(*driver, {{"cmd", "press"}, {"call", "UIManager.InstantiateTechnoDefender"}});
    Ok(*driver, {{"cmd", "step"}, {"frames", 300}});
    const json enemies = Ok(*driver, {{"cmd", "inspect"}, {"kind", "Enemy"}})["components"];
    ASSERT_FALSE(enemies.empty());
    const json at = enemies[0]["position"];
    // No frame is stepped between the inspect and this tap, so the enemy is still where it was
    // reported.
    Ok(*driver, {{"cmd", "tap"}, {"world", {at[0], at[1]}}});
    EXPECT_EQ(Ok(*driver,
                 {{"cmd", "inspect"}, {"kind", "UIManager"}})["components"][0]["fields"]["arrow"]["active"],
              true);
    Ok(*driver, {{"cmd", "step"}, {"frames", 60}});
    // The camera dragged, the game paused and resumed, at double speed; the settings panel's sound
    // switch, then a restart.
    Ok(*driver, {{"cmd", "touch"}, {"phase", "Began"}, {"screen", {540, 900}}});
    Ok(*driver, {{"cmd", "touch"}, {"phase", "Moved"}, {"screen", {540, 1300}}});
    Ok(*driver, {{"cmd", "touch"}, {"phase", "Ended"}, {"screen", {540, 1300}}});
    // The same call pauses and resumes, so the 20 frames between the two presses are recorded with
    // the game stopped.
    Ok(*driver, {{"cmd", "press"}, {"call", "UIEnvironment.StopGame"}});
    Ok(*driver, {{"cmd", "step"}, {"frames", 20}});
    Ok(*driver, {{"cmd", "press"}, {"call", "UIEnvironment.StopGame"}});
    EXPECT_EQ(Ok(*driver, {{"cmd", "press"}, {"call", "UIEnvironment.SelectX1andX2Mode"}})["speed"], 2);
    Ok(*driver, {{"cmd", "step"}, {"frames", 90}});
    Ok(*driver, {{"cmd", "press"}, {"call", "UIEnvironment.ShowSettingsMenu"}});
    Ok(*driver, {{"cmd", "press"}, {"call", "UIEnvironment.SetSoundState"}});
    Ok(*driver, {{"cmd", "press"}, {"text", "RESTART"}});
    Ok(*driver, {{"cmd", "press"}, {"text", "YES"}});
    Ok(*driver, {{"cmd", "step"}, {"frames", 90}});
    // Nothing may play between this digest and Finish, because the file's closing digest and frame
    // count are compared with it below.
    const json last = Ok(*driver, {{"cmd", "digest"}});
    EXPECT_EQ(driver->Finish(), 0);

    const Played replay = Replay(file);
    EXPECT_EQ(replay.status, 0) << replay.err;
    EXPECT_EQ(replay.line["match"], true);
    EXPECT_EQ(replay.line["level"], "Level1");
    EXPECT_EQ(replay.line["frames"], last["frame"]);
    // The file ends on the state the driver's last digest saw.
    EXPECT_NE(testsupport::ReadBytes(file).find("\"digest\":\"" + last["digest"].get<std::string>() + "\""),
              std::string::npos);
}

TEST_F(ReplayTest, OneChangedByteOfInputStopsAtTheNextDigestNamingTheCamera) {
    const fs::path file = RecordDrag();
    std::string bytes = testsupport::ReadBytes(file);
    const std::string held = R"("M",540.0,1300.0])";
    const auto at = bytes.find(held);
    ASSERT_NE(at, std::string::npos) << bytes.substr(0, 800);
    // 1300 starts at offset 10 of the searched text, so adding 1 lands on its digit 3. Swapping
    // one digit for another keeps the JSON valid, and the recording differs in nothing but the
    // finger's position.
    bytes[at + held.find("1300") + 1] = '2';  // the finger moved to 1200 instead
    testsupport::WriteBytes(file, bytes);

    const Played replay = Replay(file);
    // Status 3 stands for a game that departs from its recording; a refused file gives 2 and one
    // that plays through without a difference gives 0.
    EXPECT_EQ(replay.status, 3);
    EXPECT_EQ(replay.line["match"], false);
    // The input differs from frame 12 on, but the state is compared only at digests, and the first
    // of those is at frame 60.
    EXPECT_EQ(replay.line["frames"], 60);
    EXPECT_NE(replay.err.find("the replay departs from the recording at frame 60: object Main Camera (id "),
              std::string::npos)
        << replay.err;
    EXPECT_NE(replay.err.find("CameraMovement."), std::string::npos) << replay.err;
}

// The name becomes part of the gtest name, so it may hold only letters, digits and underscores.
// The edit gets the intact recording and returns the damaged one; says must occur somewhere in
// stderr.
struct Damage {
    const char* name;
    std::function<std::string(const std::string&)> edit;
    int status;
    const char* says;
};

class ReplayDamageTest : public ReplayTest, public ::testing::WithParamInterface<Damage> {};

// Text without the pattern comes back unchanged. That file would replay with status 0, so a case
// that expects 2 fails instead of passing untested.
std::string ReplaceFirst(std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// Lines count from 1: for 3 the loop runs twice and leaves start just past the second newline. The
// text must have that many complete lines, since a failed find plus one wraps to 0.
std::string LineRemoved(const std::string& text, int number) {
    std::size_t start = 0;
    for (int i = 1; i < number; ++i) {
        start = text.find('\n', start) + 1;
    }
    return text.substr(0, start) + text.substr(text.find('\n', start) + 1);
}

TEST_P(ReplayDamageTest, IsRefusedOrPlaysAsFarAsItGoesWithAClearWord) {
    const fs::path file = RecordDrag();
    const std::string bytes = testsupport::ReadBytes(file);
    testsupport::WriteBytes(file, GetParam().edit(bytes));
    const Played replay = Replay(file);
    EXPECT_EQ(replay.status, GetParam().status) << replay.err;
    EXPECT_NE(replay.err.find(GetParam().says), std::string::npos) << replay.err;
    // Sanitizer builds print their reports to stderr, so a memory error met on a damaged file
    // fails the case even when the expected message is there.
    EXPECT_EQ(replay.err.find("Sanitizer"), std::string::npos) << replay.err;
}

INSTANTIATE_TEST_SUITE_P(
    Files, ReplayDamageTest,
    ::testing::Values(
        Damage{"OtherContent",
               [](const std::string& b) { return ReplaceFirst(b, "\"content\":\"", "\"content\":\"0"); }, 2,
               "the replay was recorded with other content"},
        Damage{"OtherVersion",
               [](const std::string& b) { return ReplaceFirst(b, "\"version\":\"", "\"version\":\"9"); }, 2,
               "the replay was recorded by Pathguard 9"},
        Damage{"OtherFormat",
               [](const std::string& b) { return ReplaceFirst(b, "\"format\":1", "\"format\":7"); }, 2,
               "line 1: the replay's format is 7"},
        Damage{"NotAReplay", [](const std::string&) { return std::string("{\"cmd\":\"scene\"}\n"); }, 2,
               "this is not a Pathguard replay"},
        Damage{"Empty", [](const std::string&) { return std::string(); }, 2, "holds no complete line"},
        Damage{"GarbledLine", [](const std::string& b) { return ReplaceFirst(b, "[10,", "[10;"); }, 2,
               "line 3: not JSON (the file is damaged)"},
        Damage{"NegativeCount", [](const std::string& b) { return ReplaceFirst(b, "[10,", "[-10,"); }, 2,
               "line 3: the frame count must be a whole number"},
        Damage{"DigestOutOfStep", [](const std::string& b) { return LineRemoved(b, 3); }, 2,
               "the digest of frame 60 stands after frame 50"},
        Damage{"CutInsideALine", [](const std::string& b) { return b.substr(0, b.rfind("\"digest\"")); }, 0,
               "the recording was cut short; it plays up to frame 133"}),
    [](const ::testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

TEST_F(ReplayTest, RecordingKilledHalfwayPlaysUpToItsLastCompleteSecond) {
    const fs::path file = dir_ / "killed.pgr";
    auto driver = Driver(file);
    Ok(*driver, {{"cmd", "load"}, {"scene", "Level1"}});
    Ok(*driver, {{"cmd", "step"}, {"frames", 150}});
    driver->Kill();
    // Makes sure the file really lacks its ending; otherwise the replay below would test a
    // finished recording.
    EXPECT_EQ(testsupport::ReadBytes(file).find("\"end\""), std::string::npos);

    const Played replay = Replay(file);
    EXPECT_EQ(replay.status, 0) << replay.err;
    EXPECT_EQ(replay.line["match"], true);
    // The 150 frames hold two whole seconds, so the last digest is at 120 and the 30 frames after
    // it are not played.
    EXPECT_EQ(replay.line["frames"], 120);
    EXPECT_EQ(replay.line["digests"], 2);
    EXPECT_NE(replay.err.find("cut short"), std::string::npos) << replay.err;
}

// The window keeps this run's game and the one before in the data folder, and either plays back; the
// same file plays in a window to the same end.
TEST_F(ReplayTest, WindowKeepsTheLastTwoRunsAndPlaysThemBack) {
    const fs::path data = dir_ / "window";
    // xvfb-run supplies a virtual display, with -a choosing a free server number. The sanitizer
    // options switch off the leak check and make other memory errors abort, which shows in the
    // exit status.
    const std::vector<std::string> display = {"env",      "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1",
                                              "xvfb-run", "-a",
                                              "-s",       "-screen 0 1024x1280x24"};
    // The two lengths tell the files apart: both runs share one data folder, and the second moves
    // the 70-frame game from current to last.
    for (int frames : {70, 130}) {
        DriverProcess driver({"--data-dir", data.string(), "--window", "270x480"}, false, display);
        Ok(driver, {{"cmd", "load"}, {"scene", "Level1"}});
        Ok(driver, {{"cmd", "step"}, {"frames", frames}});
        Ok(driver, {{"cmd", "quit"}});
        EXPECT_EQ(driver.Finish(), 0);
    }
    const fs::path current = data / "replays" / "current.pgr";
    const fs::path last = data / "replays" / "last.pgr";
    EXPECT_EQ(Replay(last).line["frames"], 70);
    const Played replay = Replay(current);
    EXPECT_EQ(replay.line["frames"], 130);
    EXPECT_EQ(replay.line["match"], true) << replay.err;

    const fs::path shot = dir_ / "end.png";
    const fs::path out = dir_ / "window.out";
    std::string command;
    for (const std::string& part : display) {
        // The quotes keep "-screen 0 1024x1280x24" a single argument to -s. No part or path may
        // itself contain a single quote.
        command += "'" + part + "' ";
    }
    // std::system returns only a status, so the result line goes to a file that is read back
    // below.
    command += "'" + testsupport::BinaryPath().string() + "' --replay '" + current.string() +
               "' --window 270x480 --screenshot '" + shot.string() + "' >'" + out.string() + "' 2>/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::string line = testsupport::ReadBytes(out);
    const json windowed = json::parse(line.substr(0, line.find('\n')));
    EXPECT_EQ(windowed["match"], true);
    EXPECT_EQ(windowed["frames"], 130);
    // file_size throws if no picture was written, and the lower bound rules out an empty one.
    EXPECT_GT(fs::file_size(shot), 1000U);
}

}  // namespace
