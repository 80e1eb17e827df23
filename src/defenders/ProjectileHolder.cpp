/*
 * Files what defenders fire under one scene object found by name. A caller fetches the holder
 * first, spawns under it, and later destroys through the same reference that the spawn filled.
 */
#include "defenders/ProjectileHolder.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace game {

void CreateProjectileHolder(engine::Scene& scene, engine::Ref<engine::GameObject>& holder) {
    holder = &scene.FindOrCreateObject(kProjectileHolderName);
}

engine::GameObject& SpawnProjectile(engine::Scene& scene, const engine::Template& source, engine::Vec3 at,
                                    float rotation, engine::Ref<engine::GameObject>& projectiles,
                                    const engine::Ref<engine::GameObject>& holder) {
    engine::GameObject& spawned = scene.Instantiate(source, at, rotation);
    // Replaces what the reference held: an earlier projectile stays in the scene but is no longer
    // reachable through it.
    projectiles = &spawned;
    spawned.SetParent(holder.Get());
    return spawned;
}

void DestroyProjectile(engine::Scene& scene, const engine::Ref<engine::GameObject>& projectiles) {
    scene.Destroy(projectiles.Get());
}

}  // namespace game
