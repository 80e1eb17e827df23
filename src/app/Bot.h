// The built-in player. It sees what a player sees (the road, the placed defenders, the enemies, the
// coin label, the buttons on screen) and acts only through taps, drags and button presses: it scrolls
// to a good spot beside the road, taps it, reads the build menu's prices and presses a buy button when
// the coins suffice. The idle bot builds nothing.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/UiActions.h"
#include "platform/core/Math.h"

namespace engine {
class Engine;
}

namespace app {

class Bot {
public:
    enum class Kind { Builder, Idle };

    Bot(engine::Engine& engine, Kind kind);

    // One decision between frames: may run frames of its own (taps, drags, presses).
    void Act();
    // Presses the win screen's OK button when it shows; true when it did.
    bool ConfirmWin();
    // The tutorial's help pages: presses the arrow button while it shows.
    void PageThroughHelp();
    int DefendersBuilt() const { return built_; }

private:
    struct Offer {
        std::string call;  // the buy button's operation, e.g. "UIManager.InstantiateFireDefender"
        int price = 0;
        float reach = 3;  // how far the defender reaches, for choosing its spot
        bool vertical = false;  // fires only straight up or down (the toxic tower)
    };

    void Survey();
    std::optional<engine::Vec2> BestSpot(const Offer& offer) const;
    float Score(engine::Vec2 spot, const Offer& offer) const;
    bool Build(const Offer& offer, engine::Vec2 spot);
    void ScrollTo(float worldY);
    bool MenuShown() const;
    bool RangeShown() const;
    std::vector<Offer> ReadOffers();
    int Coins() const;

    engine::Engine& engine_;
    Kind kind_;
    UiActions actions_;
    bool surveyed_ = false;
    std::vector<engine::Vec2> roadSamples_;
    std::vector<engine::Rect> road_;
    float top_ = 0;
    float bottom_ = 0;
    float width_ = 10.8F;
    std::vector<Offer> offers_;
    std::size_t nextOffer_ = 0;
    std::set<std::pair<int, int>> refused_;
    int built_ = 0;
    int cooldownFrames_ = 0;
};

}  // namespace app
