// Registers the component kinds of this subsystem (scene navigation, the menus, localisation, the tutorial
// and donations).
#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {

void RegisterMenusComponents(engine::TypeRegistry& types);

}  // namespace game
