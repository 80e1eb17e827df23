// One behaviour for the three towers that do not turn; the tower's name says which one it is. The
// electric beam hurts on every range contact, the toxic tower keeps one cloud on its target's side, and
// the decelerator launches one shell for each permission its attack animation gives.
#include "defenders/StableDefender.h"

#include "battle/Enemy.h"
#include "defenders/KindTag.h"
#include "defenders/Projectile.h"
#include "defenders/Targeting.h"
#include "defenders/ToxicCloud.h"
#include "level/Road.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/TypeRegistry.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"

#include <array>
#include <string_view>
#include <utility>

namespace game {

// AllowDeceleratorProjectile is registered by name because the attack animation calls it. The
// tower kind is not listed as state: Awake works it out again from the object's name.
void StableDefender::Reflect(engine::TypeBuilder<StableDefender>& type) {
    type.Field("projectile", &StableDefender::projectile)
        .Field("electricDamage", &StableDefender::electricDamage)
        .Field("electricEffect", &StableDefender::electricEffect)
        .State("transformPaths", &StableDefender::transformPaths)
        .State("canSelectNewEnemy", &StableDefender::canSelectNewEnemy)
        .State("canFireDeceleratorProjectile", &StableDefender::canFireDeceleratorProjectile)
        .State("detectedEnemy", &StableDefender::detectedEnemy)
        .State("projectiles", &StableDefender::projectiles)
        .State("projectileHolder", &StableDefender::projectileHolder)
        .State("animator", &StableDefender::animator)
        .State("canCreateNewProjectile", &StableDefender::canCreateNewProjectile)
        .Op("AllowDeceleratorProjectile", &StableDefender::AllowDeceleratorProjectile);
}

void StableDefender::Awake() {
    // Must come before anything that switches on the kind; until then the member holds its
    // default, Toxic.
    tower = TowerOf(Object());
    // The beam is off until the first target, also in the frame before a new tower starts.
    if (tower == Tower::Electric) {
        if (auto* line = Object().GetComponentInChildren<engine::LineRenderer>(true)) {
            line->SetEnabled(false);
        }
    }
}

StableDefender::Tower StableDefender::TowerOf(const engine::GameObject& object) {
    // In the order a name is tried; a name with none of the tags is a toxic tower's.
    static constexpr std::array<std::pair<std::string_view, Tower>, 3> kTowers{{
        {kElectricTag, Tower::Electric},
        {kDeceTag, Tower::Decelerator},
        {kToxicTag, Tower::Toxic},
    }};
    return KindFromTags(object, kTowers, Tower::Toxic);
}

// The animator may be missing, so its users test it for null before use.
void StableDefender::Start() {
    transformPaths = RoadPoints(GetScene());
    animator = Object().GetComponent<engine::Animator>();
}

void StableDefender::Update() {
    // Tied to the kept projectile: while it exists the toxic tower gets no second cloud. The
    // decelerator does not read this flag and waits for its animation's permission instead.
    if (!projectiles) {
        canCreateNewProjectile = true;
    }
}

void StableDefender::UpdateTarget() {
    Enemy* target = ChooseTarget(*this, transformPaths, canSelectNewEnemy, choice);
    if (target != nullptr) {
        // The contact that settled the choice made the target the detected enemy too.
        if (StillHolds(settled) && projectileHolder) {
            return;
        }
        detectedEnemy = target;
        CountingFire();
    } else {
        canSelectNewEnemy = true;
        detectedEnemy = nullptr;
    }
}

void StableDefender::OutOfBoundEnemy() {
    engine::GameObject& self = Object();
    switch (tower) {
        case Tower::Electric: {
            auto* line = self.GetComponentInChildren<engine::LineRenderer>(true);
            const bool shown = line != nullptr && line->Enabled();
            if (shown || !GetScene().AnyActive<Enemy>()) {
                beamShown = {};
                if (line != nullptr) {
                    line->SetEnabled(false);
                }
                if (engine::ParticleSystem* sparks = electricEffect.Get()) {
                    sparks->Stop();
                }
                if (auto* sound = self.GetComponent<engine::AudioSource>()) {
                    sound->SetEnabled(false);
                }
            }
            break;
        }
        case Tower::Toxic:
            if (engine::GameObject* cloud = projectiles.Get()) {
                if (auto* flow = cloud->GetComponent<Projectile>()) {
                    flow->setCanDestroyObject(true);
                }
            }
            break;
        case Tower::Decelerator:
            // Leaving the range also withdraws a shot the animation has already allowed.
            if (engine::Animator* attack = animator.Get()) {
                attack->SetBool("isAttack", false);
            }
            canFireDeceleratorProjectile = false;
            break;
    }
}

void StableDefender::Settle() {
    if (choice.step != 0) {
        settled = ThisChoice();
    }
}

// The holder has to exist before Fire, because the spawn puts the new projectile under it.
void StableDefender::CountingFire() {
    if (!projectileHolder) {
        CreateProjectileHolder();
    }
    Fire(detectedEnemy.Get());
}

void StableDefender::Fire(Enemy* target) {
    if (target == nullptr || !target->Object().Exists()) {
        return;
    }
    // Every range contact fires, so the launch point is worked out only where a shot needs it.
    switch (tower) {
        case Tower::Electric:
            FireBeam(*target);
            break;
        case Tower::Decelerator:
            FireShell(*target);
            break;
        case Tower::Toxic:
            FireCloud(*target);
            break;
    }
}

void StableDefender::FireBeam(Enemy& target) {
    engine::GameObject& self = Object();
    const engine::Vec3 targetPosition = target.Object().Position();
    const float damage = electricDamage * GetTime().DeltaTime();
    if (StillHolds(beamShown.drawnFor) && beamShown.targetAt == targetPosition) {
        target.TakeDamege(damage);
        return;
    }
    auto* line = self.GetComponentInChildren<engine::LineRenderer>(true);
    engine::ParticleSystem* sparks = electricEffect.Get();
    if (line != nullptr) {
        line->SetPosition(0, LaunchPoint(self));
        line->SetPosition(1, targetPosition);
        if (!line->Enabled()) {
            line->SetEnabled(true);
            if (sparks != nullptr) {
                sparks->Play();
            }
            if (auto* sound = self.GetComponent<engine::AudioSource>()) {
                sound->SetEnabled(true);
            }
        }
    }
    target.TakeDamege(damage);
    if (sparks != nullptr) {
        sparks->Object().SetPosition(targetPosition);
    }
    // Kept only for a beam drawn in a physics step; an exit in the step that hides it forgets it.
    beamShown = {};
    if (line != nullptr && line->Enabled() && choice.step != 0) {
        beamShown = {ThisChoice(), targetPosition};
    }
}

void StableDefender::FireShell(const Enemy& target) {
    engine::Animator* attack = animator.Get();
    if (attack != nullptr) {
        attack->SetBool("isAttack", true);
    }
    if (!canFireDeceleratorProjectile || !projectile) {
        Settle();
        return;
    }
    const engine::Vec3 targetPosition = target.Object().Position();
    engine::GameObject& shell = SpawnProjectile(GetScene(), *projectile.Get(), LaunchPoint(Object()), 0,
                                                projectiles, projectileHolder);
    if (auto* flight = shell.GetComponent<Projectile>()) {
        // The shell flies to where the target stands now, not after it.
        flight->InformEnemyPositionForDeceProjectile(targetPosition.XY());
    }
    canFireDeceleratorProjectile = false;
    if (attack != nullptr) {
        attack->SetBool("isAttack", false);
    }
}

void StableDefender::FireCloud(Enemy& target) {
    engine::GameObject& self = Object();
    if (canCreateNewProjectile && projectile) {
        const engine::Vec3 launch = LaunchPoint(self);
        const float dy = self.Position().y - target.Object().Position().y;
        engine::GameObject* cloud = nullptr;
        int sortingOrder = 0;
        if (dy < -kToxicCloudLevelBand) {
            cloud = &SpawnProjectile(GetScene(), *projectile.Get(),
                                     {launch.x, launch.y + kToxicCloudSpawnRise, launch.z}, 180, projectiles,
                                     projectileHolder);
            sortingOrder = 1;
        } else if (dy > kToxicCloudLevelBand) {
            cloud = &SpawnProjectile(GetScene(), *projectile.Get(), launch, 0, projectiles, projectileHolder);
            sortingOrder = 3;
        }
        if (cloud != nullptr) {
            if (auto* sprite = cloud->GetComponentInChildren<engine::SpriteRenderer>()) {
                sprite->sortingOrder = sortingOrder;
            }
        }
    }
    canCreateNewProjectile = false;
    if (engine::GameObject* cloud = projectiles.Get()) {
        if (auto* smoke = cloud->GetComponent<Projectile>()) {
            // The one cloud follows whichever target the tower chose last.
            smoke->setNeededInfoForToxicProjectile(&self, &target);
        }
    }
    Settle();
}

}  // namespace game
