// The automation driver through the real binary: every command of the public table answers as it
// should on a small sample scene, bad lines are refused and the driver goes on, and it ends cleanly.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "support/DriverProcess.h"
#include "support/TestSupport.h"

using nlohmann::json;
using testsupport::DriverProcess;

namespace {

class DriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        data_ = testsupport::TempDir("driver");
        driver_ = std::make_unique<DriverProcess>(std::vector<std::string>{
            "--content", testsupport::FixturesDir().string(), "--data-dir", data_.string(), "--scene", "Sample"});
    }
    std::filesystem::path data_;
    std::unique_ptr<DriverProcess> driver_;
};

TEST_F(DriverTest, AnswersEveryCommandOfTheTable) {
    json answer = driver_->Send({{"cmd", "scene"}});
    EXPECT_EQ(answer["ok"], true);
    EXPECT_EQ(answer["name"], "Sample");
    EXPECT_EQ(answer["buildIndex"], -1);
    EXPECT_EQ(answer["speed"], 1);

    answer = driver_->Send({{"cmd", "step"}, {"frames", 3}, {"dt", 0.02}});
    EXPECT_EQ(answer["name"], "Sample");

    answer = driver_->Send({{"cmd", "texts"}});
    ASSERT_EQ(answer["ok"], true);
    std::vector<std::string> shown;
    for (const auto& entry : answer["texts"]) {
        shown.push_back(entry["text"]);
        EXPECT_TRUE(entry.contains("id"));
        EXPECT_TRUE(entry.contains("object"));
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"SAMPLE", "GO"}));  // the hidden button's label is not shown

    answer = driver_->Send({{"cmd", "audio"}});
    ASSERT_EQ(answer["sources"].size(), 1U);
    EXPECT_EQ(answer["sources"][0]["playing"], false);
    // Only the visible button matches its text; pressing it plays the sound.
    answer = driver_->Send({{"cmd", "press"}, {"text", "GO"}});
    EXPECT_EQ(answer["ok"], true) << answer.dump();
    answer = driver_->Send({{"cmd", "audio"}});
    EXPECT_EQ(answer["sources"][0]["playing"], true);
    EXPECT_EQ(answer["sources"][0]["clip"], "beep.wav");
    EXPECT_EQ(driver_->Send({{"cmd", "press"}, {"call", "AudioSource.Play"}})["ok"], true);
    EXPECT_EQ(driver_->Send({{"cmd", "press"}, {"object", "Canvas/Hidden"}})["ok"], false);
    EXPECT_EQ(driver_->Send({{"cmd", "press"}, {"text", "NOPE"}})["ok"], false);

    answer = driver_->Send({{"cmd", "find"}, {"tag", "Paths"}});
    ASSERT_EQ(answer["objects"].size(), 1U);
    EXPECT_EQ(answer["objects"][0]["object"], "Ground");
    EXPECT_EQ(answer["objects"][0]["children"], 2);
    answer = driver_->Send({{"cmd", "find"}, {"name", "Label"}});
    EXPECT_EQ(answer["objects"].size(), 2U);  // active or not
    EXPECT_NE(answer["objects"][0]["id"], answer["objects"][1]["id"]);

    answer = driver_->Send({{"cmd", "inspect"}, {"kind", "Button"}});
    ASSERT_EQ(answer["components"].size(), 2U);
    const json& go = answer["components"][0];
    EXPECT_EQ(go["object"], "Canvas/Go");
    EXPECT_EQ(go["active"], true);
    EXPECT_EQ(go["fields"]["interactable"], true);
    EXPECT_EQ(go["fields"]["onClick"][0]["call"], "AudioSource.Play");
    EXPECT_EQ(go["fields"]["onClick"][0]["target"]["object"], "Speaker");
    EXPECT_EQ(answer["components"][1]["active"], false);

    answer = driver_->Send({{"cmd", "tap"}, {"world", {0, 0}}});
    EXPECT_EQ(answer["ok"], true);
    answer = driver_->Send({{"cmd", "touch"}, {"phase", "Began"}, {"screen", {540, 960}}});
    EXPECT_EQ(answer["ok"], true);
    EXPECT_EQ(driver_->Send({{"cmd", "touch"}, {"phase", "Ended"}, {"screen", {540, 960}}})["ok"], true);

    answer = driver_->Send({{"cmd", "prefs"}});
    EXPECT_TRUE(answer["ints"].is_object());
    EXPECT_TRUE(answer["strings"].is_object());
    answer = driver_->Send({{"cmd", "log"}});
    EXPECT_TRUE(answer["lines"].is_array());

    answer = driver_->Send({{"cmd", "ads"}, {"bannerReady", true}});
    EXPECT_EQ(answer["bannerShown"], false);
    EXPECT_TRUE(answer["bannerAlignment"].is_null());
    EXPECT_EQ(answer["interstitialShown"], false);
    answer = driver_->Send({{"cmd", "store"}, {"ready", true}, {"confirm", true}});
    EXPECT_EQ(answer["ok"], true);
    EXPECT_TRUE(answer["requested"].is_array());

    const std::filesystem::path shot = data_ / "shot.png";
    answer = driver_->Send({{"cmd", "screenshot"}, {"path", shot.string()}});
    EXPECT_EQ(answer["ok"], true) << answer.dump();
    EXPECT_GT(std::filesystem::file_size(shot), 1000U);

    answer = driver_->Send({{"cmd", "load"}, {"scene", "Sample"}});
    EXPECT_EQ(answer["name"], "Sample");
    EXPECT_EQ(driver_->Send({{"cmd", "load"}, {"scene", "Nowhere"}})["ok"], false);
    EXPECT_EQ(driver_->Send({{"cmd", "quit"}})["ok"], true);
    EXPECT_EQ(driver_->Finish(), 0);
}

