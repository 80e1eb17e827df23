// The placement cursor: a tap becomes a defender selection (range and sell price over it), a build spot
// (snapped beside defenders and the road, the build menu kept on screen) or nothing; the road and the
// forbidden areas refuse taps; the build menu buys, the range indicator sells; the target arrow rides
// on the enemy the drones were sent at.
#include "placement/UIManager.h"

#include "battle/Enemy.h"
#include "defenders/Defender.h"
#include "defenders/KindTag.h"
#include "defenders/RotatebleDefender.h"
#include "defenders/StableDefender.h"
#include "defenders/TechnologicDefender.h"
#include "level/Road.h"
#include "level/UIEnvironment.h"
#include "platform/content/TypeRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Shown.h"
#include "platform/scene/Template.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace game {

namespace {

// A tap this close to a defender on both axes selects it.
constexpr float kSelectionReach = 1.2F;
constexpr engine::Vec2 kRefusedSpot{-3, -3};
// The build menu is treated as a box reaching this far from its spot when it holds no laid-out
// elements to measure.
constexpr float kMenuHalfWidth = 3;
constexpr float kMenuHalfHeight = 2;
constexpr float kMenuShift = 2;
// Room left between the sell button and the edge of any defender's selection reach.
constexpr float kSellButtonGap = 0.05F;
constexpr float kArrowSeconds = 1.1F;
constexpr float kForbiddenSignSeconds = 1;
// Two defenders stand on the same spot when their squared distance is below this.
constexpr float kSameSpotSquared = 1e-10F;

// One range indicator in place of the other; one already showing is left as it is.
void ShowInsteadOf(const engine::Ref<engine::GameObject>& shown,
                   const engine::Ref<engine::GameObject>& hidden) {
    if (!IsShown(shown)) {
        SetShown(shown, true);
        SetShown(hidden, false);
    }
}

// The footprint square of a spot: the 2x2 cells a defender built there covers.
engine::Rect Footprint(engine::Vec2 spot) {
    return {spot.x - 1, spot.y - 1, 2, 2};
}

// The probe square of a spot has the spot as its lower-left corner.
engine::Rect ProbeSquare(engine::Vec2 spot) {
    return {spot.x, spot.y, 2, 2};
}

bool Usable(const Defender* defender) {
    return defender != nullptr && !defender->Object().IsDestroying();
}

bool OtherDefenderInside(const std::vector<Defender*>& defenders, std::size_t self,
                         const engine::Rect& square) {
    for (std::size_t i = 0; i < defenders.size(); ++i) {
        if (i != self && Usable(defenders[i]) && square.Contains(defenders[i]->Object().Position().XY())) {
            return true;
        }
    }
    return false;
}

// The build menu's box around its own origin: at least the usual six by four units, grown to hold every
// element laid out in it, so that bigger buttons are still kept inside the play area.
engine::Rect MenuBox(const engine::GameObject& menu) {
    float xMin = -kMenuHalfWidth;
    float xMax = kMenuHalfWidth;
    float yMin = -kMenuHalfHeight;
    float yMax = kMenuHalfHeight;
    for (const engine::GameObject* child : menu.Children()) {
        const auto* rect = child->GetComponent<engine::RectTransform>();
        if (rect == nullptr) {
            continue;
        }
        const engine::Vec3 at = child->LocalPosition();
        const engine::Vec3 scale = child->LocalScale();
        const float halfWidth = std::fabs(rect->size.x * scale.x) / 2;
        const float halfHeight = std::fabs(rect->size.y * scale.y) / 2;
        xMin = std::min(xMin, at.x - halfWidth);
        xMax = std::max(xMax, at.x + halfWidth);
        yMin = std::min(yMin, at.y - halfHeight);
        yMax = std::max(yMax, at.y + halfHeight);
    }
    return {xMin, yMin, xMax - xMin, yMax - yMin};
}

template <class Behaviour>
bool DestroyProjectileOf(engine::GameObject& defender) {
    auto* behaviour = defender.GetComponent<Behaviour>();
    if (behaviour == nullptr) {
        return false;
    }
    behaviour->DestroyProjectile();
    return true;
}

}  // namespace

