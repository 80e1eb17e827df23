// The world sprite's reflection; RenderListBuilder turns it into a quad.
#include "platform/render/SpriteRenderer.h"

#include "platform/content/TypeRegistry.h"

namespace engine {

// Ties each name to a member pointer in one chain. The names are plain strings, so renaming a
// member does not change them, and a new member stays out of the reflection until added here.
void SpriteRenderer::Reflect(TypeBuilder<SpriteRenderer>& type) {
    type.Field("sprite", &SpriteRenderer::sprite)
        .Field("colour", &SpriteRenderer::colour)
        .Field("sortingOrder", &SpriteRenderer::sortingOrder)
        .Field("size", &SpriteRenderer::size)
        .Field("flipX", &SpriteRenderer::flipX)
        .Field("flipY", &SpriteRenderer::flipY)
        .Field("ellipse", &SpriteRenderer::ellipse)
        .Field("tileSize", &SpriteRenderer::tileSize);
}

}  // namespace engine
