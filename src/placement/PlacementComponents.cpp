#include "placement/PlacementComponents.h"

#include "placement/UIManager.h"
#include "platform/content/TypeRegistry.h"

namespace game {

// Kinds update in the order they are registered here.
void RegisterPlacementComponents(engine::TypeRegistry& types) {
    types.Register<UIManager>("UIManager");
}

}  // namespace game
