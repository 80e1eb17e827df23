// A player's finger on the shipped levels, through the real binary with taps and presses only: on every
// level the build menu and every accepted spot stay in the visible play area below the top bar and off
// the water, trees and rocks, a tap on a neighbour never sells the selected defender, nothing shown in
// screen space lets a tap through to the ground, and a defender beside a forbidden area is selected
// wherever it is touched.
#include "support/DriverProcess.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

using nlohmann::json;
using testsupport::DriverProcess;

namespace {

constexpr float kScreenHeight = 1920;

struct Box {
    float xMin;
    float yMin;
    float xMax;
    float yMax;
};

json ReadTemplate(const std::string& name) {
    std::ifstream in(testsupport::ContentDir() / "templates" / (name + ".json"));
    return json::parse(in);
}

json ChildNamed(const json& object, const std::string& name) {
    for (const json& child : object["children"]) {
        if (child["name"] == name) {
            return child;
        }
    }
    ADD_FAILURE() << "no child " << name;
    return json::object();
}

json ComponentOf(const json& object, const std::string& type) {
    for (const json& component : object["components"]) {
        if (component["type"] == type) {
            return component;
        }
    }
    return json();
}

// The top bar's lower edge in reference pixels from the top, as the head-up display lays it out.
float TopBarLowerEdge() {
    const json hud = ReadTemplate("HUD");
    const float scale = ComponentOf(hud, "Canvas").value("scaleFactor", 1.0F);
    const json bar = ChildNamed(hud, "TopBar");
    const float centre = bar["position"][1].get<float>();
    const float height = ComponentOf(bar, "RectTransform")["size"][1].get<float>();
    return kScreenHeight - (centre - height / 2) * scale;
}

// The build menu's buttons around the menu's own origin, in world units.
std::vector<Box> MenuButtons() {
    std::vector<Box> buttons;
    const json menu = ChildNamed(ReadTemplate("PlacementCursor"), "BuildMenu");
    for (const json& child : menu["children"]) {
        if (ComponentOf(child, "Button").is_null()) {
            continue;
        }
        const json size = ComponentOf(child, "RectTransform")["size"];
        const float x = child["position"][0].get<float>();
        const float y = child["position"][1].get<float>();
        const float w = size[0].get<float>() / 2;
        const float h = size[1].get<float>() / 2;
        buttons.push_back({x - w, y - h, x + w, y + h});
    }
    return buttons;
}

bool Inside(const Box& inner, const Box& outer) {
    constexpr float kSlack = 1e-3F;
    return inner.xMin >= outer.xMin - kSlack && inner.xMax <= outer.xMax + kSlack &&
           inner.yMin >= outer.yMin - kSlack && inner.yMax <= outer.yMax + kSlack;
}

bool Overlap(const Box& a, const Box& b) {
    return a.xMax > b.xMin && a.xMin < b.xMax && a.yMax > b.yMin && a.yMin < b.yMax;
}

class FingerDriver : public ::testing::Test {
protected:
    json Send(const json& command) {
        json answer = driver_.Send(command);
        EXPECT_EQ(answer["ok"], true) << command.dump() << " -> " << answer.dump();
        return answer;
    }
    void Load(const std::string& scene) {
        Send({{"cmd", "load"}, {"scene", scene}});
        Send({{"cmd", "step"}, {"frames", 3}});
        if (scene == "HelpLevel") {
            // Through the nine pages, after which taps build.
            for (int page = 0; page < 9; ++page) {
                Send({{"cmd", "press"}, {"call", "HelpLevel.NextButton"}});
            }
            Send({{"cmd", "step"}, {"frames", 2}});
        }
    }
    void TapWorld(float x, float y) { Send({{"cmd", "tap"}, {"world", {x, y}}}); }
    void TapScreen(float x, float y) { Send({{"cmd", "tap"}, {"screen", {x, y}}}); }
    json First(const std::string& kind) {
        const json answer = Send({{"cmd", "inspect"}, {"kind", kind}});
        return answer["components"].empty() ? json() : answer["components"][0];
    }
    json Placement() { return First("UIManager")["fields"]; }
    bool MenuOpen() { return Placement()["mainBackGround"]["active"] == true; }
    int Coins() { return std::stoi(First("UIEnvironment")["fields"]["coinText"]["text"].get<std::string>()); }
    int Defenders() {
        const json answer = Send({{"cmd", "inspect"}, {"kind", "Defender"}});
        return static_cast<int>(answer["components"].size());
    }
    void ExpectNothingReachedTheWorld(const std::string& what) {
        const json placement = Placement();
        EXPECT_EQ(placement["mainBackGround"]["active"], false) << what;
        EXPECT_EQ(placement["circleRangeOfDefender"]["active"], false) << what;
        EXPECT_EQ(placement["squareRangeOfDefender"]["active"], false) << what;
    }
    // Taps open ground and presses a buy button; the spot the menu opened at.
    json Build(float x, float y, const std::string& call = "UIManager.InstantiateFireDefender") {
        TapWorld(x, y);
        const json spot = Placement()["clickedCanvasPos"];
        EXPECT_TRUE(MenuOpen()) << "no menu at " << x << ", " << y;
        Send({{"cmd", "press"}, {"call", call}});
        return spot;
    }

