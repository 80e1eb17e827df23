// The placement cursor played through the real binary, with taps, presses and a drag only: open ground
// opens the build menu, a buy button builds, a tap on the defender shows its sell price, the sell
// button refunds half, the forbidden pond shows its sign and a drag scrolls the tall level.
#include "support/DriverProcess.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>

using nlohmann::json;
using testsupport::DriverProcess;

namespace {

// With .json added this names the level file LevelContent links in, and SetUp checks that the
// binary reports the same name.
constexpr const char* kScene = "PlacementTestLevel";

// The test level runs on the game's own templates and art: a content folder made of content/ and the
// level from the fixtures.
std::filesystem::path LevelContent() {
    const std::filesystem::path dir = testsupport::TempDir("placement-content");
    // These calls throw if an entry already exists, and the folder is built anew for each test, so
    // TempDir has to return one without these links.
    for (const char* folder : {"art", "sounds", "templates"}) {
        std::filesystem::create_directory_symlink(testsupport::ContentDir() / folder, dir / folder);
    }
    // A real folder, not a link like the three above: through a link, the level's own symlink
    // would be created inside the shipped content.
    std::filesystem::create_directories(dir / "scenes");
    const std::string file = std::string(kScene) + ".json";
    std::filesystem::create_symlink(testsupport::FixturesDir() / "scenes" / file, dir / "scenes" / file);
    return dir;
}

class PlacementDriver : public ::testing::Test {
protected:
    void SetUp() override {
        driver_ = std::make_unique<DriverProcess>(
            std::vector<std::string>{"--content", LevelContent().string(), "--data-dir",
                                     testsupport::TempDir("placement-data").string(), "--scene", kScene});
        ASSERT_EQ(Send({{"cmd", "scene"}})["name"], kScene);
        Send({{"cmd", "step"}, {"frames", 2}});
    }

    // ASSERT can't be used in a function that returns a value, so a refused command marks the test
    // as failed and play goes on. The answer is not const, so a missing ok reads as null and fails
    // the comparison.
    json Send(const json& command) {
        json answer = driver_->Send(command);
        EXPECT_EQ(answer["ok"], true) << command.dump() << " -> " << answer.dump();
        return answer;
    }
    void TapWorld(float x, float y) { Send({{"cmd", "tap"}, {"world", {x, y}}}); }
    void Press(const std::string& call) { Send({{"cmd", "press"}, {"call", call}}); }
    json Components(const std::string& kind) {
        return Send({{"cmd", "inspect"}, {"kind", kind}})["components"];
    }
    // A snapshot, to be taken again after an action. Without a UIManager it is null, and a key
    // looked up in that gives null, which equals neither true nor false, so both kinds of check
    // fail.
    json Placement() {
        const json found = Components("UIManager");
        return found.empty() ? json() : found[0]["fields"];
    }
    // Reads the amount off the displayed text, so the sums below test the display along with the
    // purchase. std::stoi throws if the text doesn't begin with a number.
    int Coins() {
        return std::stoi(Components("UIEnvironment")[0]["fields"]["coinText"]["text"].get<std::string>());
    }
    // The fallback can't equal a price, so an absent label fails the comparison.
    std::string TextOf(const std::string& object) {
        const json answer = Send({{"cmd", "texts"}});
        for (const json& entry : answer["texts"]) {
            if (entry["object"] == object) {
                return entry["text"];
            }
        }
        return "(not shown)";
    }

