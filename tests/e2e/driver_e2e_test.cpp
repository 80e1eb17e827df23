// The automation driver through the real binary: every command of the public table answers as it
// should on a small sample scene, bad lines are refused and the driver goes on, and it ends cleanly.
#include "support/DriverProcess.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

using nlohmann::json;
using testsupport::DriverProcess;

namespace {

// Holds the driver to its protocol of one JSON answer for each line sent: commands go in through
// Send, raw text through SendLine, and an answer is judged by its ok field and the fields beside
// it. Each fixture test gets its own process on the Sample scene with its own data directory.
// Within a test the process keeps its state, so a command sees what the earlier ones did and their
// order matters. Finish has to return 0 even after many refusals. The CommandLineTest cases use
// RunBinary instead and check the exit status and the output of single runs.
class DriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        data_ = testsupport::TempDir("driver");
        driver_ = std::make_unique<DriverProcess>(
            std::vector<std::string>{"--content", testsupport::FixturesDir().string(), "--data-dir",
                                     data_.string(), "--scene", "Sample"});
    }
    // Kept after SetUp because the screenshot tests build their target paths under it.
    std::filesystem::path data_;
    // A pointer, because the process needs the data directory on its command line and so can start
    // only once SetUp has made it.
    std::unique_ptr<DriverProcess> driver_;
};

