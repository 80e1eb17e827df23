// The drone launcher reads the touches itself and scans the whole enemy list every frame, so it keeps
// working without range contacts and while the game is stopped (a tap still selects then).
#include "defenders/TechnologicDefender.h"

#include "battle/Enemy.h"
#include "defenders/FrameEnemies.h"
#include "defenders/KamikazeProjectile.h"
#include "defenders/Targeting.h"
#include "level/Road.h"
#include "level/UIEnvironment.h"
#include "placement/UIManager.h"
#include "platform/content/TypeRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace game {

// Picks a target each frame and keeps one drone flying at it. Update takes the frame's shared
// enemy list, lets the manual step handle a tap and then the automatic step search the road; both
// hand their target to InstantiateKamikazeProjectile, which launches or re-aims the drone.
// canActiveManuelDetection, raised by a tap that hits an enemy, holds the automatic step back. A
// launch also needs canCreateProjectile, which SetCanCreateProjectile raises, so the pace comes
// from outside Update.
void TechnologicDefender::Reflect(engine::TypeBuilder<TechnologicDefender>& type) {
    type.Field("projectile", &TechnologicDefender::projectile)
        .State("transformPaths", &TechnologicDefender::transformPaths)
        .State("detectedEnemy", &TechnologicDefender::detectedEnemy)
        .State("selectedEnemy", &TechnologicDefender::selectedEnemy)
        .State("projectiles", &TechnologicDefender::projectiles)
        .State("projectileHolder", &TechnologicDefender::projectileHolder)
        .State("touchedArea", &TechnologicDefender::touchedArea)
        .State("animator", &TechnologicDefender::animator)
        .State("canSelectNewEnemy", &TechnologicDefender::canSelectNewEnemy)
        .State("canCreateProjectile", &TechnologicDefender::canCreateProjectile)
        .State("canActiveManuelDetection", &TechnologicDefender::canActiveManuelDetection)
        .Op("SetCanCreateProjectile", &TechnologicDefender::SetCanCreateProjectile);
}

// The points are gathered once, so a path node activated later is not aimed along. Their order
// matters: AlignedAnywhere tries them from the last.
void TechnologicDefender::Start() {
    transformPaths = RoadPoints(GetScene());
    animator = Object().GetComponent<engine::Animator>();
}

void TechnologicDefender::Update() {
    // A copy, since launching a drone changes the scene while the list is read; the pads share it, and
    // frames allocate nothing once it has grown.
    engine::Engine& engine = GetEngine();
    if (sharedEnemies == nullptr) {
        sharedEnemies = &engine.Shared<FrameEnemies>();
    }
    const std::vector<Enemy*>& frameEnemies = sharedEnemies->Of(GetScene(), engine.FrameNumber());
    // The player's choice lasts only while its drone and its enemy are there.
    if (frameEnemies.empty() || !projectiles || !selectedEnemy) {
        // Clearing the flag before both steps lets the automatic search resume in this same frame.
        canActiveManuelDetection = false;
    }
    CreateProjectileHolder();
    // Manual goes first so that a tap raises the flag before the automatic step tests it;
    // otherwise the road's target would replace the tapped one in the same frame.
    ManualTargetDetection(frameEnemies);
    AutomaticTargetDetection(frameEnemies);
}

void TechnologicDefender::ManualTargetDetection(const std::vector<Enemy*>& enemies) {
    const engine::Input& input = GetInput();
    if (input.TouchCount() > 0) {
        const engine::Touch& touch = input.GetTouch(0);
        if (const engine::Camera* camera = engine::Camera::Main(GetScene())) {
            // Updated in every phase of the touch, so on release it already holds the point where
            // the finger lifted.
            touchedArea = camera->ScreenToWorldPoint(engine::Vec3(touch.position, 0)).XY();
        }
        if (touch.phase == engine::TouchPhase::Ended) {
            SelectTappedEnemy(enemies);
        }
    }
    // Runs with or without a touch, so the drone keeps being sent after the chosen enemy on later
    // frames.
    if (Enemy* chosen = selectedEnemy.Get()) {
        InstantiateKamikazeProjectile(chosen);
    }
}

// The last enemy of the list within reach of the tap on both axes becomes the player's choice.
void TechnologicDefender::SelectTappedEnemy(const std::vector<Enemy*>& enemies) {
    // Reach is 1 on each axis: a tap at (3, 2) takes an enemy at (3.8, 1.4) but not one at (4.2,
    // 2). A miss leaves the earlier choice as it was.
    Enemy* enemy = TappedEnemy(enemies, touchedArea);
    if (enemy == nullptr) {
        return;
    }
    canActiveManuelDetection = true;
    selectedEnemy = enemy;
    const UIEnvironment* hud = GetScene().FindFirst<UIEnvironment>();
    // Only the arrow depends on the game running; the choice and the drone's aim apply in stop
    // mode too.
    if (hud != nullptr && !hud->GetGameIsStopMode()) {
        if (auto* cursor = GetScene().FindFirst<UIManager>()) {
            cursor->EnableArrowSelection(enemy);
        }
    }
    InstantiateKamikazeProjectile(enemy);
}

void TechnologicDefender::AutomaticTargetDetection(const std::vector<Enemy*>& enemies) {
    if (canActiveManuelDetection) {
        return;
    }
    Enemy* target = AlignedAnywhere(enemies, transformPaths, canSelectNewEnemy);
    if (target != nullptr) {
        detectedEnemy = target;
        InstantiateKamikazeProjectile(target);
    } else {
        canSelectNewEnemy = true;
        detectedEnemy = nullptr;
    }
}

void TechnologicDefender::InstantiateKamikazeProjectile(Enemy* target) {
    if (target == nullptr || !target->Object().Exists()) {
        return;
    }
    // With no drone out, each call keeps the attack animation on until the launch is allowed.
    if (!projectiles) {
        engine::Animator* attack = animator.Get();
        if (attack != nullptr) {
            attack->SetBool("isAttack", true);
        }
        if (canCreateProjectile && projectile) {
            engine::GameObject& drone = SpawnProjectile(GetScene(), *projectile.Get(), LaunchPoint(Object()),
                                                        0, projectiles, projectileHolder);
            if (auto* flight = drone.GetComponent<KamikazeProjectile>()) {
                flight->AttachAnEnemy(target);
            }
            // One permission pays for one drone; the next launch waits for SetCanCreateProjectile
            // again.
            canCreateProjectile = false;
            if (attack != nullptr) {
                attack->SetBool("isAttack", false);
            }
        }
    }
    // A drone already in flight is given the target on every call, which is how it follows a
    // change of choice.
    if (engine::GameObject* drone = projectiles.Get()) {
        if (auto* flight = drone->GetComponent<KamikazeProjectile>()) {
            flight->AttachAnEnemy(target);
        }
    }
}

}  // namespace game