    std::unique_ptr<DriverProcess> driver_;
};

TEST_F(PlacementDriver, BuildOnOpenGroundThenSellForHalfThePrice) {
    const int startCoins = Coins();

    TapWorld(5.7F, 3.2F);
    json placement = Placement();
    EXPECT_EQ(placement["mainBackGround"]["active"], true);
    EXPECT_EQ(placement["selectedPlace"]["active"], true);
    // The fractions are dropped, not rounded: 5.7, 3.2 becomes 5, 3, where rounding would give 6,
    // 3. The later tap at 5.4, 3.4 falls in the same square and so finds the defender built here.
    EXPECT_EQ(placement["clickedCanvasPos"], json::array({5.0, 3.0}));

    Press("UIManager.InstantiateFireDefender");
    const json defenders = Components("Defender");
    ASSERT_EQ(defenders.size(), 1U);
    EXPECT_EQ(defenders[0]["object"], "FireDefender");
    EXPECT_EQ(defenders[0]["position"], json::array({5.0, 3.0, 0.0}));
    const int price = defenders[0]["fields"]["defenderCost"];
    EXPECT_EQ(Coins(), startCoins - price);
    EXPECT_EQ(Placement()["mainBackGround"]["active"], false);

    TapWorld(5.4F, 3.4F);
    placement = Placement();
    EXPECT_EQ(placement["circleRangeOfDefender"]["active"], true);
    EXPECT_EQ(TextOf("PlacementCursor/CircleRange/SellButton/SellPrice"), std::to_string(price / 2));

    Press("UIManager.SellDefender");
    // Integer division makes an odd price lose a coin more: at 75 the refund is 37, which leaves
    // the player 38 short of the start.
    EXPECT_EQ(Coins(), startCoins - price + price / 2);
    EXPECT_TRUE(Components("Defender").empty());
    placement = Placement();
    EXPECT_EQ(placement["circleRangeOfDefender"]["active"], false);
    EXPECT_EQ(placement["mainBackGround"]["active"], false);

    // The spot is free again.
    TapWorld(5.7F, 3.2F);
    EXPECT_EQ(Placement()["mainBackGround"]["active"], true);
    EXPECT_EQ(driver_->Finish(), 0);
}

TEST_F(PlacementDriver, BuyingStopsWhenTheCoinsRunShort) {
    const int startCoins = Coins();
    int spent = 0;
    for (const auto& [x, y] : {std::pair{5.7F, 3.2F}, std::pair{4.5F, 6.5F}, std::pair{6.5F, 6.5F}}) {
        TapWorld(x, y);
        ASSERT_EQ(Placement()["mainBackGround"]["active"], true);
        Press("UIManager.InstantiateTechnoDefender");
        const json defenders = Components("Defender");
        if (!defenders.empty()) {
            // Worked out from the defenders that stand, not added up per press, so a refused
            // purchase leaves the sum as it was.
            spent = static_cast<int>(defenders.size()) * defenders[0]["fields"]["defenderCost"].get<int>();
        }
        // The release on the buy button closes the menu, bought or not.
        EXPECT_EQ(Placement()["mainBackGround"]["active"], false);
    }
    const json defenders = Components("Defender");
    ASSERT_FALSE(defenders.empty());
    const int price = defenders[0]["fields"]["defenderCost"];
    // If three were affordable, no purchase would be refused and the test would prove nothing.
    // With 250 coins and a price of 100, two get built and 50 coins remain.
    ASSERT_LT(startCoins, 3 * price) << "the level must not afford three drone launchers";
    EXPECT_EQ(defenders.size(), static_cast<std::size_t>(startCoins / price));
    EXPECT_EQ(Coins(), startCoins - spent);
    EXPECT_GE(Coins(), 0);
}

TEST_F(PlacementDriver, ThePondShowsTheForbiddenSignAndTheRoadOpensNothing) {
    TapWorld(5.5F, 12.5F);
    Send({{"cmd", "step"}, {"frames", 1}});
    const json sign = Send({{"cmd", "find"}, {"name", "ForbiddenSign"}})["objects"][0];
    EXPECT_EQ(sign["active"], true);
    EXPECT_NEAR(sign["position"][0].get<float>(), 5.5F, 1e-3);
    EXPECT_NEAR(sign["position"][1].get<float>(), 12.5F, 1e-3);
    EXPECT_EQ(Placement()["mainBackGround"]["active"], false);

    TapWorld(5.5F, 9.5F);  // on the road
    EXPECT_EQ(Placement()["mainBackGround"]["active"], false);
    EXPECT_EQ(Placement()["selectedPlace"]["active"], false);
}

TEST_F(PlacementDriver, DraggingScrollsTheLevelAndHidesTheCursorMeanwhile) {
    const float startY = Components("CameraMovement")[0]["position"][1];
    Send({{"cmd", "touch"}, {"phase", "Began"}, {"screen", {540, 900}}});
    // Only the first of these messages changes the position; the other 19 hold the finger still,
    // 400 above where it began.
    for (int frame = 0; frame < 20; ++frame) {
        Send({{"cmd", "touch"}, {"phase", "Moved"}, {"screen", {540, 1300}}});
    }
    // Has to be read before the Ended touch, after which the cursor is active again.
    EXPECT_EQ(Components("UIManager")[0]["active"], false);
    Send({{"cmd", "touch"}, {"phase", "Ended"}, {"screen", {540, 1300}}});

    const json camera = Components("CameraMovement")[0];
    EXPECT_GT(camera["position"][1].get<float>(), startY);
    EXPECT_LE(camera["position"][1].get<float>(), camera["fields"]["yPosOfCamera"].get<float>());
    EXPECT_EQ(Components("UIManager")[0]["active"], true);
}

}  // namespace
