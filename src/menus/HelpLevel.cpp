#include "menus/HelpLevel.h"

#include "menus/HelpLevelAtackerSpawner.h"
#include "placement/UIManager.h"
#include "platform/content/TypeRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Shown.h"
#include "platform/time/Time.h"

namespace game {

namespace {

// How long a window opened by a page keeps the spawner on, in game seconds.
constexpr float kSpawnWindowSeconds = 4;

using engine::SetShown;

}  // namespace

void HelpLevel::Reflect(engine::TypeBuilder<HelpLevel>& type) {
    type.Field("textBackground", &HelpLevel::textBackground)
        .Field("text1", &HelpLevel::text1)
        .Field("text2", &HelpLevel::text2)
        .Field("text3", &HelpLevel::text3)
        .Field("text4", &HelpLevel::text4)
        .Field("text5", &HelpLevel::text5)
        .Field("text6", &HelpLevel::text6)
        .Field("text7", &HelpLevel::text7)
        .Field("text8", &HelpLevel::text8)
        .Field("text9", &HelpLevel::text9)
        .Field("helperSelector", &HelpLevel::helperSelector)
        .Field("electricDef", &HelpLevel::electricDef)
        .Field("fireDef", &HelpLevel::fireDef)
        .Field("deceleraDef", &HelpLevel::deceleraDef)
        .Field("technoDef", &HelpLevel::technoDef)
        .Field("toxicDef", &HelpLevel::toxicDef)
        .State("attackerSpawner", &HelpLevel::attackerSpawner)
        .State("uiManager", &HelpLevel::uiManager)
        .State("textIndex", &HelpLevel::textIndex)
        .State("timer", &HelpLevel::timer)
        .State("canSpawnEnemy", &HelpLevel::canSpawnEnemy)
        .State("isNeedToSpawnControl", &HelpLevel::isNeedToSpawnControl)
        .Op("NextButton", &HelpLevel::NextButton);
}

void HelpLevel::Start() {
    attackerSpawner = GetScene().FindFirst<HelpLevelAtackerSpawner>();
    uiManager = GetScene().FindFirst<UIManager>();
    SetSpawnerOn(false);
    // Taps must not open the build menu while a page is up.
    if (UIManager* manager = uiManager.Get()) {
        manager->SetHelpLevelPanelIsActive(true);
    }
}

void HelpLevel::Update() {
    ControlSpawnEnemy();
}

void HelpLevel::NextButton() {
    const int pressed = textIndex;
    ++textIndex;
    switch (pressed) {
        case 0:
            SetShown({&text1}, false);
            SetShown({&text2, &toxicDef}, true);
            canSpawnEnemy = true;
            break;
        case 1:
            SetShown({&text2, &toxicDef}, false);
            SetShown({&text3, &fireDef, &deceleraDef, &electricDef}, true);
            canSpawnEnemy = true;
            break;
        case 2:
            SetShown({&text3, &fireDef, &deceleraDef, &electricDef}, false);
            SetShown({&text4, &technoDef}, true);
            break;
        case 3:
            SetShown({&text4}, false);
            SetShown({&text5}, true);
            canSpawnEnemy = true;
            break;
        case 4:
            SetShown({&text5, &technoDef}, false);
            SetShown({&text6, &helperSelector}, true);
            break;
        case 5:
            SetShown({&text6, &helperSelector}, false);
            SetShown({&text7}, true);
            break;
        case 6:
            SetShown({&text7}, false);
            SetShown({&text8}, true);
            break;
        case 7:
            SetShown({&text8}, false);
            SetShown({&text9}, true);
            break;
        case 8:
            SetShown({&text9, &textBackground}, false);
            // The pages are over: from now on the spawner runs freely and taps build again.
            isNeedToSpawnControl = false;
            SetSpawnerOn(true);
            if (UIManager* manager = uiManager.Get()) {
                manager->SetHelpLevelPanelIsActive(false);
                // The placement cursor takes its tap after the buttons: without this the release that
                // pressed the arrow would open the build menu beneath it.
                manager->DisableAllowShowCanvas();
            }
            break;
        default:
            break;
    }
}

void HelpLevel::ControlSpawnEnemy() {
    if (!isNeedToSpawnControl) {
        return;
    }
    // The windows only gate the start of waves; a wave already spawning goes on after its window closes.
    if (!canSpawnEnemy) {
        SetSpawnerOn(false);
    } else if (timer >= kSpawnWindowSeconds) {
        canSpawnEnemy = false;
        SetSpawnerOn(false);
        timer = 0;
    } else {
        timer += GetTime().DeltaTime();
        SetSpawnerOn(true);
    }
}

void HelpLevel::SetSpawnerOn(bool state) {
    if (HelpLevelAtackerSpawner* spawner = attackerSpawner.Get()) {
        spawner->SetCanSpawnable(state);
    }
}

}  // namespace game
