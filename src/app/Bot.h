// The built-in player. It sees what a player sees (the road, its gates and the castle, the scenery it
// cannot build on, the placed defenders, the enemies walking, the coin and health labels, the buttons and
// their price labels) and acts only through taps, drags and button presses: it scrolls to the free spot
// whose defender would cover most of the road that still needs covering, taps it, checks the price on
// the build menu's button and buys when the coins suffice; with a drone launcher built it taps the
// biggest enemy in view. The idle bot builds nothing.
#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Ref.h"
#include "platform/ui/UiActions.h"

#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Button;
class Engine;
class GameObject;
}  // namespace engine

namespace game {
class Enemy;
}  // namespace game

namespace app {

class Bot {
public:
    enum class Kind { Builder, Idle };

    Bot(engine::Engine& engine, Kind kind);

    // Called once per frame of play; now and then it decides and acts (running frames of its own).
    void Act();
    // Presses the win screen's OK button when it shows; true when it did.
    bool ConfirmWin();
    // The tutorial's help pages: presses the arrow button while it shows.
    void PageThroughHelp();
    // Closes a full-screen advertisement with its close button; true when one was showing.
    bool CloseAdvertisement();
    // On the level selection: presses the button of that level; false when it is not there or locked.
    bool ChooseLevel(int number);
    int DefendersBuilt() const { return built_; }

private:
    // What a buy button offers, as the bot understands it from the defender it builds.
    struct Offer {
        std::string call;  // the buy button's operation, e.g. "UIManager.InstantiateFireDefender"
        std::string name;  // the defender's name, which every copy of it carries
        int price = 0;
        bool anywhere = false;  // the drone launcher reaches the whole map
        bool box = false;       // a rectangular reach (offset and size) instead of a circle
        float radius = 0;
        engine::Vec2 offset;
        engine::Vec2 size;
    };

    void Survey();
    void FindWays(const std::vector<std::set<std::size_t>>& links, std::optional<engine::Vec2> base);
    std::vector<float> RoadWeights() const;
    bool ReachOf(const engine::GameObject& defender, const Offer& offer) const;
    std::vector<float> Distances(const std::vector<std::set<std::size_t>>& links, std::size_t from) const;
    void WatchEnemies();
    void AimDrones();
    std::optional<engine::Vec2> BestSpot(const Offer& offer) const;
    float Score(engine::Vec2 spot, const Offer& offer, const std::vector<float>& weights) const;
    bool Reaches(const Offer& offer, engine::Vec2 spot, engine::Vec2 point) const;
    bool Build(const Offer& offer, engine::Vec2 spot);
    void ScrollTo(float worldY);
    bool MenuShown() const;
    std::optional<int> PriceShownOn(const engine::Button& button) const;
    int Coins() const;

    engine::Engine& engine_;
    Kind kind_;
    engine::UiActions actions_;
    bool surveyed_ = false;
    // Points along the drawn road, half a unit apart, and how often enemies were seen at each.
    std::vector<engine::Vec2> roadSamples_;
    std::vector<float> traffic_;
    // For each gate, the points of the road on its ways to the castle, as the map shows them.
    std::vector<std::vector<char>> ways_;
    std::vector<engine::Rect> road_;
    float lowestSpot_ = 0;
    float highestSpot_ = 0;
    float width_ = 10.8F;
    std::vector<Offer> offers_;
    std::size_t nextOffer_ = 0;
    std::set<std::pair<int, int>> refused_;
    int built_ = 0;
    std::optional<int> lastHealth_;
    // The enemy the drones were last sent after.
    engine::Ref<game::Enemy> aimed_;
    int cooldownFrames_ = 0;
};

}  // namespace app
