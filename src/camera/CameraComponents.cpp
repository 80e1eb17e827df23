#include "camera/CameraComponents.h"

#include "camera/CameraMovement.h"
#include "platform/content/TypeRegistry.h"

namespace game {

// Kinds update in the order they are registered here.
void RegisterCameraComponents(engine::TypeRegistry& types) {
    types.Register<CameraMovement>("CameraMovement");
}

}  // namespace game