TEST_F(DriverTest, AnswersEveryCommandOfTheTable) {
    json answer = driver_->Send({{"cmd", "scene"}});
    EXPECT_EQ(answer["ok"], true);
    EXPECT_EQ(answer["name"], "Sample");
    EXPECT_EQ(answer["buildIndex"], -1);
    EXPECT_EQ(answer["speed"], 1);

    // Step answers with the scene's name, like the scene command, so one reply shows both that the
    // frames ran and where the game is.
    answer = driver_->Send({{"cmd", "step"}, {"frames", 3}, {"dt", 0.02}});
    EXPECT_EQ(answer["name"], "Sample");

    answer = driver_->Send({{"cmd", "texts"}});
    // Stops the test on a refusal: indexing a missing key of a mutable json adds a null, and the
    // loop below would then run over nothing.
    ASSERT_EQ(answer["ok"], true);
    std::vector<std::string> shown;
    for (const auto& entry : answer["texts"]) {
        shown.push_back(entry["text"]);
        EXPECT_TRUE(entry.contains("id"));
        EXPECT_TRUE(entry.contains("object"));
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"SAMPLE", "GO"}));  // the hidden button's label is not shown

    answer = driver_->Send({{"cmd", "audio"}});
    // The size is asserted before element 0 is read, since indexing past the end of a mutable json
    // array fills it with nulls instead of failing.
    ASSERT_EQ(answer["sources"].size(), 1U);
    EXPECT_EQ(answer["sources"][0]["playing"], false);
    // Only the visible button matches its text; pressing it plays the sound.
    answer = driver_->Send({{"cmd", "press"}, {"text", "GO"}});
    EXPECT_EQ(answer["ok"], true) << answer.dump();
    answer = driver_->Send({{"cmd", "audio"}});
    // No step lies between the press and this query, so the source has to report playing without a
    // frame passing.
    EXPECT_EQ(answer["sources"][0]["playing"], true);
    EXPECT_EQ(answer["sources"][0]["clip"], "beep.wav");
    // A button can also be named by the call it makes; the inspection below shows that GO's first
    // onClick entry is this one.
    EXPECT_EQ(driver_->Send({{"cmd", "press"}, {"call", "AudioSource.Play"}})["ok"], true);
    // Naming the hidden button by its path does not get round its being inactive.
    EXPECT_EQ(driver_->Send({{"cmd", "press"}, {"object", "Canvas/Hidden"}})["ok"], false);
    EXPECT_EQ(driver_->Send({{"cmd", "press"}, {"text", "NOPE"}})["ok"], false);

    answer = driver_->Send({{"cmd", "find"}, {"tag", "Paths"}});
    ASSERT_EQ(answer["objects"].size(), 1U);
    EXPECT_EQ(answer["objects"][0]["object"], "Ground");
    EXPECT_EQ(answer["objects"][0]["children"], 2);
    answer = driver_->Send({{"cmd", "find"}, {"name", "Label"}});
    EXPECT_EQ(answer["objects"].size(), 2U);  // active or not
    // Two objects share the name Label, so the id is what tells them apart.
    EXPECT_NE(answer["objects"][0]["id"], answer["objects"][1]["id"]);

    answer = driver_->Send({{"cmd", "inspect"}, {"kind", "Button"}});
    ASSERT_EQ(answer["components"].size(), 2U);
    // A reference into answer, valid only until answer is assigned again at the tap below.
    const json& go = answer["components"][0];
    EXPECT_EQ(go["object"], "Canvas/Go");
    EXPECT_EQ(go["active"], true);
    EXPECT_EQ(go["fields"]["interactable"], true);
    EXPECT_EQ(go["fields"]["onClick"][0]["call"], "AudioSource.Play");
    EXPECT_EQ(go["fields"]["onClick"][0]["target"]["object"], "Speaker");
    EXPECT_EQ(answer["components"][1]["active"], false);

    // The inner {0, 0} stays a list: nlohmann json makes an object only of a list whose items are
    // all pairs that begin with a string.
    answer = driver_->Send({{"cmd", "tap"}, {"world", {0, 0}}});
    EXPECT_EQ(answer["ok"], true);
    // Unlike tap, touch sends a single phase, so the finger is put down and lifted by two commands
    // at the same point.
    answer = driver_->Send({{"cmd", "touch"}, {"phase", "Began"}, {"screen", {540, 960}}});
    EXPECT_EQ(answer["ok"], true);
    EXPECT_EQ(driver_->Send({{"cmd", "touch"}, {"phase", "Ended"}, {"screen", {540, 960}}})["ok"], true);

    answer = driver_->Send({{"cmd", "prefs"}});
    // An empty object passes too; these checks fix the shape of the answer, not what is stored.
    EXPECT_TRUE(answer["ints"].is_object());
    EXPECT_TRUE(answer["strings"].is_object());
    answer = driver_->Send({{"cmd", "log"}});
    EXPECT_TRUE(answer["lines"].is_array());

    answer = driver_->Send({{"cmd", "ads"}, {"bannerReady", true}});
    // Making a banner ready does not show it, and while none is shown its alignment is null and
    // not some default.
    EXPECT_EQ(answer["bannerShown"], false);
    EXPECT_TRUE(answer["bannerAlignment"].is_null());
    EXPECT_EQ(answer["interstitialShown"], false);
    answer = driver_->Send({{"cmd", "store"}, {"ready", true}, {"confirm", true}});
    EXPECT_EQ(answer["ok"], true);
    EXPECT_TRUE(answer["requested"].is_array());

    const std::filesystem::path shot = data_ / "shot.png";
    answer = driver_->Send({{"cmd", "screenshot"}, {"path", shot.string()}});
    EXPECT_EQ(answer["ok"], true) << answer.dump();
    // The size is read straight after the answer, so the picture must be on disk before the driver
    // replies. A missing file makes file_size throw.
    EXPECT_GT(std::filesystem::file_size(shot), 1000U);

    answer = driver_->Send({{"cmd", "load"}, {"scene", "Sample"}});
    EXPECT_EQ(answer["name"], "Sample");
    // The refused load must leave the process running, or the quit after it would get no answer.
    EXPECT_EQ(driver_->Send({{"cmd", "load"}, {"scene", "Nowhere"}})["ok"], false);
    EXPECT_EQ(driver_->Send({{"cmd", "quit"}})["ok"], true);
    EXPECT_EQ(driver_->Finish(), 0);
}

