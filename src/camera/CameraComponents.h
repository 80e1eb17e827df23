// Registers the component kinds of this subsystem (CameraMovement).
#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {

void RegisterCameraComponents(engine::TypeRegistry& types);

}  // namespace game
