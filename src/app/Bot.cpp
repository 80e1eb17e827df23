#include "app/Bot.h"

#include <algorithm>
#include <cmath>

#include "defenders/Defender.h"
#include "level/UIEnvironment.h"
#include "placement/UIManager.h"
#include "platform/content/Template.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"

namespace app {

namespace {

// The bot thinks about every this many frames, as a player glances at the board now and then.
constexpr int kFramesBetweenDecisions = 20;
// A spot must sit this far inside the view before the bot taps it (the build menu needs room).
constexpr float kViewMargin = 3.0F;
constexpr float kSampleStep = 0.5F;
constexpr int kMaxScrollFrames = 240;

struct Plan {
    const char* call;
    engine::TemplateRef game::UIManager::*templateField;
};

// The order in which the builder buys: damage first, then control, then the drones that reach anywhere.
const Plan kBuildOrder[] = {
    {"UIManager.InstantiateFireDefender", &game::UIManager::fireDefender},
    {"UIManager.InstantiateElectricDefender", &game::UIManager::electricDefender},
    {"UIManager.InstantiateDeleceratorDefender", &game::UIManager::deceleratorDefender},
    {"UIManager.InstantiateFireDefender", &game::UIManager::fireDefender},
    {"UIManager.InstantiateToxicDefender", &game::UIManager::toxicDefender},
    {"UIManager.InstantiateTechnoDefender", &game::UIManager::technologicalDefender},
    {"UIManager.InstantiateElectricDefender", &game::UIManager::electricDefender},
    {"UIManager.InstantiateFireDefender", &game::UIManager::fireDefender},
};

bool Shown(const engine::Ref<engine::GameObject>& object) { return object && object->ActiveInHierarchy(); }

}  // namespace

Bot::Bot(engine::Engine& engine, Kind kind) : engine_(engine), kind_(kind), actions_(engine, {}) {}

void Bot::Survey() {
    auto* placement = engine_.GetScene().FindFirst<game::UIManager>();
    const engine::GameObject* paths = engine_.GetScene().FindWithTag("Paths");
    if (placement == nullptr || paths == nullptr) {
        return;
    }
    surveyed_ = true;
    width_ = placement->cameraWidhtForWorldSpace;
    std::vector<engine::Vec2> nodes;
    for (const engine::GameObject* node : paths->Children()) {
        nodes.push_back(node->Position().XY());
    }
    road_ = game::UIManager::DrawRoadWayRectangles(nodes);
    top_ = -1e9F;
    bottom_ = 1e9F;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        top_ = std::max(top_, nodes[i].y + 2);
        bottom_ = std::min(bottom_, nodes[i].y - 2);
        if (i + 1 < nodes.size()) {
            const engine::Vec2 from = nodes[i];
            const engine::Vec2 to = nodes[i + 1];
            const int steps = std::max(1, static_cast<int>((to - from).Length() / kSampleStep));
            for (int s = 0; s <= steps; ++s) {
                roadSamples_.push_back(from + (to - from) * (static_cast<float>(s) / static_cast<float>(steps)));
            }
        }
    }
    bottom_ = std::max(bottom_, 1.0F);
    for (const Plan& plan : kBuildOrder) {
        const engine::TemplateRef& tmpl = placement->*plan.templateField;
        if (!tmpl) {
            continue;
        }
        Offer offer;
        offer.call = plan.call;
        const engine::GameObject& root = *tmpl->Root();
        if (const auto* defender = root.GetComponent<game::Defender>()) {
            offer.price = defender->GetDefenderCost();
        }
        if (const auto* circle = root.GetComponent<engine::CircleCollider2D>()) {
            offer.reach = circle->radius;
        } else if (const auto* box = root.GetComponent<engine::BoxCollider2D>()) {
            offer.vertical = std::string(plan.call).find("Toxic") != std::string::npos;
            offer.reach = std::max(box->size.x, box->size.y) / 2;
        }
        if (std::string(plan.call).find("Techno") != std::string::npos) {
            offer.reach = 1000;  // its drones fly anywhere
        }
        offers_.push_back(offer);
    }
}

int Bot::Coins() const {
    const auto* hud = engine_.GetScene().FindFirst<game::UIEnvironment>();
    return hud == nullptr ? 0 : hud->GetCoinText();
}

bool Bot::MenuShown() const {
    const auto* placement = engine_.GetScene().FindFirst<game::UIManager>();
    return placement != nullptr && Shown(placement->mainBackGround);
}

bool Bot::RangeShown() const {
    const auto* placement = engine_.GetScene().FindFirst<game::UIManager>();
    return placement != nullptr && (Shown(placement->circleRangeOfDefender) || Shown(placement->squareRangeOfDefender));
}

float Bot::Score(engine::Vec2 spot, const Offer& offer) const {
    if (offer.reach >= 1000) {
        // Anywhere will do; keep the spots near the road for the others.
        float nearest = 1e9F;
        for (const engine::Vec2 sample : roadSamples_) {
            nearest = std::min(nearest, engine::Vec2::Distance(sample, spot));
        }
        return nearest;
    }
    float score = 0;
    for (const engine::Vec2 sample : roadSamples_) {
        const engine::Vec2 d = sample - spot;
        if (offer.vertical) {
            // Its cloud goes straight up or down; level enemies are never hit.
            if (std::fabs(d.x) <= 1.0F && std::fabs(d.y) > 0.6F && std::fabs(d.y) <= offer.reach) {
                score += 1;
            }
        } else if (d.Length() < offer.reach) {
            score += 1;
        }
    }
    return score;
}