// The digest names the state, so the same commands in a second run reach the same digests, and only a
// frame (or a command that changes the game) moves it.
TEST_F(DriverTest, DigestIsTheSameForTheSameCommandsInAnotherRun) {
    // The press and the tap have no step after them, so each must change the digest by itself.
    const std::vector<json> script = {{{"cmd", "step"}, {"frames", 5}},
                                      {{"cmd", "press"}, {"text", "GO"}},
                                      {{"cmd", "tap"}, {"world", {0, 0}}}};
    // Runs the script on the given driver and returns one digest per command. Taking the driver as
    // a parameter lets both processes go through exactly the same commands and queries.
    const auto digests = [&script](DriverProcess& driver) {
        std::vector<std::string> seen;
        for (const json& command : script) {
            EXPECT_EQ(driver.Send(command)["ok"], true) << command.dump();
            const json first = driver.Send({{"cmd", "digest"}});
            // Compares the whole answer, so the frame and the entry count must hold still as well
            // as the digest.
            EXPECT_EQ(driver.Send({{"cmd", "digest"}}), first);  // asking changes nothing
            EXPECT_GT(first["entries"].get<int>(), 0);
            seen.push_back(first["digest"]);
        }
        return seen;
    };
    const std::vector<std::string> first = digests(*driver_);
    // A set drops duplicates: three commands must leave three digests, and if the tap changed
    // nothing the set would hold two.
    EXPECT_EQ(std::set<std::string>(first.begin(), first.end()).size(), first.size());

    // A directory of its own, so nothing the first run stored can reach the second, which starts
    // while the first is still running.
    const std::filesystem::path otherData = testsupport::TempDir("driver-again");
    DriverProcess again({"--content", testsupport::FixturesDir().string(), "--data-dir", otherData.string(),
                         "--scene", "Sample"});
    EXPECT_EQ(digests(again), first);
    EXPECT_EQ(again.Send({{"cmd", "digest"}})["frame"], driver_->Send({{"cmd", "digest"}})["frame"]);
}

TEST_F(DriverTest, RefusesMalformedAndUnknownCommandsAndGoesOn) {
    // From text that is not JSON, through JSON without a usable cmd, to known commands with bad or
    // missing values. The last two are an object without its closing brace and bytes that are not
    // valid UTF-8. The empty line is owed an answer as well.
    const char* bad[] = {"",
                         "not json",
                         "[1,2]",
                         R"({"no":"cmd"})",
                         R"({"cmd":"fly"})",
                         R"({"cmd":5})",
                         R"({"cmd":"step","frames":-1})",
                         R"({"cmd":"step","dt":"fast"})",
                         R"({"cmd":"touch","phase":"Hover","screen":[1,2]})",
                         R"({"cmd":"tap","screen":[1]})",
                         R"({"cmd":"inspect","kind":"Nothing"})",
                         R"({"cmd":"load","index":99})",
                         R"({"cmd":"screenshot"})",
                         "{\"cmd\":\"scene\"",
                         "\xff\xfe"};
    for (const char* line : bad) {
        // SendLine passes the text as it is, which Send could not do for broken JSON. This form of
        // parse throws if the answer itself is not JSON.
        const json answer = json::parse(driver_->SendLine(line));
        EXPECT_EQ(answer["ok"], false) << line;
        EXPECT_TRUE(answer["error"].is_string()) << line;
    }
    EXPECT_EQ(driver_->Send({{"cmd", "scene"}})["ok"], true);
    EXPECT_EQ(driver_->Finish(), 0);  // end of input ends the program normally
}

