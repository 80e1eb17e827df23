// The placement cursor: turns a tap into a build spot (snapped beside defenders and the road, with the
// build menu kept on screen) or a defender selection (range indicator and sell price), refuses the road
// and the forbidden areas, buys and sells defenders, and marks the drones' target with the arrow.
#pragma once

#include "placement/DefenderKind.h"
#include "platform/content/TypeBuilderFwd.h"
#include "platform/core/Math.h"
#include "platform/physics/Collider2D.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Template.h"

#include <array>
#include <vector>

namespace game {

class Defender;
class Enemy;
class UIEnvironment;

class UIManager final : public engine::Component {
public:
    static void Reflect(engine::TypeBuilder<UIManager>& type);

    // Buy and sell actions of the build menu and the range indicator.
    void InstantiateFireDefender();
    void InstantiateElectricDefender();
    void InstantiateToxicDefender();
    void InstantiateDeleceratorDefender();
    void InstantiateTechnoDefender();
    void SellDefender();

    void EnableArrowSelection(Enemy* target);
    bool GetArrowSelection() const { return allowArrowMark; }
    void SetArrowSelection(bool state) { allowArrowMark = state; }
    bool getHelpUIisActive() const { return helpLevelPanelIsActive; }
    void SetHelpLevelPanelIsActive(bool state) { helpLevelPanelIsActive = state; }
    void DisableAllowShowCanvas() { allowShowCanvas = false; }
    void SetAllowForbiddenAS(bool state) { allowForbiddenAS = state; }

    // Every kind of defender the build menu offers, one row each.
    static const std::array<DefenderKind, 5>& DefenderKinds();

    // Road bands from consecutive path nodes; the last entry is always empty.
    static std::vector<engine::Rect> DrawRoadWayRectangles(const std::vector<engine::Vec2>& nodes);

    void Start() override;
    void Update() override;

    // Authored in the level scene.
    engine::Ref<engine::GameObject> mainBackGround;
    engine::Ref<engine::GameObject> selectedPlace;
    engine::Ref<engine::GameObject> circleRangeOfDefender;
    engine::Ref<engine::GameObject> squareRangeOfDefender;
    engine::Ref<engine::GameObject> arrow;
    engine::Ref<engine::GameObject> forbiddenAreaSign;
    engine::Ref<engine::Collider2D> collider1;
    engine::Ref<engine::Collider2D> collider2;
    float cameraWidhtForWorldSpace = 10.8F;
    // The head-up display's top bar: the play area ends at its lower edge.
    engine::Ref<engine::GameObject> topBar;
    engine::TemplateRef fireDefender;
    engine::TemplateRef toxicDefender;
    engine::TemplateRef electricDefender;
    engine::TemplateRef deceleratorDefender;
    engine::TemplateRef technologicalDefender;

private:
    // Where a range indicator's child sits and how big it is, as authored.
    struct AuthoredPlacement {
        engine::Ref<engine::GameObject> indicator;
        engine::Ref<engine::GameObject> child;
        engine::Vec3 localPosition;
        engine::Vec3 localScale;
    };

    // The three per-frame steps.
    void ShowArrowSelection();
    void ShowForbiddenArea(engine::Vec2 point);
    void GestureDetector();

    engine::GameObject* GetSelectedPlaceTransform(engine::Vec2 point);
    engine::GameObject* CheckIsOverloapTheRoad();
    void StateOfUIManagerCanvas(engine::GameObject* placementCursor);
    engine::Vec2 determineSelectedPozisition(engine::Vec2 point);
    void CheckManuBackGroundPos(engine::Vec2 spot);
    void BuyDefender(const engine::TemplateRef& defender);
    bool PurchaseDefender(int price) const;

    UIEnvironment* Environment() const;
    engine::Rect VisiblePlayArea() const;
    bool OverForbiddenArea(const engine::Rect& footprint) const;
    bool DefenderWithinReach(engine::Vec2 point) const;
    engine::Vec2 SellButtonOffset(const engine::GameObject& selected, engine::Vec2 buttonSize,
                                  float authoredDistance) const;
    std::vector<engine::Rect> RoadRectangles() const;
    void StartForbiddenSign(engine::Vec2 point);
    void HideBuildMenu();
    void HideRangeIndicators();
    engine::Vec2 RefuseSpot();
    void RememberAuthoredPlacement(const engine::Ref<engine::GameObject>& indicator);
    void KeepChildrenAtAuthoredSize(const engine::Ref<engine::GameObject>& indicator,
                                    const engine::GameObject& selected);

    // Working state, with its creation defaults.
    engine::Vec3 selectedDefender;
    engine::Vec2 touchedArea;
    engine::Vec2 clickedCanvasPos;
    engine::Ref<engine::GameObject> uiEnvironment;
    engine::Ref<Enemy> selectedEnemy;
    std::vector<engine::Ref<Defender>> tempDefender;
    std::vector<engine::Ref<engine::GameObject>> paths;
    bool helpLevelPanelIsActive = false;
    bool allowShowCanvas = true;
    bool allowArrowMark = false;
    bool allowForbiddenAS = false;
    float timer = 0;
    float timerForbiddenAS = 0;

    std::vector<AuthoredPlacement> indicatorChildren;
};

}  // namespace game