TEST_F(DriverTest, RefusesMalformedAndUnknownCommandsAndGoesOn) {
    const char* bad[] = {"", "not json", "[1,2]", R"({"no":"cmd"})", R"({"cmd":"fly"})", R"({"cmd":5})",
                         R"({"cmd":"step","frames":-1})", R"({"cmd":"step","dt":"fast"})",
                         R"({"cmd":"touch","phase":"Hover","screen":[1,2]})", R"({"cmd":"tap","screen":[1]})",
                         R"({"cmd":"inspect","kind":"Nothing"})", R"({"cmd":"load","index":99})",
                         R"({"cmd":"screenshot"})", "{\"cmd\":\"scene\"", "\xff\xfe"};
    for (const char* line : bad) {
        const json answer = json::parse(driver_->SendLine(line));
        EXPECT_EQ(answer["ok"], false) << line;
        EXPECT_TRUE(answer["error"].is_string()) << line;
    }
    EXPECT_EQ(driver_->Send({{"cmd", "scene"}})["ok"], true);
    EXPECT_EQ(driver_->Finish(), 0);  // end of input ends the program normally
}

TEST(CommandLineTest, HelpVersionAndBadOptions) {
    std::string out;
    std::string err;
    EXPECT_EQ(testsupport::RunBinary({"--help"}, &out, &err), 0);
    EXPECT_NE(out.find("--autoplay"), std::string::npos);
    EXPECT_EQ(testsupport::RunBinary({"--version"}, &out, &err), 0);
    EXPECT_EQ(out.rfind("pathguard ", 0), 0U);
    for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{
             {"--no-such-option"}, {"--seed", "many"}, {"--window", "big"}, {"--window", "10x10"}, {"--bot", "genius"},
             {"--content", "/no/such/folder"}}) {
        err.clear();
        EXPECT_EQ(testsupport::RunBinary(bad, &out, &err), 2) << bad[0];
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }
}

}  // namespace