TEST_F(DriverTest, AScreenshotThatCannotBeWrittenIsRefusedWithItsReason) {
    struct Case {
        // A std::string and not a char pointer, because one of the paths holds a NUL byte in its
        // middle.
        std::string path;
        const char* reason;
    };
    // On Linux /dev/full is a device that can be opened but not filled; the folder "missing" is
    // never created. The NUL is added as a string of length one, since appending the literal "\0"
    // would add nothing.
    const std::vector<Case> cases{
        {"/dev/full", "not a regular file"},
        {(data_ / "missing" / "shot.png").string(), "No such file"},
        {(data_ / "a").string() + std::string(1, '\0') + "b.png", "NUL"},
        {(data_ / "tab\tshot.png").string(), "control character"},
    };
    for (const Case& item : cases) {
        const json answer = driver_->Send({{"cmd", "screenshot"}, {"path", item.path}});
        EXPECT_EQ(answer["ok"], false) << answer.dump();
        // A missing error reads as an empty text, in which no reason is found, so the check fails
        // with the answer printed instead of throwing.
        EXPECT_NE(answer.value("error", "").find(item.reason), std::string::npos) << answer.dump();
    }
    // The text before the NUL byte is not taken as the name.
    EXPECT_FALSE(std::filesystem::exists(data_ / "a"));
    EXPECT_EQ(driver_->Send({{"cmd", "scene"}})["ok"], true);
    EXPECT_EQ(driver_->Finish(), 0);
}

TEST(CommandLineTest, HelpVersionAndBadOptions) {
    std::string out;
    std::string err;
    EXPECT_EQ(testsupport::RunBinary({"--help"}, &out, &err), 0);
    EXPECT_NE(out.find("--autoplay"), std::string::npos);
    EXPECT_EQ(testsupport::RunBinary({"--version"}, &out, &err), 0);
    // Searching backwards from position 0 can match only at 0, so this asks whether the output
    // starts with the program's name.
    EXPECT_EQ(out.rfind("pathguard ", 0), 0U);
    for (const std::vector<std::string>& bad :
         std::vector<std::vector<std::string>>{{"--no-such-option"},
                                               {"--seed", "many"},
                                               {"--window", "big"},
                                               {"--window", "10x10"},
                                               {"--bot", "genius"},
                                               {"--content", "/no/such/folder"}}) {
        // The newline count below must cover this run's message alone. The output text is not
        // cleared because the loop does not look at it.
        err.clear();
        EXPECT_EQ(testsupport::RunBinary(bad, &out, &err), 2) << bad[0];
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }
}

// Every line gets one answer that parses; refusals say why; the driver is still there afterwards.
void ExpectRefused(DriverProcess& driver, const std::string& line, const std::string& shown) {
    const std::string raw = driver.SendLine(line);
    // With exceptions turned off, a bad answer comes back as a discarded value, which the next
    // check reports together with the line's label.
    const json answer = json::parse(raw, nullptr, false);
    // Leaves only this helper, so the caller goes on with its next line. The answer is cut to 200
    // characters to keep the failure readable.
    ASSERT_FALSE(answer.is_discarded()) << shown << " got " << raw.substr(0, 200);
    EXPECT_EQ(answer["ok"], false) << shown;
    // The type is tested first because get would throw on an error that is not a string.
    EXPECT_TRUE(answer["error"].is_string() && !answer["error"].get<std::string>().empty()) << shown;
    // The bound also keeps a refusal from echoing its input: a 4 MiB line is 4194304 bytes, far
    // past 4096.
    EXPECT_LT(raw.size(), 4096U) << shown << ": the refusal is not one short line";
}