std::optional<engine::Vec2> Bot::BestSpot(const Offer& offer) const {
    const auto defenders = engine_.GetScene().FindAll<game::Defender>();
    const auto* placement = engine_.GetScene().FindFirst<game::UIManager>();
    std::optional<engine::Vec2> best;
    float bestScore = 0;
    for (int y = static_cast<int>(std::ceil(bottom_)); y <= static_cast<int>(top_); ++y) {
        for (int x = 1; static_cast<float>(x) <= width_ - 1; ++x) {
            if (refused_.count({x, y}) != 0) {
                continue;
            }
            const engine::Vec2 spot{static_cast<float>(x), static_cast<float>(y)};
            const engine::Rect footprint{spot.x - 1, spot.y - 1, 2, 2};
            const bool onRoad = std::any_of(road_.begin(), road_.end(),
                                            [&](const engine::Rect& r) { return r.Overlaps(footprint); });
            const bool taken = std::any_of(defenders.begin(), defenders.end(), [&](const game::Defender* d) {
                const engine::Vec3 p = d->Object().Position();
                return std::fabs(p.x - spot.x) < 2 && std::fabs(p.y - spot.y) < 2;
            });
            if (onRoad || taken) {
                continue;
            }
            if (placement != nullptr) {
                const engine::Collider2D* hit = engine_.GetPhysics().OverlapPoint(spot + engine::Vec2{0.5F, 0.5F});
                if (hit != nullptr && (hit == placement->collider1.Get() || hit == placement->collider2.Get())) {
                    continue;
                }
            }
            const float score = Score(spot, offer);
            if (score > bestScore) {
                bestScore = score;
                best = spot;
            }
        }
    }
    return best;
}

void Bot::ScrollTo(float worldY) {
    const engine::Vec2 centre{540, 960};
    for (int attempt = 0; attempt < 4; ++attempt) {
        const engine::Camera* camera = engine::Camera::Main(engine_.GetScene());
        if (camera == nullptr) {
            return;
        }
        const float cameraY = camera->Object().Position().y;
        const float reach = camera->HalfHeight() - kViewMargin;
        if (std::fabs(worldY - cameraY) <= reach) {
            return;
        }
        // Dragging the finger down raises the view, up lowers it.
        const float direction = worldY > cameraY ? 1.0F : -1.0F;
        engine::Input& input = engine_.GetInput();
        input.SetTouch(engine::TouchPhase::Began, centre);
        engine_.Frame(UiActions::kFrameTime);
        const engine::Vec2 held{centre.x, centre.y + direction * 700};
        float previous = cameraY;
        for (int frame = 0; frame < kMaxScrollFrames; ++frame) {
            input.SetTouch(engine::TouchPhase::Moved, held);
            engine_.Frame(UiActions::kFrameTime);
            const engine::Camera* now = engine::Camera::Main(engine_.GetScene());
            const float y = now == nullptr ? previous : now->Object().Position().y;
            if (std::fabs(worldY - y) <= reach - 0.5F || std::fabs(y - previous) < 1e-4F) {
                break;
            }
            previous = y;
        }
        input.SetTouch(engine::TouchPhase::Ended, held);
        engine_.Frame(UiActions::kFrameTime);
    }
}

bool Bot::Build(const Offer& offer, engine::Vec2 spot) {
    ScrollTo(spot.y);
    const engine::Vec2 tap = spot + engine::Vec2{0.5F, 0.5F};
    for (int tries = 0; tries < 3 && !MenuShown(); ++tries) {
        actions_.TapWorld(tap);
    }
    if (!MenuShown()) {
        refused_.insert({static_cast<int>(spot.x), static_cast<int>(spot.y)});
        return false;
    }
    const auto buttons = actions_.ButtonsBoundTo(offer.call, nullptr);
    if (buttons.size() != 1) {
        actions_.TapWorld(tap);  // closes the menu again
        return false;
    }
    const std::size_t before = engine_.GetScene().FindAll<game::Defender>().size();
    actions_.Press(*buttons.front());
    const bool built = engine_.GetScene().FindAll<game::Defender>().size() > before;
    if (built) {
        ++built_;
    } else {
        refused_.insert({static_cast<int>(spot.x), static_cast<int>(spot.y)});
    }
    return built;
}

void Bot::Act() {
    if (kind_ == Kind::Idle) {
        return;
    }
    if (cooldownFrames_ > 0) {
        --cooldownFrames_;
        return;
    }
    cooldownFrames_ = kFramesBetweenDecisions;
    if (!surveyed_) {
        Survey();
        if (!surveyed_ || offers_.empty()) {
            return;
        }
    }
    const auto* hud = engine_.GetScene().FindFirst<game::UIEnvironment>();
    if (hud == nullptr || Shown(hud->winScreen) || Shown(hud->loseScreen)) {
        return;
    }
    const Offer& offer = offers_[nextOffer_ % offers_.size()];
    if (Coins() < offer.price) {
        return;
    }
    const auto spot = BestSpot(offer);
    if (!spot) {
        ++nextOffer_;  // no room for this kind; try the next
        return;
    }
    if (Build(offer, *spot)) {
        ++nextOffer_;
    }
}

bool Bot::ConfirmWin() {
    const auto* hud = engine_.GetScene().FindFirst<game::UIEnvironment>();
    if (hud == nullptr || !Shown(hud->winScreen)) {
        return false;
    }
    const auto buttons = actions_.ButtonsBoundTo("UIEnvironment.WinOkButton", nullptr);
    if (buttons.size() != 1) {
        return false;
    }
    actions_.Press(*buttons.front());
    return true;
}

void Bot::PageThroughHelp() {
    for (int page = 0; page < 12; ++page) {
        const auto buttons = actions_.ButtonsBoundTo("HelpLevel.NextButton", nullptr);
        if (buttons.size() != 1) {
            return;
        }
        actions_.Press(*buttons.front());
    }
}

}  // namespace app
