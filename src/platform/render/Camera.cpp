// The orthographic camera's reflection, the choice of the main camera and the screen/world mapping.
#include "platform/render/Camera.h"

#include "platform/content/TypeRegistry.h"
#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace engine {

void Camera::Reflect(TypeBuilder<Camera>& type) {
    type.Field("orthographicSize", &Camera::orthographicSize)
        .Field("backgroundColour", &Camera::backgroundColour)
        .Validate([](const Camera& camera, FieldReader& reader) {
            // Zero is refused as well as negative sizes, since both view dimensions are multiples
            // of this value.
            if (camera.orthographicSize <= 0) {
                PointerScope scope(reader, "orthographicSize");
                reader.Error("expected a size above 0");
            }
        });
}

// Disabled cameras are skipped, and the result is null when no enabled one remains, so callers
// must check it.
Camera* Camera::Main(const Scene& scene) {
    Camera* firstActive = nullptr;
    // The scene's own list, not a copy: interface elements of world canvases ask for every element.
    for (Camera* camera : scene.ActiveOf<Camera>()) {
        if (!camera->Enabled()) {
            continue;
        }
        if (camera->Object().Tag() == "MainCamera") {
            return camera;
        }
        // Only the first untagged camera is remembered; the loop goes on because a tagged one may
        // still follow.
        if (firstActive == nullptr) {
            firstActive = camera;
        }
    }
    return firstActive;
}

// Screen y grows downwards and world y upwards, hence the swapped subtraction. With size 5 and the
// camera at the origin, pixel (0, 0) becomes (-2.8125, 5).
Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    const Vec3 centre = Object().Position();
    return {centre.x + (screen.x / Input::kReferenceWidth - 0.5F) * 2.0F * HalfWidth(),
            centre.y + (0.5F - screen.y / Input::kReferenceHeight) * 2.0F * HalfHeight(), 0};
}

// The inverse of ScreenToWorldPoint for x and y.
Vec2 Camera::WorldToScreenPoint(Vec3 world) const {
    const Vec3 centre = Object().Position();
    const float width = 2.0F * HalfWidth();
    const float height = 2.0F * HalfHeight();
    // SetOrthographicSize takes any value, so an empty view can get here; the screen's middle is
    // returned instead of dividing by zero.
    if (width <= 0 || height <= 0) {
        return {Input::kReferenceWidth / 2, Input::kReferenceHeight / 2};
    }
    return {((world.x - centre.x) / width + 0.5F) * Input::kReferenceWidth,
            (0.5F - (world.y - centre.y) / height) * Input::kReferenceHeight};
}

float Camera::WorldUnitsPerPixel() const {
    return 2.0F * HalfHeight() / Input::kReferenceHeight;
}

}  // namespace engine
