// Every defender puts what it fires under one shared holder object and keeps the last projectile it
// fired, so that selling the defender can remove it.
#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Ref.h"

namespace engine {
class GameObject;
class Scene;
class Template;
}  // namespace engine

namespace game {

inline constexpr const char* kProjectileHolderName = "ToxicProjectileHolder";

// Finds the holder by name, or makes it empty at the world origin, and keeps it in holder.
void CreateProjectileHolder(engine::Scene& scene, engine::Ref<engine::GameObject>& holder);

// Spawns the template at the point with the rotation (degrees about z), keeps it in projectiles and puts
// it under the holder.
engine::GameObject& SpawnProjectile(engine::Scene& scene, const engine::Template& source, engine::Vec3 at,
                                    float rotation, engine::Ref<engine::GameObject>& projectiles,
                                    const engine::Ref<engine::GameObject>& holder);

// Destroys the kept projectile; nothing when there is none.
void DestroyProjectile(engine::Scene& scene, const engine::Ref<engine::GameObject>& projectiles);

}  // namespace game
