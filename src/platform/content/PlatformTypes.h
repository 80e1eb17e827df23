// Registers the engine's own component kinds (cameras, sprites, colliders, user interface, sound).
#pragma once

namespace engine {

class TypeRegistry;

void RegisterPlatformComponents(TypeRegistry& types);

}  // namespace engine