const std::array<DefenderKind, 5>& UIManager::DefenderKinds() {
    static const std::array<DefenderKind, 5> kKinds{{
        {"fire", kFireTag, &UIManager::fireDefender, "fireDefender", &UIManager::InstantiateFireDefender,
         "InstantiateFireDefender", DefenderBehaviour::Rotateble, &DestroyProjectileOf<RotatebleDefender>,
         false},
        {"electric", kElectricTag, &UIManager::electricDefender, "electricDefender",
         &UIManager::InstantiateElectricDefender, "InstantiateElectricDefender", DefenderBehaviour::Stable,
         &DestroyProjectileOf<StableDefender>, false},
        {"decelerator", kDeceTag, &UIManager::deceleratorDefender, "deceleratorDefender",
         &UIManager::InstantiateDeleceratorDefender, "InstantiateDeleceratorDefender",
         DefenderBehaviour::Stable, &DestroyProjectileOf<StableDefender>, false},
        {"toxic", kToxicTag, &UIManager::toxicDefender, "toxicDefender", &UIManager::InstantiateToxicDefender,
         "InstantiateToxicDefender", DefenderBehaviour::Stable, &DestroyProjectileOf<StableDefender>, false},
        {"technologic",
         {},
         &UIManager::technologicalDefender,
         "technologicalDefender",
         &UIManager::InstantiateTechnoDefender,
         "InstantiateTechnoDefender",
         DefenderBehaviour::Technologic,
         &DestroyProjectileOf<TechnologicDefender>,
         true},
    }};
    return kKinds;
}

void UIManager::Reflect(engine::TypeBuilder<UIManager>& type) {
    type.Field("mainBackGround", &UIManager::mainBackGround)
        .Field("selectedPlace", &UIManager::selectedPlace)
        .Field("circleRangeOfDefender", &UIManager::circleRangeOfDefender)
        .Field("squareRangeOfDefender", &UIManager::squareRangeOfDefender)
        .Field("arrow", &UIManager::arrow)
        .Field("forbiddenAreaSign", &UIManager::forbiddenAreaSign)
        .Field("collider1", &UIManager::collider1)
        .Field("collider2", &UIManager::collider2)
        .Field("cameraWidhtForWorldSpace", &UIManager::cameraWidhtForWorldSpace)
        .Field("topBar", &UIManager::topBar);
    for (const DefenderKind& kind : DefenderKinds()) {
        type.Field(kind.templateFieldName, kind.templateField);
    }
    type.State("selectedDefender", &UIManager::selectedDefender)
        .State("touchedArea", &UIManager::touchedArea)
        .State("clickedCanvasPos", &UIManager::clickedCanvasPos)
        .State("uiEnvironment", &UIManager::uiEnvironment)
        .State("selectedEnemy", &UIManager::selectedEnemy)
        .State("tempDefender", &UIManager::tempDefender)
        .State("paths", &UIManager::paths)
        .State("helpLevelPanelIsActive", &UIManager::helpLevelPanelIsActive)
        .State("allowShowCanvas", &UIManager::allowShowCanvas)
        .State("allowArrowMark", &UIManager::allowArrowMark)
        .State("allowForbiddenAS", &UIManager::allowForbiddenAS)
        .State("timer", &UIManager::timer)
        .State("timerForbiddenAS", &UIManager::timerForbiddenAS);
    for (const DefenderKind& kind : DefenderKinds()) {
        type.Op(kind.buyOperation, kind.buy);
    }
    type.Op("SellDefender", &UIManager::SellDefender)
        .Op("SetArrowSelection", &UIManager::SetArrowSelection)
        .Op("SetHelpLevelPanelIsActive", &UIManager::SetHelpLevelPanelIsActive)
        .Op("DisableAllowShowCanvas", &UIManager::DisableAllowShowCanvas)
        .Op("SetAllowForbiddenAS", &UIManager::SetAllowForbiddenAS);
}

void UIManager::Start() {
    if (auto* environment = GetScene().FindFirst<UIEnvironment>()) {
        uiEnvironment = &environment->Object();
    }
    paths.clear();
    if (const engine::GameObject* pathObject = FindPathObject(GetScene())) {
        for (engine::GameObject* node : pathObject->Children()) {
            paths.emplace_back(node);
        }
    }
    indicatorChildren.clear();
    RememberAuthoredPlacement(circleRangeOfDefender);
    RememberAuthoredPlacement(squareRangeOfDefender);
}

