/*
 * Ties each component class to the name it is registered under.
 */
#include "defenders/DefendersComponents.h"

#include "defenders/Defender.h"
#include "defenders/KamikazeProjectile.h"
#include "defenders/Projectile.h"
#include "defenders/RotatebleDefender.h"
#include "defenders/StableDefender.h"
#include "defenders/TechnologicDefender.h"
#include "platform/content/TypeRegistry.h"

namespace game {

// Kinds update in the order they are registered here.
void RegisterDefendersComponents(engine::TypeRegistry& types) {
    types.Register<Defender>("Defender");
    types.Register<RotatebleDefender>("RotatebleDefender");
    types.Register<StableDefender>("StableDefender");
    types.Register<TechnologicDefender>("TechnologicDefender");
    // Projectile comes before KamikazeProjectile, so on a drone the check for remaining enemies
    // runs ahead of the flight step in each frame.
    types.Register<Projectile>("Projectile");
    types.Register<KamikazeProjectile>("KamikazeProjectile");
}

}  // namespace game
