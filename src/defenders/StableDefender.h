// The three defenders that do not turn, told apart by the kind tags of their names: the electric beam that
// hurts its target directly, the toxic tower that puts a poison cloud above or below itself, and the
// decelerator that lobs a shell at the place where its target stood.
#pragma once

#include "defenders/ProjectileHolder.h"
#include "defenders/Targeting.h"
#include "platform/anim/Animator.h"
#include "platform/content/TypeBuilderFwd.h"
#include "platform/core/Math.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Template.h"

#include <cstdint>
#include <vector>

namespace game {

class Enemy;

class StableDefender final : public engine::Component {
public:
    static constexpr const char* PROJECTILE_HOLDER_NAME = kProjectileHolderName;

    static void Reflect(engine::TypeBuilder<StableDefender>& type);

    // A range contact: choose the target from the scene's enemies and act on it.
    void UpdateTarget();
    void OutOfBoundEnemy();
    // Called by the decelerator's attack animation at the moment of the shot.
    void AllowDeceleratorProjectile() { canFireDeceleratorProjectile = true; }
    void DestroyProjectile() { game::DestroyProjectile(GetScene(), projectiles); }
    bool GetCanCreateNewProjectile() const { return canCreateNewProjectile; }
    void SetCanCreateNewProjectile(bool state) { canCreateNewProjectile = state; }

    void Awake() override;
    void Start() override;
    void Update() override;

    // Authored with the template.
    engine::TemplateRef projectile;
    float electricDamage = 0;
    engine::Ref<engine::ParticleSystem> electricEffect;

private:
    // The three towers this behaviour serves.
    enum class Tower { Electric, Decelerator, Toxic };

    static Tower TowerOf(const engine::GameObject& object);
    void Fire(Enemy* target);
    void FireBeam(Enemy& target);
    void FireShell(const Enemy& target);
    void FireCloud(Enemy& target);
    void CountingFire();
    void CreateProjectileHolder() { game::CreateProjectileHolder(GetScene(), projectileHolder); }

    // Working state, with its creation defaults.
    PathPoints transformPaths;
    bool canSelectNewEnemy = true;
    bool canFireDeceleratorProjectile = false;
    engine::Ref<Enemy> detectedEnemy;
    engine::Ref<engine::GameObject> projectiles;
    engine::Ref<engine::GameObject> projectileHolder;
    engine::Ref<engine::Animator> animator;
    bool canCreateNewProjectile = false;
    // The target chosen at the first contact of the current physics step.
    TargetChoice choice;
    // A target choice of a physics step, as this tower (not a copy of it) acted on it.
    struct ChoiceActedOn {
        const StableDefender* by = nullptr;
        std::uint64_t choiceMade = 0;  // the choice's count (TargetChoice::made)
    };
    bool StillHolds(const ChoiceActedOn& acted) const {
        return choice.step != 0 && acted.by == this && acted.choiceMade == choice.made;
    }
    ChoiceActedOn ThisChoice() const { return {this, choice.made}; }
    // What the beam was last drawn for. Every range contact of a step hurts the target again, but while
    // the step's target choice holds (the same step, enemy list, target and tower position) and the
    // target stands where it stood, the line, the sparks and the sound are already as this contact would
    // leave them: within a step only the stays run between two contacts and none of them moves anything,
    // the launch point moves only with the tower's frame updates, and the one thing that switches the
    // beam off, the exit, comes after every stay (and forgets what was drawn). A copy of the tower draws
    // its own.
    struct BeamShown {
        ChoiceActedOn drawnFor;
        engine::Vec3 targetAt;
    };
    BeamShown beamShown;
    // The target choice for which a further contact would repeat exactly what the last one did, so it is
    // passed over. Within a step only the stays run between two contacts, and none of them changes what
    // a decelerator or a toxic tower reads (the permission to shoot comes from the attack animation, the
    // leave to make a cloud from the frame update, and the exit comes after every stay). A decelerator
    // is settled by a contact that launched nothing: it only raised the attack flag again. A toxic tower
    // is settled by any contact: no second cloud until the next frame, and the one cloud already follows
    // the target. The beam hurts at every contact and never settles. A copy of a tower settles its own.
    ChoiceActedOn settled;
    void Settle();
    // Told by the tower's name when it wakes.
    Tower tower = Tower::Toxic;
};

}  // namespace game
