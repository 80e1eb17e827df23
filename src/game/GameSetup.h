// Everything that makes the engine run Pathguard: the game's component kinds (in their update order),
// the build list of scenes and the game's own content checks.
#pragma once

#include <string>
#include <vector>

namespace engine {
class Engine;
class TypeRegistry;
}  // namespace engine

namespace game {

// The physics layer of every enemy's collider.
inline constexpr int kEnemyLayer = 8;

const std::vector<std::string>& BuildList();
void RegisterGameComponents(engine::TypeRegistry& types);
// Registers the engine's kinds and then the game's, sets the build list and adds the content checks.
void ConfigureGame(engine::Engine& engine);

}  // namespace game
