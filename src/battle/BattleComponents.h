// Registers the component kinds of this subsystem (Enemy, AttackerSpawner and MakeCrossRoads).
#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {

void RegisterBattleComponents(engine::TypeRegistry& types);

}  // namespace game
