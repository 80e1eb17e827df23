#include "battle/BattleComponents.h"

#include "battle/AttackerSpawner.h"
#include "battle/Enemy.h"
#include "battle/MakeCrossRoads.h"
#include "platform/content/TypeRegistry.h"

namespace game {

// Kinds update in the order they are registered here.
void RegisterBattleComponents(engine::TypeRegistry& types) {
    types.Register<Enemy>("Enemy")
        .Register<AttackerSpawner>("AttackerSpawner")
        .Register<MakeCrossRoads>("MakeCrossRoads");
}

}  // namespace game
