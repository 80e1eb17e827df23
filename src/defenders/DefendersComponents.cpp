#include "defenders/DefendersComponents.h"

#include "platform/content/TypeRegistry.h"

namespace game {

// Kinds update in the order they are registered here.
void RegisterDefendersComponents(engine::TypeRegistry& /*types*/) {}

}  // namespace game
