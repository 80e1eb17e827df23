// The placement cursor: a tap becomes a defender selection (range and sell price over it), a build spot
// (snapped beside defenders and the road, the build menu kept on screen) or nothing; the road and the
// forbidden areas refuse taps; the build menu buys, the range indicator sells; the target arrow rides
// on the enemy the drones were sent at.
#include "placement/UIManager.h"

#include "battle/Enemy.h"
#include "defenders/Defender.h"
#include "defenders/RotatebleDefender.h"
#include "defenders/StableDefender.h"
#include "defenders/TechnologicDefender.h"
#include "level/Road.h"
#include "level/UIEnvironment.h"
#include "platform/content/Template.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"
#include "platform/ui/Label.h"

#include <cmath>
#include <string>

namespace game {

namespace {

// A tap this close to a defender on both axes selects it.
constexpr float kSelectionReach = 1.2F;
constexpr engine::Vec2 kRefusedSpot{-3, -3};
// The build menu is treated as a box reaching this far from its spot.
constexpr float kMenuHalfWidth = 3;
constexpr float kMenuHalfHeight = 2;
constexpr float kMenuShift = 2;
constexpr float kArrowSeconds = 1.1F;
constexpr float kForbiddenSignSeconds = 1;
// Two defenders stand on the same spot when their squared distance is below this.
constexpr float kSameSpotSquared = 1e-10F;

bool IsShowing(const engine::Ref<engine::GameObject>& object) {
    const engine::GameObject* target = object.Get();
    return target != nullptr && target->ActiveInHierarchy();
}

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* target = object.Get()) {
        target->SetActive(shown);
    }
}

// One range indicator in place of the other; one already showing is left as it is.
void ShowInsteadOf(const engine::Ref<engine::GameObject>& shown,
                   const engine::Ref<engine::GameObject>& hidden) {
    if (!IsShowing(shown)) {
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

}  // namespace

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
        .Field("fireDefender", &UIManager::fireDefender)
        .Field("toxicDefender", &UIManager::toxicDefender)
        .Field("electricDefender", &UIManager::electricDefender)
        .Field("deceleratorDefender", &UIManager::deceleratorDefender)
        .Field("technologicalDefender", &UIManager::technologicalDefender)
        .State("selectedDefender", &UIManager::selectedDefender)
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
        .State("timerForbiddenAS", &UIManager::timerForbiddenAS)
        .Op("InstantiateFireDefender", &UIManager::InstantiateFireDefender)
        .Op("InstantiateElectricDefender", &UIManager::InstantiateElectricDefender)
        .Op("InstantiateToxicDefender", &UIManager::InstantiateToxicDefender)
        .Op("InstantiateDeleceratorDefender", &UIManager::InstantiateDeleceratorDefender)
        .Op("InstantiateTechnoDefender", &UIManager::InstantiateTechnoDefender)
        .Op("SellDefender", &UIManager::SellDefender)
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
    if (touch.phase != engine::TouchPhase::Ended) {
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

    // An unset forbidden collider never matches the empty ground.
    const engine::Collider2D* found = GetEngine().GetPhysics().OverlapPoint(touchedArea);
    if (found != nullptr && (found == collider1.Get() || found == collider2.Get())) {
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
        KeepChildrenAtAuthoredSize(indicator);
        if (engine::GameObject* shown = indicator.Get()) {
            if (auto* sellPrice = shown->GetComponentInChildren<engine::Label>(true)) {
                sellPrice->SetText(std::to_string(chosen->GetDefenderCost() / 2));
            }
        }
        return nullptr;
    }

    if (IsShowing(circleRangeOfDefender)) {
        SetShown(circleRangeOfDefender, false);
        return nullptr;
    }
    if (IsShowing(squareRangeOfDefender)) {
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
    if (IsShowing(mainBackGround)) {
        HideBuildMenu();
        return;
    }
    if (IsShowing(circleRangeOfDefender) || IsShowing(squareRangeOfDefender)) {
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
    if (!IsShowing(mainBackGround)) {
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
    return spot;
}

engine::Vec2 UIManager::RefuseSpot() {
    HideBuildMenu();
    return kRefusedSpot;
}

void UIManager::CheckManuBackGroundPos(engine::Vec2 spot) {
    engine::GameObject* menu = mainBackGround.Get();
    const engine::Camera* camera = engine::Camera::Main(GetScene());
    if (menu == nullptr || camera == nullptr) {
        return;
    }
    // The camera never moves sideways, so the view's left edge is the level's.
    const float left = 0;
    const float right = cameraWidhtForWorldSpace;
    const float cameraY = camera->Object().Position().y;
    const float bottom = cameraY - camera->orthographicSize;
    const float top = cameraY + camera->orthographicSize;
    const float depth = menu->LocalPosition().z;
    const auto setOffset = [menu, depth](float x, float y) { menu->SetLocalPosition({x, y, depth}); };

    if (spot.x - kMenuHalfWidth < left) {
        setOffset(kMenuShift, 0);
    } else if (spot.x + kMenuHalfWidth > right) {
        setOffset(-kMenuShift, 0);
    }
    if (spot.y + kMenuHalfHeight > top) {
        setOffset(0, -kMenuShift);
    } else if (spot.y - kMenuHalfHeight < bottom) {
        setOffset(0, kMenuShift);
    }
    if (spot.x - kMenuHalfWidth >= left && spot.x + kMenuHalfWidth <= right &&
        spot.y + kMenuHalfHeight <= top && spot.y - kMenuHalfHeight >= bottom) {
        setOffset(0, 0);
    }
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
    if (!IsShowing(arrow)) {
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
    if (!IsShowing(mainBackGround) || !defender) {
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
        if (auto* stable = defenderObject.GetComponent<StableDefender>()) {
            stable->DestroyProjectile();
        } else if (auto* rotating = defenderObject.GetComponent<RotatebleDefender>()) {
            rotating->DestroyProjectile();
        } else if (auto* technologic = defenderObject.GetComponent<TechnologicDefender>()) {
            technologic->DestroyProjectile();
        }
        GetScene().Destroy(&defenderObject);
    }
}

// ---- Helpers ----

UIEnvironment* UIManager::Environment() const {
    const engine::GameObject* environment = uiEnvironment.Get();
    return environment == nullptr ? nullptr : environment->GetComponent<UIEnvironment>();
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

// An indicator is scaled to its defender's range; the sell button and the price on it keep the size and
// the distance from the defender that the scene gave them, whatever the range.
void UIManager::KeepChildrenAtAuthoredSize(const engine::Ref<engine::GameObject>& indicator) {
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
        child->SetLocalPosition({placement.localPosition.x / scale.x, placement.localPosition.y / scale.y,
                                 placement.localPosition.z});
        child->SetLocalScale(
            {placement.localScale.x / scale.x, placement.localScale.y / scale.y, placement.localScale.z});
    }
}

}  // namespace game