void UIManager::Update() {
    ShowArrowSelection();
    ShowForbiddenArea(touchedArea);
    GestureDetector();
}

// ---- The road ----

std::vector<engine::Rect> UIManager::DrawRoadWayRectangles(const std::vector<engine::Vec2>& nodes) {
    return RoadBands(nodes);
}

std::vector<engine::Rect> UIManager::RoadRectangles() const {
    std::vector<engine::Vec2> nodes;
    nodes.reserve(paths.size());
    for (const auto& node : paths) {
        if (const engine::GameObject* object = node.Get()) {
            nodes.push_back(object->Position().XY());
        }
    }
    return DrawRoadWayRectangles(nodes);
}

engine::GameObject* UIManager::CheckIsOverloapTheRoad() {
    engine::GameObject* placementCursor = GetSelectedPlaceTransform(touchedArea);
    if (placementCursor == nullptr) {
        return nullptr;
    }
    if (OnRoad(RoadRectangles(), touchedArea)) {
        HideRangeIndicators();
        return nullptr;
    }
    return placementCursor;
}

// ---- The tap ----

void UIManager::GestureDetector() {
    const engine::Input& input = GetInput();
    if (input.TouchCount() == 0) {
        return;
    }
    const engine::Touch& touch = input.GetTouch(0);
    const engine::Camera* camera = engine::Camera::Main(GetScene());
    if (camera == nullptr) {
        return;
    }
    touchedArea = camera->ScreenToWorldPoint(engine::Vec3(touch.position, 0)).XY();
    // A release on the head-up display or a panel never reaches the ground, but it is still the tap
    // that a pressed head-up-display button asked to swallow.
    const bool onInterface = input.ReleaseTakenByInterface();
    if (touch.phase != engine::TouchPhase::Ended && !onInterface) {
        return;
    }

    const UIEnvironment* environment = Environment();
    const bool panelShowing =
        environment != nullptr && (environment->getIsShowSettingMenu() || environment->getIsShowingYNMenu());
    if (panelShowing || helpLevelPanelIsActive) {
        HideBuildMenu();
        HideRangeIndicators();
        return;
    }
    if (onInterface) {
        allowShowCanvas = true;
        return;
    }

    // An unset forbidden collider never matches the empty ground. A defender standing at the tap, or a
    // build-menu or sell button that this release pressed, wins over the area beneath it.
    const engine::Collider2D* found = GetEngine().GetPhysics().OverlapPoint(touchedArea);
    if (found != nullptr && (found == collider1.Get() || found == collider2.Get()) &&
        GetEngine().GetUI().ClickedThisFrame() == nullptr && !DefenderWithinReach(touchedArea)) {
        StartForbiddenSign(touchedArea);
        HideBuildMenu();
        HideRangeIndicators();
        return;
    }

    // A head-up-display button pressed by this release asked for it to be swallowed.
    if (!allowShowCanvas) {
        allowShowCanvas = true;
        return;
    }

    allowForbiddenAS = false;
    StateOfUIManagerCanvas(CheckIsOverloapTheRoad());
}

