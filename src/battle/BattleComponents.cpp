#include "battle/BattleComponents.h"

#include "platform/content/TypeRegistry.h"

namespace game {

// Kinds update in the order they are registered here.
void RegisterBattleComponents(engine::TypeRegistry& /*types*/) {}

}  // namespace game
