#include "menus/MenusComponents.h"

#include "platform/content/TypeRegistry.h"

namespace game {

// Kinds update in the order they are registered here.
void RegisterMenusComponents(engine::TypeRegistry& /*types*/) {}

}  // namespace game