engine::GameObject* UIManager::GetSelectedPlaceTransform(engine::Vec2 point) {
    engine::GameObject& placementCursor = Object();
    const std::vector<Defender*> defenders = GetScene().FindAll<Defender>();
    tempDefender.assign(defenders.size(), nullptr);
    if (defenders.empty()) {
        placementCursor.SetPosition({point.x, point.y, 0});
        return &placementCursor;
    }

    for (std::size_t i = 0; i < defenders.size(); ++i) {
        const engine::Vec3 position = defenders[i]->Object().Position();
        if (std::fabs(point.x - position.x) <= kSelectionReach &&
            std::fabs(point.y - position.y) <= kSelectionReach) {
            tempDefender[i] = defenders[i];
        }
    }

    for (const auto& candidate : tempDefender) {
        Defender* chosen = candidate.Get();
        if (chosen == nullptr) {
            continue;
        }
        engine::GameObject& defenderObject = chosen->Object();
        engine::Ref<engine::GameObject> indicator;
        if (const auto* circle = defenderObject.GetComponent<engine::CircleCollider2D>()) {
            ShowInsteadOf(circleRangeOfDefender, squareRangeOfDefender);
            indicator = circleRangeOfDefender;
            if (engine::GameObject* shown = indicator.Get()) {
                shown->SetLocalScale({2 * circle->radius, 2 * circle->radius, 0});
            }
        } else {
            ShowInsteadOf(squareRangeOfDefender, circleRangeOfDefender);
            indicator = squareRangeOfDefender;
            const auto* box = defenderObject.GetComponent<engine::BoxCollider2D>();
            if (engine::GameObject* shown = indicator.Get(); shown != nullptr && box != nullptr) {
                shown->SetLocalScale({box->size.x, box->size.y, 0});
            }
        }
        selectedDefender = defenderObject.Position();
        placementCursor.SetPosition(defenderObject.Position());
        KeepChildrenAtAuthoredSize(indicator, defenderObject);
        if (engine::GameObject* shown = indicator.Get()) {
            if (auto* sellPrice = shown->GetComponentInChildren<engine::Label>(true)) {
                sellPrice->SetText(std::to_string(chosen->GetDefenderCost() / 2));
            }
        }
        return nullptr;
    }

    if (IsShown(circleRangeOfDefender)) {
        SetShown(circleRangeOfDefender, false);
        return nullptr;
    }
    if (IsShown(squareRangeOfDefender)) {
        SetShown(squareRangeOfDefender, false);
        return nullptr;
    }
    placementCursor.SetPosition({point.x, point.y, 0});
    return &placementCursor;
}

void UIManager::StateOfUIManagerCanvas(engine::GameObject* placementCursor) {
    if (placementCursor == nullptr) {
        HideBuildMenu();
        return;
    }
    // Any accepted tap closes an open menu.
    if (IsShown(mainBackGround)) {
        HideBuildMenu();
        return;
    }
    if (IsShown(circleRangeOfDefender) || IsShown(squareRangeOfDefender)) {
        return;
    }
    SetShown(mainBackGround, true);
    SetShown(selectedPlace, true);
    const engine::Vec3 tapped = placementCursor->Position();
    const engine::Vec2 spot = determineSelectedPozisition(tapped.XY());
    clickedCanvasPos = spot;
    CheckManuBackGroundPos(spot);
    placementCursor->SetPosition({spot.x, spot.y, 0});
}

engine::Vec2 UIManager::determineSelectedPozisition(engine::Vec2 point) {
    if (!IsShown(mainBackGround)) {
        return kRefusedSpot;
    }
    engine::Vec2 spot{std::trunc(point.x), std::trunc(point.y)};
    const std::vector<engine::Rect> road = RoadRectangles();
    const std::vector<Defender*> defenders = GetScene().FindAll<Defender>();

    // Beside a defender: pushed one unit right (only for the first one that touches the spot) or up.
    bool first = true;
    for (std::size_t i = 0; i < defenders.size(); ++i) {
        if (!Usable(defenders[i])) {
            continue;
        }
        const engine::Vec2 standing = defenders[i]->Object().Position().XY();
        if (spot.x - standing.x == 1 && std::fabs(spot.y - standing.y) <= 1) {
            if (first) {
                spot.x += 1;
            }
            if (OtherDefenderInside(defenders, i, ProbeSquare(spot))) {
                return RefuseSpot();
            }
            first = false;
        } else if (spot.y - standing.y == 1 && std::fabs(spot.x - standing.x) <= 1) {
            spot.y += 1;
            if (OtherDefenderInside(defenders, i, ProbeSquare(spot))) {
                return RefuseSpot();
            }
            first = false;
        }
    }

    // Beside the road: pushed off a band that it overlaps by one unit from the right or from above.
    for (const engine::Rect& band : road) {
        if (!band.Overlaps(Footprint(spot))) {
            continue;
        }
        if (band.XMax() == spot.x) {
            spot.x += 1;
        } else if (band.YMax() == spot.y) {
            spot.y += 1;
        } else {
            return RefuseSpot();
        }
        const engine::Rect moved = Footprint(spot);
        for (const engine::Rect& other : road) {
            if (other.Overlaps(moved)) {
                return RefuseSpot();
            }
        }
        for (const Defender* defender : defenders) {
            if (!Usable(defender)) {
                continue;
            }
            const engine::Vec2 standing = defender->Object().Position().XY();
            if (std::fabs(spot.x - standing.x) <= 1 && std::fabs(spot.y - standing.y) <= 1) {
                return RefuseSpot();
            }
        }
    }

    // A defender is built whole where the player can see it, and never over water, rocks or trees.
    const engine::Rect footprint = Footprint(spot);
    const engine::Rect area = VisiblePlayArea();
    if (footprint.XMin() < area.XMin() || footprint.XMax() > area.XMax() || footprint.YMin() < area.YMin() ||
        footprint.YMax() > area.YMax() || OverForbiddenArea(footprint)) {
        return RefuseSpot();
    }
    return spot;
}

