#include "placement/PlacementComponents.h"

#include "platform/content/TypeRegistry.h"

namespace game {

// Kinds update in the order they are registered here.
void RegisterPlacementComponents(engine::TypeRegistry& /*types*/) {}

}  // namespace game