    // The visible play area in world units: the level's strip, from the view's bottom to the bar.
    Box PlayArea() {
        const json camera = First("Camera");
        const float y = camera["position"][1].get<float>();
        const float half = camera["fields"]["orthographicSize"].get<float>();
        const float width = Placement()["cameraWidhtForWorldSpace"].get<float>();
        const float unitsPerPixel = 2 * half / kScreenHeight;
        return {0, y - half, width, y + half - TopBarLowerEdge() * unitsPerPixel};
    }
    std::vector<Box> ForbiddenAreas() {
        const json placement = Placement();
        std::vector<Box> areas;
        const json colliders = Send({{"cmd", "inspect"}, {"kind", "BoxCollider2D"}})["components"];
        for (const char* field : {"collider1", "collider2"}) {
            if (placement[field].is_null()) {
                continue;
            }
            for (const json& collider : colliders) {
                if (collider["object"] != placement[field]["object"]) {
                    continue;
                }
                const float x = collider["position"][0].get<float>();
                const float y = collider["position"][1].get<float>();
                const float w = collider["fields"]["size"][0].get<float>() / 2;
                const float h = collider["fields"]["size"][1].get<float>() / 2;
                areas.push_back({x - w, y - h, x + w, y + h});
            }
        }
        return areas;
    }

    // Trees and rocks of the level's art, as circles of the part of their pictures that they fill.
    struct Circle {
        float x;
        float y;
        float radius;
    };
    std::vector<Circle> TreesAndRocks() {
        constexpr float kFill = 0.8F;
        std::vector<Circle> circles;
        // The answer is kept whole: a loop over a member of the temporary answer would read freed memory.
        const json answer = Send({{"cmd", "inspect"}, {"kind", "SpriteRenderer"}});
        for (const json& sprite : answer["components"]) {
            const std::string path = sprite["object"];
            const std::string name = path.substr(path.rfind('/') + 1);
            if (name.rfind("Tree", 0) != 0 && name.rfind("Rock", 0) != 0) {
                continue;
            }
            circles.push_back({sprite["position"][0].get<float>(), sprite["position"][1].get<float>(),
                               sprite["fields"]["size"][0].get<float>() / 2 * kFill});
        }
        return circles;
    }