engine::Vec2 UIManager::RefuseSpot() {
    HideBuildMenu();
    return kRefusedSpot;
}

void UIManager::CheckManuBackGroundPos(engine::Vec2 spot) {
    engine::GameObject* menu = mainBackGround.Get();
    if (menu == nullptr || engine::Camera::Main(GetScene()) == nullptr) {
        return;
    }
    const engine::Rect area = VisiblePlayArea();
    const engine::Rect box = MenuBox(*menu);
    // Each axis on its own: first the usual shift of two units off an edge, then as much more as the
    // menu needs to lie wholly inside the play area (a wide menu near an edge, a corner).
    const auto offsetOn = [](float spotAt, float boxMin, float boxMax, float areaMin, float areaMax) {
        float offset = 0;
        if (spotAt + boxMin < areaMin) {
            offset = kMenuShift;
        } else if (spotAt + boxMax > areaMax) {
            offset = -kMenuShift;
        }
        if (boxMax - boxMin > areaMax - areaMin) {
            return (areaMin + areaMax) / 2 - spotAt - (boxMin + boxMax) / 2;
        }
        if (spotAt + offset + boxMin < areaMin) {
            offset = areaMin - spotAt - boxMin;
        } else if (spotAt + offset + boxMax > areaMax) {
            offset = areaMax - spotAt - boxMax;
        }
        return offset;
    };
    const float x = offsetOn(spot.x, box.XMin(), box.XMax(), area.XMin(), area.XMax());
    const float y = offsetOn(spot.y, box.YMin(), box.YMax(), area.YMin(), area.YMax());
    menu->SetLocalPosition({x, y, menu->LocalPosition().z});
}

// ---- The forbidden sign ----

void UIManager::StartForbiddenSign(engine::Vec2 point) {
    timerForbiddenAS = 0;
    allowForbiddenAS = true;
    if (engine::GameObject* sign = forbiddenAreaSign.Get()) {
        sign->SetPosition({point.x, point.y, 0});
    }
}

void UIManager::ShowForbiddenArea(engine::Vec2 /*point*/) {
    if (!allowForbiddenAS) {
        timerForbiddenAS = 0;
        SetShown(forbiddenAreaSign, false);
    } else if (timerForbiddenAS >= kForbiddenSignSeconds) {
        timerForbiddenAS = 0;
        SetShown(forbiddenAreaSign, false);
        allowForbiddenAS = false;
    } else {
        SetShown(forbiddenAreaSign, true);
        timerForbiddenAS += GetTime().DeltaTime();
    }
}

// ---- The target arrow ----

void UIManager::EnableArrowSelection(Enemy* target) {
    if (target == nullptr || !target->Object().Exists()) {
        return;
    }
    allowArrowMark = true;
    selectedEnemy = target;
    timer = 0;
}

void UIManager::ShowArrowSelection() {
    if (!allowArrowMark) {
        SetShown(arrow, false);
        return;
    }
    const Enemy* enemy = selectedEnemy.Get();
    if (enemy == nullptr) {
        SetShown(arrow, false);
        allowArrowMark = false;
        return;
    }
    // The first frame shows the arrow where the cursor already is.
    if (!IsShown(arrow)) {
        SetShown(arrow, true);
        HideBuildMenu();
        return;
    }
    if (timer <= kArrowSeconds) {
        HideBuildMenu();
        HideRangeIndicators();
        Object().SetPosition(enemy->Object().Position());
        timer += GetTime().DeltaTime();
    } else {
        timer = 0;
        SetShown(arrow, false);
        allowArrowMark = false;
    }
}

// ---- Buying and selling ----

void UIManager::InstantiateFireDefender() {
    BuyDefender(fireDefender);
}

void UIManager::InstantiateElectricDefender() {
    BuyDefender(electricDefender);
}

void UIManager::InstantiateToxicDefender() {
    BuyDefender(toxicDefender);
}

