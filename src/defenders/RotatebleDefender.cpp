// The fire turret's barrel follows its target by a limited step per contact. Angles are degrees about z
// with 0 pointing down the screen, 90 right, 180 up and -90 left; the seam at +-180 lies straight up,
// so a target that crosses over the top is followed with fixed steps across the seam instead of the
// long way round.
#include "defenders/RotatebleDefender.h"

#include "battle/Enemy.h"
#include "defenders/Projectile.h"
#include "defenders/Targeting.h"
#include "level/Road.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/Math.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"

#include <cmath>
#include <cstring>

namespace game {

namespace {

// Degrees per contact, not scaled by the frame time as the ordinary step is.
constexpr float kOverTheTopStep = 3;

}  // namespace

// The remembered bearing is not registered; it is worked out again whenever its stored bits do not
// match.
void RotatebleDefender::Reflect(engine::TypeBuilder<RotatebleDefender>& type) {
    type.Field("gunPlace", &RotatebleDefender::gunPlace)
        .Field("projectile", &RotatebleDefender::projectile)
        .Field("angularSpeed", &RotatebleDefender::angularSpeed)
        .State("oldAngle", &RotatebleDefender::oldAngle)
        .State("eksiYukseksendenArtiYukseksene", &RotatebleDefender::eksiYukseksendenArtiYukseksene)
        .State("artiYukseksendenEksiYukseksene", &RotatebleDefender::artiYukseksendenEksiYukseksene)
        .State("canSelectNewEnemy", &RotatebleDefender::canSelectNewEnemy)
        .State("canCreateNewProjectile", &RotatebleDefender::canCreateNewProjectile)
        .State("transformPaths", &RotatebleDefender::transformPaths)
        .State("detectedEnemy", &RotatebleDefender::detectedEnemy)
        .State("projectiles", &RotatebleDefender::projectiles)
        .State("projectileHolder", &RotatebleDefender::projectileHolder);
}

void RotatebleDefender::Start() {
    transformPaths = RoadPoints(GetScene());
    canCreateNewProjectile = true;
}

void RotatebleDefender::Update() {
    // A new stream only once the current one is gone or has lost contact (it removes itself then).
    const engine::GameObject* stream = projectiles.Get();
    // A kept object without a Projectile component counts as no stream.
    const Projectile* live = stream == nullptr ? nullptr : stream->GetComponent<Projectile>();
    canCreateNewProjectile = live == nullptr || live->getCanDestroyObject();
}

// Runs once per range contact, so several contacts in one physics step turn the barrel several
// times. Without a target the barrel stays at its last angle and a new choice is allowed.
void RotatebleDefender::UpdateTarget() {
    Enemy* target = ChooseTarget(*this, transformPaths, canSelectNewEnemy, choice);
    if (target != nullptr) {
        detectedEnemy = target;
        RotationalMove(target);
    } else {
        canSelectNewEnemy = true;
        detectedEnemy = nullptr;
    }
}

void RotatebleDefender::RotationalMove(Enemy* enemy) {
    if (enemy == nullptr || !enemy->Object().Exists()) {
        return;
    }
    const engine::Vec3 self = Object().Position();
    const engine::Vec3 target = enemy->Object().Position();
    const float dx = target.x - self.x;
    const float dy = target.y - self.y;
    const float epsilon = engine::kEpsilon;
    // Also keeps the division dx / dy below away from zero.
    if (dy >= -epsilon && dy <= epsilon) {
        return;  // level with the turret: neither turned nor fired at
    }
    const float deltaTime = GetTime().DeltaTime();
    const float step = angularSpeed * deltaTime;
    // Slightly wider than one step, so a step that overshoots still lands inside it. With speed
    // 100 and a frame time of 0.02, the step is 2 and the tolerance 2.06: from 1.5 short, the
    // barrel ends 0.5 past and snaps to the target.
    const float tolerance = (angularSpeed + 3) * deltaTime;
    std::uint32_t dxBits = 0;
    std::uint32_t dyBits = 0;
    std::memcpy(&dxBits, &dx, sizeof dx);
    std::memcpy(&dyBits, &dy, sizeof dy);
    // The arctangent is worked out again only when the offset changes by even one bit; repeated
    // contacts with nothing moved reuse it.
    if (!bearing.known || dxBits != bearing.dxBits || dyBits != bearing.dyBits) {
        bearing = {true, dxBits, dyBits, std::atan(dx / dy) * engine::kRad2Deg};
    }
    const float a = bearing.degrees;

    // The turning part is the first child of the first child. If it is missing, the angle is still
    // tracked and the turret still fires.
    engine::GameObject* root = Object().Child(0);
    engine::GameObject* barrel = root == nullptr ? nullptr : root->Child(0);
    const auto setBarrel = [barrel](float angle) {
        if (barrel != nullptr) {
            barrel->SetRotation(angle);
        }
    };

    enum class Side { Below, AboveRight, AboveLeft };
    Side side = Side::Below;
    // The arctangent gives only the slant from the vertical, within 90 degrees either way, so the
    // side decides the rest. Offset (1, -1) gives a = -45 and wanted 45; (1, 1) gives 45 and 135;
    // (-1, 1) gives -45 and -135. A target straight above counts as right, at 180.
    float wanted = -a;
    if (dy > epsilon) {
        side = dx >= 0 ? Side::AboveRight : Side::AboveLeft;
        wanted = side == Side::AboveRight ? 180 - a : -180 - a;
    }

    // Crossing over the top: fixed steps towards the seam, then across it.
    if (side == Side::AboveRight && eksiYukseksendenArtiYukseksene) {
        // The flag says the target was last followed on the upper left. From -175 the angle goes
        // to -178, then -181, which wraps to 179, the same direction; the flags then swap because
        // the barrel is now on the right. Nothing is fired during the crossing.
        if (oldAngle > -180) {
            oldAngle -= kOverTheTopStep;
            setBarrel(oldAngle);
        }
        if (oldAngle < -180) {
            oldAngle += 360;
            eksiYukseksendenArtiYukseksene = false;
            artiYukseksendenEksiYukseksene = true;
        }
        return;
    }
    if (side == Side::AboveLeft && artiYukseksendenEksiYukseksene) {
        // The mirror case, from upper right to upper left: 175, 178, 181, wrapped to -179.
        if (oldAngle < 180) {
            oldAngle += kOverTheTopStep;
            setBarrel(oldAngle);
        }
        if (oldAngle > 180) {
            oldAngle -= 360;
            artiYukseksendenEksiYukseksene = false;
            eksiYukseksendenArtiYukseksene = true;
        }
        return;
    }

    // Records the side that the next contact's crossing test compares with. A target below clears
    // both flags, since angles there pass through 0 and no seam lies in between.
    const auto rememberSide = [this, side] {
        if (side == Side::Below) {
            eksiYukseksendenArtiYukseksene = false;
            artiYukseksendenEksiYukseksene = false;
        } else if (side == Side::AboveRight) {
            artiYukseksendenEksiYukseksene = true;
        } else {
            eksiYukseksendenArtiYukseksene = true;
        }
    };

    // Plain numeric comparison is enough here, as the crossings over the top have already
    // returned.
    oldAngle += oldAngle > wanted ? -step : step;
    // Firing happens only once aligned. The barrel is set first because spawning reads the gun's
    // position and rotation, which follow the barrel where the gun hangs under it.
    if (std::fabs(wanted - oldAngle) < tolerance) {
        setBarrel(wanted);
        CountingFire();
        rememberSide();
        oldAngle = wanted;
        return;
    }
    // Within one degree of the seam the angle is pushed on by 1, for instance from 179.5 to 180.5.
    // Should the target then move to the upper left, the crossing branch wraps that straight to
    // -179.5.
    if (side == Side::AboveRight && std::fabs(oldAngle - 180) < 1) {
        oldAngle += 1;
    } else if (side == Side::AboveLeft && std::fabs(oldAngle + 180) < 1) {
        oldAngle -= 1;
    }
    setBarrel(oldAngle);
    rememberSide();
}

// Reached on each aligned contact; canCreateNewProjectile, not this method, limits how many
// streams appear.
void RotatebleDefender::CountingFire() {
    if (!projectileHolder) {
        CreateProjectileHolder();
    }
    InstantiateStableProjectile(gunPlace.Get());
}

void RotatebleDefender::InstantiateStableProjectile(engine::GameObject* gun) {
    if (gun == nullptr) {
        return;
    }
    if (canCreateNewProjectile && projectile) {
        // The gun's first child marks where the stream starts; without one, the gun's own position
        // serves.
        const engine::GameObject* muzzle = gun->Child(0);
        const engine::Vec3 at = muzzle != nullptr ? muzzle->Position() : gun->Position();
        engine::GameObject& stream = SpawnProjectile(GetScene(), *projectile.Get(), at, gun->Rotation(),
                                                     projectiles, projectileHolder);
        if (auto* sound = stream.GetComponentInChildren<engine::AudioSource>(true)) {
            sound->SetEnabled(true);
        }
        if (auto* flow = stream.GetComponent<Projectile>()) {
            // Despite the method's name, it is the gun that is handed over, not an enemy.
            flow->attachEnemyToFollow(gun);
        }
    }
    // Cleared even when nothing was spawned. Update decides afresh from the kept stream, so
    // further contacts before it cannot spawn a second one.
    canCreateNewProjectile = false;
}

}  // namespace game
