// An orthographic camera. The main camera is the first active one on an object tagged "MainCamera"
// (else the first active camera). The view always has the 9:16 shape of the reference screen.
#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Component.h"

namespace engine {

template <class T>
class TypeBuilder;

class Camera : public Component {
public:
    static constexpr float kAspect = 9.0F / 16.0F;

    static void Reflect(TypeBuilder<Camera>& type);
    static Camera* Main(const Scene& scene);

    float OrthographicSize() const { return orthographicSize; }
    void SetOrthographicSize(float size) { orthographicSize = size; }
    // Half the view's height and width in world units.
    float HalfHeight() const { return orthographicSize; }
    float HalfWidth() const { return orthographicSize * kAspect; }

    // Reference-screen pixels (origin top left) to world units; the depth is ignored (2D).
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec2 WorldToScreenPoint(Vec3 world) const;
    // World units per reference-screen pixel.
    float WorldUnitsPerPixel() const;

    float orthographicSize = 5;
    Color backgroundColour = Color::FromBytes(24, 32, 40);
};

}  // namespace engine