void UIManager::InstantiateDeleceratorDefender() {
    BuyDefender(deceleratorDefender);
}

void UIManager::InstantiateTechnoDefender() {
    BuyDefender(technologicalDefender);
}

void UIManager::BuyDefender(const engine::TemplateRef& defender) {
    if (!IsShown(mainBackGround) || !defender) {
        return;
    }
    const Defender* price = defender->Root()->GetComponent<Defender>();
    if (price == nullptr || !PurchaseDefender(price->GetDefenderCost())) {
        return;
    }
    GetScene().Instantiate(*defender.Get(), {clickedCanvasPos.x, clickedCanvasPos.y, 0}, 0);
    if (UIEnvironment* environment = Environment()) {
        environment->SetCoinText(-price->GetDefenderCost());
    }
}

bool UIManager::PurchaseDefender(int price) const {
    const UIEnvironment* environment = Environment();
    return environment != nullptr && environment->GetCoinText() >= price;
}

void UIManager::SellDefender() {
    for (Defender* defender : GetScene().FindAll<Defender>()) {
        engine::GameObject& defenderObject = defender->Object();
        // One already sold in this frame is not paid for twice.
        if (defenderObject.IsDestroying() ||
            (defenderObject.Position() - selectedDefender).SquaredLength() >= kSameSpotSquared) {
            continue;
        }
        HideRangeIndicators();
        HideBuildMenu();
        // The release that pressed the sell button must not open the menu.
        allowShowCanvas = false;
        if (UIEnvironment* environment = Environment()) {
            environment->SetCoinText(defender->GetDefenderCost() / 2);
        }
        for (const DefenderKind& kind : DefenderKinds()) {
            if (kind.destroyProjectile(defenderObject)) {
                break;
            }
        }
        GetScene().Destroy(&defenderObject);
    }
}

// ---- Helpers ----

UIEnvironment* UIManager::Environment() const {
    const engine::GameObject* environment = uiEnvironment.Get();
    return environment == nullptr ? nullptr : environment->GetComponent<UIEnvironment>();
}

// The camera's view, from x = 0 across the level's visible strip, cut off at the top bar's lower edge.
engine::Rect UIManager::VisiblePlayArea() const {
    const engine::Camera* camera = engine::Camera::Main(GetScene());
    if (camera == nullptr) {
        return {};
    }
    const float cameraY = camera->Object().Position().y;
    const float bottom = cameraY - camera->orthographicSize;
    float top = cameraY + camera->orthographicSize;
    if (const engine::GameObject* bar = topBar.Get(); bar != nullptr && GetEngine().GetUI().IsVisible(*bar)) {
        if (const auto rect = GetEngine().GetUI().ScreenRect(*bar)) {
            top = std::min(top, camera->ScreenToWorldPoint(engine::Vec3(rect->x, rect->YMax(), 0)).y);
        }
    }
    return {0, bottom, cameraWidhtForWorldSpace, top - bottom};
}

bool UIManager::OverForbiddenArea(const engine::Rect& footprint) const {
    for (const auto& forbidden : {collider1, collider2}) {
        const engine::Collider2D* collider = forbidden.Get();
        if (collider == nullptr || !collider->IsActiveAndEnabled()) {
            continue;
        }
        const engine::GameObject& object = collider->Object();
        const engine::Vec3 scale = object.LossyScale();
        const engine::Vec2 centre = object.TransformPoint(collider->offset);
        engine::Vec2 half = collider->Extent();
        // A circle's extent is its radius; a box's its full size.
        if (dynamic_cast<const engine::CircleCollider2D*>(collider) != nullptr) {
            half = {half.x, half.x};
        } else {
            half = half * 0.5F;
        }
        half = {std::fabs(half.x * scale.x), std::fabs(half.y * scale.y)};
        if (footprint.Overlaps({centre.x - half.x, centre.y - half.y, 2 * half.x, 2 * half.y})) {
            return true;
        }
    }
    return false;
}

bool UIManager::DefenderWithinReach(engine::Vec2 point) const {
    // std::any_of rather than its ranges form, which the browser build's standard library lacks.
    const auto defenders = GetScene().FindAll<Defender>();
    return std::any_of(defenders.begin(), defenders.end(), [point](const Defender* defender) {
        const engine::Vec3 position = defender->Object().Position();
        return Usable(defender) && std::fabs(point.x - position.x) <= kSelectionReach &&
               std::fabs(point.y - position.y) <= kSelectionReach;
    });
}

