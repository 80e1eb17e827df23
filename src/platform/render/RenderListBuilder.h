// Builds the frame's render list from the scene: world sprites, lines, particles and world canvases by
// sorting order, then screen canvases by sorting order, then the services' overlays.
#pragma once

namespace engine {

class Engine;
class RenderList;

class RenderListBuilder {
public:
    static void Build(Engine& engine, RenderList& list);
};

}  // namespace engine
