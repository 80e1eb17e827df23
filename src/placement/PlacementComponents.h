// Registers the component kinds of this subsystem (UIManager).
#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {

void RegisterPlacementComponents(engine::TypeRegistry& types);

}  // namespace game
