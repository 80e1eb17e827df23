// Builds the frame's render list from the scene: world sprites, lines, particles and world canvases by
// sorting order, then screen canvases by sorting order, then the services' overlays.
#pragma once

namespace engine {

class RenderList;
class Services;

class RenderListBuilder {
public:
    // Reads the scene, the user interface, the clock and the services' overlays.
    static void Build(const Services& services, RenderList& list);
};

}  // namespace engine
