// The drone launcher reads the touches itself and scans the whole enemy list every frame, so it keeps
// working without range contacts and while the game is stopped (a tap still selects then).
#include "defenders/TechnologicDefender.h"

#include "battle/Enemy.h"
#include "defenders/Defender.h"
#include "defenders/KamikazeProjectile.h"
#include "level/UIEnvironment.h"
#include "placement/UIManager.h"
#include "platform/content/TypeRegistry.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

#include <cmath>

namespace game {

namespace {

constexpr float kTapReach = 1;

}  // namespace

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

void TechnologicDefender::Start() {
    transformPaths = Defender::PathPointList(GetScene());
    animator = Object().GetComponent<engine::Animator>();
}

void TechnologicDefender::Update() {
    // A copy, since launching a drone changes the scene while the list is read; kept in a member so that
    // frames allocate nothing once it has grown.
    const std::vector<Enemy*>& current = GetScene().ActiveOf<Enemy>();
    frameEnemies.assign(current.begin(), current.end());
    // The player's choice lasts only while its drone and its enemy are there.
    if (frameEnemies.empty() || !projectiles || !selectedEnemy) {
        canActiveManuelDetection = false;
    }
    CreateProjectileHolder();
    ManualTargetDetection(frameEnemies);
    AutomaticTargetDetection(frameEnemies);
}

void TechnologicDefender::DestroyProjectile() {
    GetScene().Destroy(projectiles.Get());
}

void TechnologicDefender::ManualTargetDetection(const std::vector<Enemy*>& enemies) {
    const engine::Input& input = GetInput();
    if (input.TouchCount() > 0) {
        const engine::Touch& touch = input.GetTouch(0);
        if (const engine::Camera* camera = engine::Camera::Main(GetScene())) {
            touchedArea = camera->ScreenToWorldPoint(engine::Vec3(touch.position, 0)).XY();
        }
        if (touch.phase == engine::TouchPhase::Ended) {
            SelectTappedEnemy(enemies);
        }
    }
    if (Enemy* chosen = selectedEnemy.Get()) {
        InstantiateKamikazeProjectile(chosen);
    }
}

// The last enemy of the list within reach of the tap on both axes becomes the player's choice.
void TechnologicDefender::SelectTappedEnemy(const std::vector<Enemy*>& enemies) {
    for (std::size_t i = enemies.size(); i-- > 0;) {
        Enemy* enemy = enemies[i];
        const engine::Vec2 position = enemy->Object().Position().XY();
        if (std::fabs(position.x - touchedArea.x) > kTapReach ||
            std::fabs(position.y - touchedArea.y) > kTapReach) {
            continue;
        }
        canActiveManuelDetection = true;
        selectedEnemy = enemy;
        const UIEnvironment* hud = GetScene().FindFirst<UIEnvironment>();
        if (hud != nullptr && !hud->GetGameIsStopMode()) {
            if (auto* cursor = GetScene().FindFirst<UIManager>()) {
                cursor->EnableArrowSelection(enemy);
            }
        }
        InstantiateKamikazeProjectile(enemy);
        return;
    }
}

void TechnologicDefender::AutomaticTargetDetection(const std::vector<Enemy*>& enemies) {
    if (canActiveManuelDetection) {
        return;
    }
    canSelectNewEnemy = true;
    Enemy* target = nullptr;
    // Path points outside, enemies inside: the latest path point with any enemy on its lines decides.
    for (std::size_t j = transformPaths.size(); j-- > 0 && canSelectNewEnemy;) {
        const engine::GameObject* point = transformPaths[j].Get();
        if (point == nullptr) {
            continue;
        }
        const engine::Vec2 node = point->Position().XY();
        for (std::size_t i = enemies.size(); i-- > 0;) {
            if (Defender::AlignedWithPathPoint(enemies[i]->Object().Position().XY(), node)) {
                target = enemies[i];
                canSelectNewEnemy = false;
                break;
            }
        }
    }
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
    if (!projectiles) {
        engine::Animator* attack = animator.Get();
        if (attack != nullptr) {
            attack->SetBool("isAttack", true);
        }
        if (canCreateProjectile && projectile) {
            engine::GameObject& self = Object();
            const engine::GameObject* launchPoint = self.Child(1);
            const engine::Vec3 launch = launchPoint != nullptr ? launchPoint->Position() : self.Position();
            engine::GameObject& drone = GetScene().Instantiate(*projectile.Get(), launch, 0);
            projectiles = &drone;
            if (auto* flight = drone.GetComponent<KamikazeProjectile>()) {
                flight->AttachAnEnemy(target);
            }
            canCreateProjectile = false;
            if (attack != nullptr) {
                attack->SetBool("isAttack", false);
            }
            drone.SetParent(projectileHolder.Get());
        }
    }
    if (engine::GameObject* drone = projectiles.Get()) {
        if (auto* flight = drone->GetComponent<KamikazeProjectile>()) {
            flight->AttachAnEnemy(target);
        }
    }
}

void TechnologicDefender::CreateProjectileHolder() {
    projectileHolder = &GetScene().FindOrCreateObject(PROJECTILE_HOLDER_NAME);
}

}  // namespace game
