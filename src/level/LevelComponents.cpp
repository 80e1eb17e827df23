#include "level/LevelComponents.h"

#include "platform/content/TypeRegistry.h"

namespace game {

// Kinds update in the order they are registered here.
void RegisterLevelComponents(engine::TypeRegistry& /*types*/) {}

}  // namespace game
