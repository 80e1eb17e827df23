// The user interface's root: reflection and the lookup of an element's canvas.
#include "platform/ui/Canvas.h"

#include "platform/content/TypeRegistry.h"
#include "platform/scene/GameObject.h"

namespace engine {

void Canvas::Reflect(TypeBuilder<Canvas>& type) {
    type.Field("renderMode", &Canvas::renderMode)
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Field("scaleFactor", &Canvas::scaleFactor)
        .Field("keepUpright", &Canvas::keepUpright)
        .Validate([](const Canvas& canvas, FieldReader& reader) {
            // Zero is refused as well as negatives: screen placement multiplies sizes and offsets
            // by this factor, so zero would collapse the elements to empty rectangles.
            if (canvas.scaleFactor <= 0) {
                PointerScope scope(reader, "scaleFactor");
                reader.Error("expected a scale factor above 0");
            }
        });
}

// Starts at the element itself, so with nested canvases the innermost wins; whether that canvas is
// enabled is left to the caller.
Canvas* Canvas::Of(const GameObject& element) {
    for (const GameObject* object = &element; object != nullptr; object = object->Parent()) {
        if (auto* canvas = object->GetComponent<Canvas>()) {
            return canvas;
        }
    }
    return nullptr;
}

}  // namespace engine
