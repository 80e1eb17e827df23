// Registers the component kinds of this subsystem (UIEnvironment).
#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {

void RegisterLevelComponents(engine::TypeRegistry& types);

}  // namespace game