    DriverProcess driver_{{"--data-dir", testsupport::TempDir("finger-data").string()}};
};

TEST_F(FingerDriver, EveryAcceptedSpotAndEveryMenuButtonStaysInTheVisiblePlayAreaOnEveryLevel) {
    std::vector<std::string> scenes{"HelpLevel"};
    for (int level = 1; level <= 15; ++level) {
        scenes.push_back("Level" + std::to_string(level));
    }
    const std::vector<Box> buttons = MenuButtons();
    ASSERT_FALSE(buttons.empty());
    for (const std::string& scene : scenes) {
        SCOPED_TRACE(scene);
        Load(scene);
        const Box area = PlayArea();
        const std::vector<Box> forbidden = ForbiddenAreas();
        const std::vector<Circle> scenery = TreesAndRocks();
        int accepted = 0;
        bool built = false;
        std::vector<float> xs;
        for (float x = 0.1F; x < area.xMax; x += 1.1F) {
            xs.push_back(x);
        }
        xs.push_back(area.xMax - 0.1F);
        for (float y = area.yMin + 0.3F; y < area.yMax + 0.5F; y += 1.3F) {
            for (const float x : xs) {
                TapWorld(x, y);
                const json placement = Placement();
                if (placement["mainBackGround"]["active"] != true) {
                    continue;
                }
                ++accepted;
                const float sx = placement["clickedCanvasPos"][0].get<float>();
                const float sy = placement["clickedCanvasPos"][1].get<float>();
                const Box footprint{sx - 1, sy - 1, sx + 1, sy + 1};
                EXPECT_TRUE(Inside(footprint, area))
                    << "spot " << sx << ", " << sy << " from a tap at " << x << ", " << y;
                for (const Box& pond : forbidden) {
                    EXPECT_FALSE(Overlap(footprint, pond)) << "spot " << sx << ", " << sy;
                }
                for (const Circle& art : scenery) {
                    const float dx = std::max(std::fabs(art.x - sx) - 1, 0.0F);
                    const float dy = std::max(std::fabs(art.y - sy) - 1, 0.0F);
                    // Scenery is placed to hundredths of a unit; an overlap below that is not visible.
                    constexpr float kPlacementGrain = 0.01F;
                    const float clear = art.radius - kPlacementGrain;
                    EXPECT_GE(dx * dx + dy * dy, clear * clear)
                        << "spot " << sx << ", " << sy << " under a tree or rock at " << art.x << ", "
                        << art.y;
                }
                const json menuAt = placement["mainBackGround"]["position"];
                for (const Box& b : buttons) {
                    const float mx = menuAt[0].get<float>();
                    const float my = menuAt[1].get<float>();
                    EXPECT_TRUE(Inside({mx + b.xMin, my + b.yMin, mx + b.xMax, my + b.yMax}, area))
                        << "a menu button at the spot " << sx << ", " << sy;
                }
                if (!built) {
                    // The first accepted spot of each level gets its defender, right there.
                    built = true;
                    Send({{"cmd", "press"}, {"call", "UIManager.InstantiateFireDefender"}});
                    const json defender = First("Defender");
                    ASSERT_FALSE(defender.is_null());
                    EXPECT_EQ(defender["position"][0].get<float>(), sx);
                    EXPECT_EQ(defender["position"][1].get<float>(), sy);
                } else {
                    TapWorld(x, y);  // an accepted tap closes the menu again
                }
            }
        }
        EXPECT_GT(accepted, 10);
    }
}

TEST_F(FingerDriver, TappingTheNeighbourBelowTheSelectedDefenderSellsNothing) {
    Load("Level1");
    EXPECT_EQ(Build(2.5F, 22.5F), json::array({2.0, 22.0}));
    EXPECT_EQ(Build(2.5F, 24.5F), json::array({2.0, 24.0}));
    ASSERT_EQ(Defenders(), 2);
    TapWorld(2.4F, 24.4F);
    ASSERT_EQ(Placement()["selectedDefender"], json::array({2.0, 24.0, 0.0}));
    const int coins = Coins();

    // The upper half of the lower defender, where the sell button used to sit.
    TapWorld(2.2F, 22.5F);

    EXPECT_EQ(Defenders(), 2);
    EXPECT_EQ(Coins(), coins);
    EXPECT_EQ(Placement()["selectedDefender"], json::array({2.0, 22.0, 0.0}));
    EXPECT_EQ(Placement()["circleRangeOfDefender"]["active"], true);
}

TEST_F(FingerDriver, NoTapOnAShownScreenSpaceElementReachesTheWorld) {
    Load("Level1");
    const json hud = ReadTemplate("HUD");
    const float scale = ComponentOf(hud, "Canvas").value("scaleFactor", 1.0F);
    const json bar = ChildNamed(hud, "TopBar");
    const auto onBar = [&](const std::string& child) {
        const json element = ChildNamed(bar, child);
        const float x = bar["position"][0].get<float>() + element["position"][0].get<float>();
        const float y = bar["position"][1].get<float>() + element["position"][1].get<float>();
        return std::pair<float, float>{x * scale, kScreenHeight - y * scale};
    };
    for (const char* element : {"Coins", "Health", "Wave", "HeartIcon"}) {
        const auto [x, y] = onBar(element);
        TapScreen(x, y);
        ExpectNothingReachedTheWorld(element);
    }
    Send({{"cmd", "press"}, {"call", "UIEnvironment.SelectX1andX2Mode"}});
    ExpectNothingReachedTheWorld("the speed switch");
    Send({{"cmd", "press"}, {"call", "UIEnvironment.SelectX1andX2Mode"}});

    Send({{"cmd", "press"}, {"call", "UIEnvironment.ShowSettingsMenu"}});
    Send({{"cmd", "press"}, {"call", "UIEnvironment.ResumeButton"}});
    ExpectNothingReachedTheWorld("the resume button");
    // The swallow the head-up display asked for is used up: the next tap on the ground builds.
    TapWorld(2.5F, 22.5F);
    EXPECT_TRUE(MenuOpen());
    TapWorld(2.5F, 22.5F);

    // Left alone, the level is lost; a tap on the lose screen away from its buttons builds nothing.
    Send({{"cmd", "step"}, {"frames", 1500}, {"dt", 0.1}});
    const json environment = First("UIEnvironment");
    ASSERT_EQ(environment["fields"]["loseScreen"]["active"], true) << environment.dump();
    TapScreen(540, 700);
    ExpectNothingReachedTheWorld("the lose screen");
}

TEST_F(FingerDriver, ADefenderBesideThePondIsSelectedOverItsWholeBody) {
    Load("Level1");
    // The pond spans x 3 to 6 and y 24 to 26; this defender's body touches it along x = 3.
    EXPECT_EQ(Build(2.5F, 25.5F), json::array({2.0, 25.0}));
    for (const float x : {1.05F, 2.0F, 2.95F, 3.0F, 3.15F}) {
        for (const float y : {24.05F, 25.0F, 25.95F}) {
            TapWorld(x, y);
            const json placement = Placement();
            EXPECT_EQ(placement["circleRangeOfDefender"]["active"], true) << x << ", " << y;
            EXPECT_EQ(placement["selectedDefender"], json::array({2.0, 25.0, 0.0})) << x << ", " << y;
            Send({{"cmd", "step"}, {"frames", 1}});
            EXPECT_EQ(First("UIManager")["fields"]["forbiddenAreaSign"]["active"], false) << x << ", " << y;
        }
    }
    // Beside the pond's other side a defender would stand in the water: the spot is refused.
    TapWorld(7.5F, 7.5F);
    TapWorld(6.5F, 24.5F);
    EXPECT_FALSE(MenuOpen());
}

}  // namespace
