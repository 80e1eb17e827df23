// Registers the engine's own component kinds (cameras, sprites, colliders, user interface, sound). The
// one module that knows every component of the engine: whoever puts an engine together calls it first,
// so the engine's kinds update before any kind registered after them.
#pragma once

namespace engine {

class TypeRegistry;

void RegisterPlatformComponents(TypeRegistry& types);

}  // namespace engine
