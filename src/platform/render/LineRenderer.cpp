// The polyline's reflection and point access; RenderListBuilder draws its segments.
#include "platform/render/LineRenderer.h"

#include "platform/content/TypeRegistry.h"

namespace engine {

void LineRenderer::Reflect(TypeBuilder<LineRenderer>& type) {
    type.EnabledField()
        .Field("positions", &LineRenderer::positions)
        .Field("width", &LineRenderer::width)
        .Field("colour", &LineRenderer::colour)
        .Field("sortingOrder", &LineRenderer::sortingOrder)
        .Field("jitter", &LineRenderer::jitter);
}

void LineRenderer::SetPosition(std::size_t index, Vec3 position) {
    // A beam aimed at a further point grows its line instead of dropping the point.
    if (index >= positions.size()) {
        positions.resize(index + 1, position);
    }
    positions[index] = position;
}

Vec3 LineRenderer::GetPosition(std::size_t index) const {
    return index < positions.size() ? positions[index] : Vec3{};
}

}  // namespace engine