// Where the sell button goes around the selected defender: the first of below, above (as far as the
// scene placed it, and at least just outside the defender's own selection reach, so the distance follows
// the button's size), right and left (just outside that reach) that
// covers no other defender's selection reach and lies in the play area. Hemmed in on every side, it
// sits on the middle of its own defender, which no neighbour's reach covers.
engine::Vec2 UIManager::SellButtonOffset(const engine::GameObject& selected, engine::Vec2 buttonSize,
                                         float authoredDistance) const {
    const engine::Vec2 centre = selected.Position().XY();
    const float down = std::max(authoredDistance, kSelectionReach + buttonSize.y / 2 + kSellButtonGap);
    const float side = kSelectionReach + buttonSize.x / 2 + kSellButtonGap;
    const std::array<engine::Vec2, 4> candidates{{{0, -down}, {0, down}, {side, 0}, {-side, 0}}};
    const std::vector<Defender*> defenders = GetScene().FindAll<Defender>();
    const engine::Rect area = VisiblePlayArea();
    for (const engine::Vec2 offset : candidates) {
        const engine::Vec2 at = centre + offset;
        const engine::Rect button{at.x - buttonSize.x / 2, at.y - buttonSize.y / 2, buttonSize.x,
                                  buttonSize.y};
        const bool inside = button.XMin() >= area.XMin() && button.XMax() <= area.XMax() &&
                            button.YMin() >= area.YMin() && button.YMax() <= area.YMax();
        const bool coversAnother = std::any_of(defenders.begin(), defenders.end(), [&](const Defender* d) {
            if (!Usable(d) || &d->Object() == &selected) {
                return false;
            }
            const engine::Vec2 other = d->Object().Position().XY();
            return button.Overlaps({other.x - kSelectionReach, other.y - kSelectionReach, 2 * kSelectionReach,
                                    2 * kSelectionReach});
        });
        if (inside && !coversAnother) {
            return offset;
        }
    }
    return {0, 0};
}

void UIManager::HideBuildMenu() {
    SetShown(mainBackGround, false);
    SetShown(selectedPlace, false);
}

void UIManager::HideRangeIndicators() {
    SetShown(circleRangeOfDefender, false);
    SetShown(squareRangeOfDefender, false);
}

void UIManager::RememberAuthoredPlacement(const engine::Ref<engine::GameObject>& indicator) {
    const engine::GameObject* object = indicator.Get();
    if (object == nullptr) {
        return;
    }
    for (engine::GameObject* child : object->Children()) {
        indicatorChildren.push_back({indicator, child, child->LocalPosition(), child->LocalScale()});
    }
}

// An indicator is scaled to its defender's range; the sell button and the price on it keep the size that
// the scene gave them whatever the range, and the button is laid out around the defender so that it never
// lies over a neighbour.
void UIManager::KeepChildrenAtAuthoredSize(const engine::Ref<engine::GameObject>& indicator,
                                           const engine::GameObject& selected) {
    const engine::GameObject* object = indicator.Get();
    if (object == nullptr) {
        return;
    }
    const engine::Vec3 scale = object->LocalScale();
    if (scale.x == 0 || scale.y == 0) {
        return;
    }
    for (const AuthoredPlacement& placement : indicatorChildren) {
        engine::GameObject* child = placement.child.Get();
        if (child == nullptr || !(placement.indicator == indicator)) {
            continue;
        }
        engine::Vec3 position = placement.localPosition;
        const auto* rect = child->GetComponent<engine::RectTransform>();
        if (child->GetComponent<engine::Button>() != nullptr && rect != nullptr) {
            const engine::Vec2 size{std::fabs(rect->size.x * placement.localScale.x),
                                    std::fabs(rect->size.y * placement.localScale.y)};
            const engine::Vec2 offset =
                SellButtonOffset(selected, size, std::fabs(placement.localPosition.y));
            position = {offset.x, offset.y, placement.localPosition.z};
        }
        child->SetLocalPosition({position.x / scale.x, position.y / scale.y, position.z});
        child->SetLocalScale(
            {placement.localScale.x / scale.x, placement.localScale.y / scale.y, placement.localScale.z});
    }
}

}  // namespace game