TEST_F(DriverTest, RefusesOversizedDeepAndOutOfRangeInputAndGoesOn) {
    // Used both with and without its closing brackets, so the depth is met in well-formed and in
    // broken JSON.
    const std::string deep(200000, '[');
    // Each line carries a short label, as the line itself can be megabytes long. 1e400 is past the
    // largest double, about 1.8e308, while 1e308 still fits and must be refused as a frame count.
    // 18446744073709551615 is 2^64 - 1, and -9223372036854775808 is the lowest 64-bit integer.
    // Bare NaN and Infinity are not JSON at all; in quotes they are valid texts of the wrong type.
    const std::vector<std::pair<std::string, std::string>> lines = {
        {std::string(4 * 1024 * 1024, 'x'), "a 4 MiB line of garbage"},
        {R"({"cmd":"press","text":")" + std::string(4 * 1024 * 1024, 'G') + R"("})", "a 4 MiB text"},
        {deep + std::string(200000, ']'), "200000 nested lists"},
        {deep, "200000 unclosed lists"},
        {R"({"cmd":"step","frames":1,"x":)" + std::string(100000, '{') + "}", "100000 unclosed objects"},
        {R"({"cmd":"step","frames":1e400})", "a number past the range of a double"},
        {R"({"cmd":"step","frames":1e308})", "frames as a huge float"},
        {R"({"cmd":"step","frames":18446744073709551615})", "frames past every int"},
        {R"({"cmd":"step","frames":-9223372036854775808})", "the most negative frames"},
        {R"({"cmd":"step","dt":1e308})", "a huge frame time"},
        {R"({"cmd":"step","dt":-0.0001})", "a negative frame time"},
        {R"({"cmd":"load","index":18446744073709551615})", "an index past every int"},
        {R"({"cmd":"load","index":-1})", "a negative index"},
        {R"({"cmd":"tap","screen":[)" + std::string(400, '9') + ",1]}", "a 400-digit coordinate"},
        {R"({"cmd":"step","frames":NaN})", "NaN"},
        {R"({"cmd":"step","dt":Infinity})", "Infinity"},
        {R"({"cmd":"tap","screen":[-Infinity,0]})", "-Infinity"},
        {R"({"cmd":"tap","screen":[nan,1]})", "nan"},
        {R"({"cmd":"step","frames":"NaN"})", "NaN as a text"},
        {R"({"cmd":"tap","screen":["Infinity",1]})", "Infinity as a text"},
    };
    for (const auto& [line, shown] : lines) {
        ExpectRefused(*driver_, line, shown);
    }
    // Far outside the screen is still a point: nothing is hit, nothing breaks.
    EXPECT_EQ(driver_->Send(json::parse(R"({"cmd":"tap","screen":[1e308,-1e308]})"))["ok"], true);
    EXPECT_EQ(driver_->Send(json::parse(R"({"cmd":"tap","world":[-1e300,1e300]})"))["ok"], true);
    // Still Sample, so none of the load lines above took effect through a wrapped or clamped
    // index.
    EXPECT_EQ(driver_->Send({{"cmd", "scene"}})["name"], "Sample");
    EXPECT_EQ(driver_->Finish(), 0);
}

