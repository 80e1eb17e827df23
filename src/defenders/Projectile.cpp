// Projectiles know their kind only by the tags of their names, so one component serves the stream, the cloud,
// the shell and the drone. Contact damage of the stream and the cloud is dealt here; the shell's and the
// drone's blast damage is read and applied by the enemy.
#include "defenders/Projectile.h"

#include "battle/Enemy.h"
#include "defenders/KindTag.h"
#include "defenders/ToxicCloud.h"
#include "platform/content/TypeRegistry.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"

#include <array>
#include <string_view>
#include <utility>

namespace game {

namespace {

// Seconds between the Update that finds a cloud out of contact and its removal.
constexpr float kToxicDestroyDelay = 0.5F;

}  // namespace

// The kind is not listed, since Awake derives it from the object's name.
void Projectile::Reflect(engine::TypeBuilder<Projectile>& type) {
    type.Field("fireDamage", &Projectile::fireDamage)
        .Field("toxicSmokeDamage", &Projectile::toxicSmokeDamage)
        .Field("deceleratorDamage", &Projectile::deceleratorDamage)
        .Field("kamikazeDamage", &Projectile::kamikazeDamage)
        .Field("toxicEffectDestroyTime", &Projectile::toxicEffectDestroyTime)
        .Field("enemySlowDownTime", &Projectile::enemySlowDownTime)
        .Field("enemySlowDownRate", &Projectile::enemySlowDownRate)
        .Field("speed", &Projectile::speed)
        .State("transformHeaderPlace", &Projectile::transformHeaderPlace)
        .State("enemyPlaceForDeceProjectile", &Projectile::enemyPlaceForDeceProjectile)
        .State("detectedEnemy", &Projectile::detectedEnemy)
        .State("canDestroyObject", &Projectile::canDestroyObject)
        .State("canStopDeceProjectileMotion", &Projectile::canStopDeceProjectileMotion)
        .State("deceProjectileAnimator", &Projectile::deceProjectileAnimator)
        .Op("DestroyDeceProjectile", &Projectile::DestroyDeceProjectile);
}

// Despite the name, what is kept is the gun. MoveUnstableProjectile reads its rotation and its
// first child's position every frame, so the stream follows the gun as it turns.
void Projectile::attachEnemyToFollow(engine::GameObject* gunPlace) {
    transformHeaderPlace = gunPlace;
}

// The tower goes into the same field that holds the gun for a stream. The cloud is not placed
// until both references are set, and it stays put if either is lost.
void Projectile::setNeededInfoForToxicProjectile(engine::GameObject* tower, Enemy* target) {
    transformHeaderPlace = tower;
    detectedEnemy = target;
}

// This is a fixed point, not a reference to the enemy, so the shell does not follow a target that
// walks on.
void Projectile::InformEnemyPositionForDeceProjectile(engine::Vec2 position) {
    enemyPlaceForDeceProjectile = position;
}

void Projectile::DestroyDeceProjectile() {
    if (engine::Animator* animator = deceProjectileAnimator.Get()) {
        animator->SetBool("makeExplosion", false);
    }
    GetScene().Destroy(&Object());
}

void Projectile::Awake() {
    // The contact handlers and Update branch on kind, so it is settled once here instead of
    // searching the name on each call.
    kind = KindOf(Object());
}

Projectile::Kind Projectile::KindOf(const engine::GameObject& object) {
    // In the order a name is tried; a name with none of the tags is a drone's.
    static constexpr std::array<std::pair<std::string_view, Kind>, 3> kKinds{{
        {kFireTag, Kind::FireStream},
        {kToxicTag, Kind::ToxicCloud},
        {kDeceTag, Kind::DeceleratorShell},
    }};
    return KindFromTags(object, kKinds, Kind::Drone);
}

void Projectile::Start() {
    deceProjectileAnimator = Object().GetComponent<engine::Animator>();
}

void Projectile::OnTriggerStay2D(engine::Collider2D& other) {
    const bool burns = kind == Kind::FireStream;
    if (burns || kind == Kind::ToxicCloud) {
        auto* enemy = other.Object().GetComponent<Enemy>();
        if (enemy == nullptr) {
            // Leaving before the flag is cleared means that touching something other than an enemy
            // does not keep a stream or cloud alive.
            return;
        }
        // The damage values are per second: 10 with a frame time of 0.02 takes 0.2 per contact.
        // Each enemy touched is charged separately.
        enemy->TakeDamege((burns ? fireDamage : toxicSmokeDamage) * GetTime().DeltaTime());
    }
    canDestroyObject = false;
}

void Projectile::OnTriggerExit2D(const engine::TriggerExit2D& /*exit*/) {
    // Any collider leaving sets the flag, even with other enemies still inside; a later contact
    // with one of them clears it again if it arrives before Update looks.
    canDestroyObject = true;
}

void Projectile::Update() {
    engine::GameObject& self = Object();
    // A stream goes at once and a cloud after its delay. A shell or drone is not removed here, but
    // it skips the rest of Update while the flag is set.
    if (canDestroyObject) {
        if (kind == Kind::ToxicCloud) {
            // Later contacts must not keep a cloud alive once its end has been set.
            if (!destructionScheduled) {
                destructionScheduled = true;
                GetScene().Destroy(&self, kToxicDestroyDelay);
            }
        } else if (kind == Kind::FireStream) {
            GetScene().Destroy(&self);
        }
        return;
    }
    // With no active enemy left in the scene, a projectile of any kind is removed, even in
    // mid-flight.
    if (!GetScene().AnyActive<Enemy>()) {
        GetScene().Destroy(&self);
        return;
    }
    // Both calls test the kind themselves, so at most one of them acts; a drone passes through
    // both and is moved by KamikazeProjectile.
    MoveUnstableProjectile();
    MoveStableProjectile();
}

void Projectile::MoveUnstableProjectile() {
    engine::GameObject& self = Object();
    if (kind == Kind::FireStream) {
        engine::GameObject* gun = transformHeaderPlace.Get();
        // The muzzle is found by position among the gun's children, so the child order in the
        // template matters: it must come first.
        engine::GameObject* muzzle = gun == nullptr ? nullptr : gun->Child(0);
        if (muzzle == nullptr) {
            return;
        }
        self.SetPosition(muzzle->Position());
        self.SetRotation(gun->Rotation());
    } else if (kind == Kind::DeceleratorShell && canStopDeceProjectileMotion) {
        const float step = speed * GetTime().DeltaTime();
        const engine::Vec2 now =
            engine::Vec2::MoveTowards(self.Position().XY(), enemyPlaceForDeceProjectile, step);
        self.SetPosition(engine::Vec3(now, 0));
        // Tested after the move, so the shell may stop up to one step short: at speed 8 and 0.02
        // seconds the step is 0.16, and from 0.3 away it moves to 0.14 away and explodes there.
        if (engine::Vec2::Distance(now, enemyPlaceForDeceProjectile) <= step) {
            if (engine::Animator* animator = deceProjectileAnimator.Get()) {
                animator->SetBool("makeExplosion", true);
            }
            if (auto* blast = self.GetComponent<engine::CircleCollider2D>()) {
                blast->SetEnabled(true);
            }
            // Ends the flight, so the explosion is started and the blast collider enabled just
            // once.
            canStopDeceProjectileMotion = false;
        }
    }
}

void Projectile::MoveStableProjectile() {
    engine::GameObject& self = Object();
    engine::GameObject* tower = transformHeaderPlace.Get();
    Enemy* target = detectedEnemy.Get();
    if (kind != Kind::ToxicCloud || tower == nullptr || target == nullptr) {
        return;
    }
    // Second child of the tower, so here too the order of children matters.
    engine::GameObject* launchPoint = tower->Child(1);
    if (launchPoint == nullptr) {
        return;
    }
    // Negative when the target is higher: a tower at y 3 and a target at y 5 give -2. When neither
    // test below passes, the cloud keeps its last place, turn and drawing order.
    const float dy = tower->Position().y - target->Object().Position().y;
    auto* sprite = self.GetComponentInChildren<engine::SpriteRenderer>();
    const engine::Vec3 base = launchPoint->Position();
    if (dy < -kToxicCloudLevelBand) {
        // Above the tower the cloud is drawn behind it.
        if (sprite != nullptr) {
            sprite->sortingOrder = 4;
        }
        self.SetPosition({base.x, base.y + kToxicCloudRise, base.z});
        self.SetRotation(180);
    } else if (dy > kToxicCloudLevelBand) {
        if (sprite != nullptr) {
            // Drawing order 6 here against 4 above the tower puts the lower cloud in front. A
            // missing sprite skips only this, and the cloud is still moved.
            sprite->sortingOrder = 6;
        }
        self.SetPosition(base);
        self.SetRotation(0);
    }
}

}  // namespace game
