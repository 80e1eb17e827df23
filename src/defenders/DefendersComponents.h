// Registers the component kinds of this subsystem (Defender, the three behaviours, Projectile and
// KamikazeProjectile).
#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {

void RegisterDefendersComponents(engine::TypeRegistry& types);

}  // namespace game