TEST_F(DriverTest, RefusesAFieldOfTheWrongTypeInEveryCommand) {
    // Nothing is converted: "3", true and 2.5 are not frame counts, and null does not count as a
    // field left out. Phase names are case-sensitive, a point has exactly two numbers, and load,
    // tap, press, inspect and find each need a field that says what they act on.
    const char* lines[] = {
        R"({"cmd":null})",
        R"({"cmd":["scene"]})",
        R"({"cmd":{"name":"scene"}})",
        R"({"cmd":"load","scene":5})",
        R"({"cmd":"load","scene":null})",
        R"({"cmd":"load","index":"3"})",
        R"({"cmd":"load","index":1.5})",
        R"({"cmd":"load","index":true})",
        R"({"cmd":"load"})",
        R"({"cmd":"step","frames":"3"})",
        R"({"cmd":"step","frames":2.5})",
        R"({"cmd":"step","frames":true})",
        R"({"cmd":"step","frames":[3]})",
        R"({"cmd":"step","dt":null})",
        R"({"cmd":"step","dt":[0.1]})",
        R"({"cmd":"touch","phase":5,"screen":[1,2]})",
        R"({"cmd":"touch","phase":"began","screen":[1,2]})",
        R"({"cmd":"touch","screen":[1,2]})",
        R"({"cmd":"touch","phase":"Began","screen":"1,2"})",
        R"({"cmd":"touch","phase":"Began","screen":[1,2,3]})",
        R"({"cmd":"touch","phase":"Began","screen":{"x":1,"y":2}})",
        R"({"cmd":"touch","phase":"Began"})",
        R"({"cmd":"tap","world":[null,1]})",
        R"({"cmd":"tap","world":["0","0"]})",
        R"({"cmd":"tap"})",
        R"({"cmd":"press","text":5})",
        R"({"cmd":"press","call":[]})",
        R"({"cmd":"press","call":"AudioSource.Play","arg":"first"})",
        R"({"cmd":"press","object":{}})",
        R"({"cmd":"press"})",
        R"({"cmd":"inspect","kind":7})",
        R"({"cmd":"inspect"})",
        R"({"cmd":"find","name":7})",
        R"({"cmd":"find","tag":null})",
        R"({"cmd":"find"})",
        R"({"cmd":"ads","bannerReady":"yes"})",
        R"({"cmd":"ads","interstitialReady":1})",
        R"({"cmd":"store","ready":"true"})",
        R"({"cmd":"store","confirm":0})",
        R"({"cmd":"screenshot","path":7})",
        R"({"cmd":"screenshot","path":""})",
    };
    for (const char* line : lines) {
        ExpectRefused(*driver_, line, line);
    }
    // Nothing above changed the scene or its clock.
    const json scene = driver_->Send({{"cmd", "scene"}});
    EXPECT_EQ(scene["name"], "Sample");
    EXPECT_EQ(scene["speed"], 1);
    EXPECT_EQ(driver_->Finish(), 0);
}

TEST(CommandLineTest, RefusesEveryMalformedValueWithOneLineAndStatus2) {
    const auto data = testsupport::TempDir("bad-options");
    const auto plainFile = data / "plain";
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the binary sees it. It stands where --content expects a folder.
    std::ofstream(plainFile) << "x";
    // 18446744073709551616 is 2^64, one more than the largest seed, which is accepted at the end
    // of this test. A repeated option is refused though both values are good, and an option at the
    // end of the line lacks its value.
    for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{
             {"--seed", "-1"},
             {"--seed", "18446744073709551616"},
             {"--seed", "0x10"},
             {"--seed", ""},
             {"--seed", "5", "--seed", "6"},
             {"--window", "0x0"},
             {"--window", "540x960x3"},
             {"--window", "-540x960"},
             {"--window", "100000x100000"},
             {"--autoplay"},
             {"--data-dir"},
             {"--content", plainFile.string()},
             {"--data-dir", (data / "line\nbreak").string()},
             {"--data-dir", (data / "bell\a").string()},
             {"stray-argument"},
             // A folder of its own: the default one may be in use.
             {"--headless", "--scene", "Nowhere", "--data-dir", data.string()},
             {"--autoplay", "Level99", "--data-dir", data.string()}}) {
        std::string out;
        std::string err;
        // The whole list is the label, since many rows share their first option.
        const std::string shown = ::testing::PrintToString(bad);
        EXPECT_EQ(testsupport::RunBinary(bad, &out, &err), 2) << shown;
        // This matters most for the path with a line break in it, which must not split the message
        // in two.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << shown << ": " << err;
        EXPECT_EQ(err.rfind("pathguard: ", 0), 0U) << shown << ": " << err;
        // Refusals go to the error stream alone, so a reader of the normal output gets nothing to
        // misread.
        EXPECT_TRUE(out.empty()) << shown << ": " << out;
    }
    // The whole range of the seed is accepted.
    EXPECT_EQ(testsupport::RunBinary(
                  {"--headless", "--drive", "--seed", "18446744073709551615", "--data-dir", data.string()}),
              0);
}

}  // namespace
