#include "app/Bot.h"

#include "battle/Enemy.h"
#include "camera/CameraMovement.h"
#include "defenders/Defender.h"
#include "level/Road.h"
#include "level/UIEnvironment.h"
#include "placement/UIManager.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Shown.h"
#include "platform/scene/Template.h"
#include "platform/services/LocalAdService.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <queue>
#include <string>
#include <string_view>

namespace app {

namespace {

// The bot thinks about every this many frames, as a player glances at the board now and then.
constexpr int kFramesBetweenDecisions = 20;
constexpr float kSampleStep = 0.5F;
// Far beyond the largest authored level (about 11 by 100 units, 40 nodes).
constexpr float kLargestLevel = 1000;
constexpr std::size_t kMostRoadNodes = 1000;
// Reference-screen pixels per world unit (1920 pixels show twice the orthographic size of 9.6).
constexpr float kPixelsPerUnit = 100;
constexpr float kLongestDragUnits = 8;
constexpr int kMaxDragFrames = 150;
// Where a spot may lie in the view: the build menu reaches 2 units above and below it, and the top
// bar of the head-up display covers the upper 1.5 units.
constexpr float kRoomBelow = 2;
constexpr float kRoomAbove = 4;
// A spot whose defender would see less road than this is not worth its price.
constexpr float kLeastCoverage = 4;
// Before a stretch of road has seen any enemy it counts this share of the busiest one.
constexpr float kUnseenShare = 0.3F;
// How much longer than the shortest way a way from a gate to the castle may be and still be walked.
constexpr float kLongestDetour = 12;

// The builder's order, by the names of the table of defender kinds: the cheap flame first, a beam for the
// tough ones, then slowing and poison to hold the crowds in the flames, and a drone launcher once the road
// is covered.
constexpr std::array<std::string_view, 14> kBuildOrder{
    "fire",     "fire",        "electric",    "decelerator", "fire",  "toxic",    "fire",
    "electric", "technologic", "decelerator", "fire",        "toxic", "electric", "fire"};

const game::DefenderKind* KindNamed(std::string_view name) {
    for (const game::DefenderKind& kind : game::UIManager::DefenderKinds()) {
        if (kind.name == name) {
            return &kind;
        }
    }
    return nullptr;
}

const engine::Label* FirstLabel(const engine::GameObject& object) {
    if (!object.ActiveInHierarchy()) {
        return nullptr;
    }
    if (const auto* label = object.GetComponent<engine::Label>()) {
        return label;
    }
    for (const engine::GameObject* child : object.Children()) {
        if (const engine::Label* found = FirstLabel(*child)) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace

Bot::Bot(engine::Engine& engine, Kind kind) : engine_(engine), kind_(kind), actions_(engine, {}) {}

void Bot::Survey() {
    engine::Scene& scene = engine_.GetScene();
    auto* placement = scene.FindFirst<game::UIManager>();
    const engine::GameObject* paths = game::FindPathObject(scene);
    const engine::Camera* camera = engine::Camera::Main(scene);
    if (placement == nullptr || paths == nullptr || camera == nullptr) {
        return;
    }
    // The searches below walk the road in half units and the ground in whole ones: a level far larger
    // than any authored one (absurd camera limits, thousands of nodes) would keep them going for hours,
    // so the bot leaves such a level alone.
    const std::vector<engine::Vec2> nodes = game::RoadNodes(*paths);
    const auto* bounds = scene.FindFirst<game::CameraMovement>();
    const auto withinReach = [](float value) {
        return std::isfinite(value) && std::fabs(value) <= kLargestLevel;
    };
    bool searchable =
        nodes.size() <= kMostRoadNodes && withinReach(placement->cameraWidhtForWorldSpace) &&
        withinReach(camera->Object().Position().y) && withinReach(camera->HalfHeight()) &&
        (bounds == nullptr || (withinReach(bounds->minYPosOfCamera) && withinReach(bounds->yPosOfCamera)));
    for (const engine::Vec2 node : nodes) {
        searchable = searchable && withinReach(node.x) && withinReach(node.y);
    }
    if (!searchable) {
        return;
    }
    surveyed_ = true;
    width_ = placement->cameraWidhtForWorldSpace;

    // The road as it is drawn: a band along every pair of consecutive nodes. Points half a unit apart along
    // the middle of each band, joined to their neighbours; where bands lie on one another they share them.
    road_ = game::RoadBands(nodes);
    std::map<std::pair<int, int>, std::size_t> index;
    std::vector<std::set<std::size_t>> links;
    const auto sampleAt = [&](engine::Vec2 point) {
        const std::pair<int, int> key{static_cast<int>(std::lround(point.x * 4)),
                                      static_cast<int>(std::lround(point.y * 4))};
        const auto found = index.find(key);
        if (found != index.end()) {
            return found->second;
        }
        index.emplace(key, roadSamples_.size());
        roadSamples_.push_back(point);
        links.emplace_back();
        return roadSamples_.size() - 1;
    };
    for (const engine::Rect& band : road_) {
        if (band.width <= 0 || band.height <= 0) {
            continue;
        }
        // The middle line of the band as drawn: a band two units high runs sideways, any other upwards.
        const engine::Vec2 from{band.x + 1, band.y + 1};
        const engine::Vec2 to = band.height <= 2 ? engine::Vec2{band.XMax() - 1, band.y + 1}
                                                 : engine::Vec2{band.x + 1, band.YMax() - 1};
        const int steps = std::max(1, static_cast<int>(std::lround((to - from).Length() / kSampleStep)));
        std::size_t previous = sampleAt(from);
        for (int s = 1; s <= steps; ++s) {
            const std::size_t next =
                sampleAt(from + (to - from) * (static_cast<float>(s) / static_cast<float>(steps)));
            if (next != previous) {
                links[previous].insert(next);
                links[next].insert(previous);
            }
            previous = next;
        }
    }
    FindWays(links, nodes.empty() ? std::nullopt : std::optional<engine::Vec2>(nodes.back()));
    traffic_.assign(roadSamples_.size(), 0);

    // How far the view scrolls, which a player finds out with the first drag.
    float lowestCamera = camera->Object().Position().y;
    float highestCamera = lowestCamera;
    if (const auto* scroll = scene.FindFirst<game::CameraMovement>()) {
        lowestCamera = std::min(scroll->minYPosOfCamera, scroll->yPosOfCamera);
        highestCamera = std::max(scroll->minYPosOfCamera, scroll->yPosOfCamera);
    }
    lowestSpot_ = std::max(1.0F, lowestCamera - camera->HalfHeight() + kRoomBelow);
    highestSpot_ = highestCamera + camera->HalfHeight() - kRoomAbove;

    for (const std::string_view name : kBuildOrder) {
        const game::DefenderKind* kind = KindNamed(name);
        if (kind == nullptr) {
            continue;
        }
        const engine::TemplateRef& tmpl = placement->*kind->templateField;
        if (!tmpl || tmpl->Root() == nullptr) {
            continue;
        }
        Offer offer;
        offer.call = std::string("UIManager.") + kind->buyOperation;
        offer.name = tmpl->Name();
        const engine::GameObject& root = *tmpl->Root();
        if (const auto* defender = root.GetComponent<game::Defender>()) {
            offer.price = defender->GetDefenderCost();
        }
        if (kind->reachesEverywhere) {
            offer.anywhere = true;
        } else if (const auto* circle = root.GetComponent<engine::CircleCollider2D>()) {
            offer.radius = circle->radius;
            offer.offset = circle->offset;
        } else if (const auto* box = root.GetComponent<engine::BoxCollider2D>()) {
            offer.box = true;
            offer.offset = box->offset;
            offer.size = box->size;
        } else {
            continue;
        }
        offers_.push_back(offer);
    }
}

std::vector<float> Bot::Distances(const std::vector<std::set<std::size_t>>& links, std::size_t from) const {
    std::vector<float> distance(links.size(), std::numeric_limits<float>::infinity());
    using Entry = std::pair<float, std::size_t>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    distance[from] = 0;
    open.emplace(0.0F, from);
    while (!open.empty()) {
        const auto [d, at] = open.top();
        open.pop();
        if (d > distance[at]) {
            continue;
        }
        for (const std::size_t next : links[at]) {
            const float through = d + engine::Vec2::Distance(roadSamples_[at], roadSamples_[next]);
            if (through < distance[next]) {
                distance[next] = through;
                open.emplace(through, next);
            }
        }
    }
    return distance;
}

void Bot::FindWays(const std::vector<std::set<std::size_t>>& links, std::optional<engine::Vec2> base) {
    // Where the road ends without reaching the castle a gate stands. A gate's way is every stretch that
    // lies on a walk from it to the castle, a fork's longer branch included.
    ways_.clear();
    if (!base || roadSamples_.empty()) {
        return;
    }
    std::size_t castle = 0;
    for (std::size_t i = 0; i < roadSamples_.size(); ++i) {
        if (engine::Vec2::Distance(roadSamples_[i], *base) <
            engine::Vec2::Distance(roadSamples_[castle], *base)) {
            castle = i;
        }
    }
    const std::vector<float> toCastle = Distances(links, castle);
    for (std::size_t gate = 0; gate < links.size(); ++gate) {
        if (links[gate].size() != 1 || gate == castle || !std::isfinite(toCastle[gate])) {
            continue;
        }
        const std::vector<float> fromGate = Distances(links, gate);
        std::vector<char> way(roadSamples_.size(), 0);
        for (std::size_t i = 0; i < roadSamples_.size(); ++i) {
            way[i] = fromGate[i] + toCastle[i] <= toCastle[gate] + kLongestDetour ? 1 : 0;
        }
        ways_.push_back(std::move(way));
    }
    if (ways_.empty()) {
        ways_.emplace_back(roadSamples_.size(), 1);
    }
}

std::vector<float> Bot::RoadWeights() const {
    // Each gate's way counts the more, the less of it the defenders built so far can reach: every enemy
    // has to be stopped somewhere along its own way.
    std::vector<float> covered(ways_.size(), 0);
    for (const game::Defender* defender : engine_.GetScene().FindAll<game::Defender>()) {
        std::optional<Offer> reach;
        for (const Offer& offer : offers_) {
            if (ReachOf(defender->Object(), offer)) {
                reach = offer;
                break;
            }
        }
        if (!reach || reach->anywhere) {
            continue;
        }
        const engine::Vec2 at = defender->Object().Position().XY();
        for (std::size_t i = 0; i < roadSamples_.size(); ++i) {
            if (Reaches(*reach, at, roadSamples_[i])) {
                for (std::size_t g = 0; g < ways_.size(); ++g) {
                    covered[g] += static_cast<float>(ways_[g][i]);
                }
            }
        }
    }
    const float most = covered.empty() ? 0 : *std::max_element(covered.begin(), covered.end());
    const float busiest = traffic_.empty() ? 0 : *std::max_element(traffic_.begin(), traffic_.end());
    std::vector<float> weights(roadSamples_.size(), 0);
    for (std::size_t g = 0; g < ways_.size(); ++g) {
        const float need = (1 + most) / (1 + covered[g]);
        for (std::size_t i = 0; i < roadSamples_.size(); ++i) {
            weights[i] += need * static_cast<float>(ways_[g][i]);
        }
    }
    // Once enemies have been seen, the stretches they walk most count most (a fork's branches share them).
    if (busiest > 0) {
        for (std::size_t i = 0; i < weights.size(); ++i) {
            weights[i] *= kUnseenShare + (1 - kUnseenShare) * traffic_[i] / busiest;
        }
    }
    return weights;
}

void Bot::WatchEnemies() {
    for (const game::Enemy* enemy : engine_.GetScene().FindAll<game::Enemy>()) {
        const engine::Vec2 at = enemy->Object().Position().XY();
        std::size_t nearest = roadSamples_.size();
        float best = 1.0F;
        for (std::size_t i = 0; i < roadSamples_.size(); ++i) {
            const float distance = engine::Vec2::Distance(roadSamples_[i], at);
            if (distance < best) {
                best = distance;
                nearest = i;
            }
        }
        if (nearest < traffic_.size()) {
            traffic_[nearest] += 1;
        }
    }
}

int Bot::Coins() const {
    const auto* hud = engine_.GetScene().FindFirst<game::UIEnvironment>();
    return hud == nullptr ? 0 : hud->GetCoinText();
}

bool Bot::MenuShown() const {
    const auto* placement = engine_.GetScene().FindFirst<game::UIManager>();
    return placement != nullptr && IsShown(placement->mainBackGround);
}

std::optional<int> Bot::PriceShownOn(const engine::Button& button) const {
    const engine::Label* label = FirstLabel(button.Object());
    if (label == nullptr) {
        return std::nullopt;
    }
    try {
        return std::stoi(label->text);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

bool Bot::ReachOf(const engine::GameObject& defender, const Offer& offer) const {
    // A built defender looks like the one the buy button offers; its copy keeps the template's name.
    return !offer.name.empty() && defender.Name().rfind(offer.name, 0) == 0;
}

bool Bot::Reaches(const Offer& offer, engine::Vec2 spot, engine::Vec2 point) const {
    if (offer.anywhere) {
        return true;
    }
    const engine::Vec2 centre = spot + offer.offset;
    if (offer.box) {
        return std::fabs(point.x - centre.x) <= offer.size.x / 2 &&
               std::fabs(point.y - centre.y) <= offer.size.y / 2;
    }
    return engine::Vec2::Distance(point, centre) < offer.radius;
}

float Bot::Score(engine::Vec2 spot, const Offer& offer, const std::vector<float>& weights) const {
    if (offer.anywhere) {
        // Anywhere will do, so take the ground that is worth least to the others: far from the road.
        float nearest = 1e9F;
        for (const engine::Vec2 sample : roadSamples_) {
            nearest = std::min(nearest, engine::Vec2::Distance(sample, spot));
        }
        return kLeastCoverage + nearest;
    }
    float score = 0;
    for (std::size_t i = 0; i < roadSamples_.size(); ++i) {
        if (Reaches(offer, spot, roadSamples_[i])) {
            score += weights[i];
        }
    }
    return score;
}

std::optional<engine::Vec2> Bot::BestSpot(const Offer& offer) const {
    const auto defenders = engine_.GetScene().FindAll<game::Defender>();
    const auto* placement = engine_.GetScene().FindFirst<game::UIManager>();
    const std::vector<float> weights = RoadWeights();
    std::optional<engine::Vec2> best;
    float bestScore = kLeastCoverage;
    for (int y = static_cast<int>(std::ceil(lowestSpot_)); static_cast<float>(y) <= highestSpot_; ++y) {
        for (int x = 1; static_cast<float>(x) + 1 <= width_; ++x) {
            if (refused_.contains({x, y})) {
                continue;
            }
            const engine::Vec2 spot{static_cast<float>(x), static_cast<float>(y)};
            // The footprint must keep off the road and off the other defenders, so the spot is taken as
            // tapped and not pushed aside.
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
            // Ponds, rocks and groves where nothing may be built.
            if (placement != nullptr) {
                const engine::Collider2D* hit =
                    engine_.GetPhysics().OverlapPoint(spot + engine::Vec2{0.5F, 0.5F});
                if (hit != nullptr &&
                    (hit == placement->collider1.Get() || hit == placement->collider2.Get())) {
                    continue;
                }
            }
            const float score = Score(spot, offer, weights);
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
    for (int drag = 0; drag < 6; ++drag) {
        const engine::Camera* camera = engine::Camera::Main(engine_.GetScene());
        const auto* scroll = engine_.GetScene().FindFirst<game::CameraMovement>();
        if (camera == nullptr || scroll == nullptr) {
            return;
        }
        const float target = std::clamp(worldY, std::min(scroll->minYPosOfCamera, scroll->yPosOfCamera),
                                        std::max(scroll->minYPosOfCamera, scroll->yPosOfCamera));
        const float start = camera->Object().Position().y;
        if (std::fabs(target - start) < 0.5F) {
            return;
        }
        // The view follows the finger: dragging it down by some distance raises the view by as much.
        const float distance = std::clamp(target - start, -kLongestDragUnits, kLongestDragUnits);
        const engine::Vec2 held{centre.x, centre.y + distance * kPixelsPerUnit};
        engine::Input& input = engine_.GetInput();
        input.SetTouch(engine::TouchPhase::Began, centre);
        engine_.Frame(engine::UiActions::kFrameTime);
        float previous = start;
        for (int frame = 0; frame < kMaxDragFrames; ++frame) {
            input.SetTouch(engine::TouchPhase::Moved, held);
            engine_.Frame(engine::UiActions::kFrameTime);
            const engine::Camera* now = engine::Camera::Main(engine_.GetScene());
            const float y = now == nullptr ? previous : now->Object().Position().y;
            if (std::fabs(y - (start + distance)) < 0.25F || std::fabs(y - previous) < 1e-3F) {
                break;
            }
            previous = y;
        }
        input.SetTouch(engine::TouchPhase::Ended, held);
        engine_.Frame(engine::UiActions::kFrameTime);
    }
}

bool Bot::Build(const Offer& offer, engine::Vec2 spot) {
    ScrollTo(spot.y);
    auto* placement = engine_.GetScene().FindFirst<game::UIManager>();
    if (placement == nullptr) {
        return false;
    }
    const engine::Vec2 tap = spot + engine::Vec2{0.5F, 0.5F};
    const auto atSpot = [&] {
        const engine::GameObject* marker = placement->selectedPlace.Get();
        return MenuShown() && marker != nullptr &&
               engine::Vec2::Distance(marker->Position().XY(), spot) < 0.01F;
    };
    // A menu or a range left open by an earlier tap closes with the first tap; the next one opens ours.
    for (int tries = 0; tries < 3 && !atSpot(); ++tries) {
        actions_.TapWorld(tap);
    }
    if (!atSpot()) {
        if (MenuShown()) {
            actions_.TapWorld(tap);
        }
        refused_.insert({static_cast<int>(spot.x), static_cast<int>(spot.y)});
        return false;
    }
    const auto buttons = actions_.ButtonsBoundTo(offer.call, nullptr);
    const std::optional<int> price = buttons.size() == 1 ? PriceShownOn(*buttons.front()) : std::nullopt;
    if (!price || Coins() < *price) {
        actions_.TapWorld(tap);  // closes the menu again
        return false;
    }
    const std::size_t before = engine_.GetScene().FindAll<game::Defender>().size();
    actions_.Press(*buttons.front());
    const bool built = engine_.GetScene().FindAll<game::Defender>().size() > before;
    if (built) {
        ++built_;
    } else {
        if (MenuShown()) {
            actions_.TapWorld(tap);
        }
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
    if (hud == nullptr || IsShown(hud->winScreen) || IsShown(hud->loseScreen)) {
        return;
    }
    WatchEnemies();
    AimDrones();
    // Enemies got through since the last look: no saving up now, the cheapest defender that is affordable
    // goes up at once.
    const int health = hud->GetHealthText();
    const bool leaking = lastHealth_ && health < *lastHealth_;
    lastHealth_ = health;
    // Skips kinds for which no spot is worth it, at most once round the order per decision.
    for (std::size_t tried = 0; tried < offers_.size(); ++tried) {
        const Offer* offer = &offers_[nextOffer_ % offers_.size()];
        if (Coins() < offer->price) {
            const auto cheapest =
                std::min_element(offers_.begin(), offers_.end(),
                                 [](const Offer& a, const Offer& b) { return a.price < b.price; });
            if (!leaking || Coins() < cheapest->price) {
                return;  // saves up for it
            }
            offer = &*cheapest;
        }
        const auto spot = BestSpot(*offer);
        if (!spot) {
            ++nextOffer_;
            continue;
        }
        if (Build(*offer, *spot) && offer == &offers_[nextOffer_ % offers_.size()]) {
            ++nextOffer_;
        }
        return;
    }
}

void Bot::AimDrones() {
    // With a drone launcher built, the drones go for the biggest enemy in view until it is gone.
    if (aimed_ && aimed_->Object().ActiveInHierarchy()) {
        return;
    }
    const bool launcher = std::any_of(offers_.begin(), offers_.end(), [&](const Offer& offer) {
        if (!offer.anywhere) {
            return false;
        }
        const auto defenders = engine_.GetScene().FindAll<game::Defender>();
        return std::any_of(defenders.begin(), defenders.end(),
                           [&](const game::Defender* d) { return ReachOf(d->Object(), offer); });
    });
    const engine::Camera* camera = engine::Camera::Main(engine_.GetScene());
    if (!launcher || camera == nullptr) {
        return;
    }
    const float cameraY = camera->Object().Position().y;
    game::Enemy* biggest = nullptr;
    for (game::Enemy* enemy : engine_.GetScene().FindAll<game::Enemy>()) {
        const engine::Vec2 at = enemy->Object().Position().XY();
        const bool inView = at.y > cameraY - camera->HalfHeight() + 1 &&
                            at.y < cameraY + camera->HalfHeight() - 2 && at.x > 0 && at.x < width_;
        if (inView && (biggest == nullptr || enemy->getHealth() > biggest->getHealth())) {
            biggest = enemy;
        }
    }
    if (biggest != nullptr) {
        aimed_ = engine::Ref<game::Enemy>(biggest);
        actions_.TapWorld(biggest->Object().Position().XY());
    }
}

bool Bot::ConfirmWin() {
    const auto* hud = engine_.GetScene().FindFirst<game::UIEnvironment>();
    if (hud == nullptr || !IsShown(hud->winScreen)) {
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

bool Bot::CloseAdvertisement() {
    const auto* ads = dynamic_cast<const engine::LocalAdService*>(&engine_.Ads());
    if (ads == nullptr || !ads->InterstitialShown()) {
        return false;
    }
    const engine::Rect close = ads->InterstitialCloseButton();
    actions_.Tap({close.x + close.width / 2, close.y + close.height / 2});
    return true;
}

bool Bot::ChooseLevel(int number) {
    const nlohmann::json argument = number;
    const auto buttons = actions_.ButtonsBoundTo("LevelSelector.SelectLevel", &argument);
    if (buttons.size() != 1) {
        return false;
    }
    actions_.Press(*buttons.front());
    return true;
}

}  // namespace app
