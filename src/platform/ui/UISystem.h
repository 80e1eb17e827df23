// Hit testing and geometry of the user interface. In the frame's button step it turns the first touch
// into button presses (a release over the button a touch began on calls its bindings) and slider drags.
// It also answers where an element lies on the reference screen, for the screen-point-in-rectangle test
// and for the driver.
#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Ref.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace engine {

class Button;
class Camera;
class Canvas;
class Scene;
class Input;
class Slider;

class UISystem {
public:
    // Where an element is drawn on the reference screen.
    struct ElementGeometry {
        Rect rect;           // pixels, x and y = top left, before the turn
        float rotation = 0;  // degrees, counter-clockwise as seen on the screen, about the rectangle's centre
        float pixelsPerFontSize = 1;  // glyph height in pixels of a label of font size 1
    };

    explicit UISystem(const Scene& scene) : scene_(scene) {}

    // The button step of the frame. A touch that begins or ends on a shown screen-space element
    // belongs to the interface: its release is taken from the world (see Input).
    void ProcessPointer(Input& input);

    // The element's rectangle on the reference screen (x, y = top left, pixels), if it has a
    // RectTransform under a canvas. World canvases are projected with the main camera.
    std::optional<Rect> ScreenRect(const GameObject& element) const;
    // The same with the element's turn and text scale, for drawing.
    std::optional<ElementGeometry> Geometry(const GameObject& element) const;
    // The same with the main camera already found (a frame's drawing asks for every element).
    std::optional<ElementGeometry> Geometry(const GameObject& element, const Camera* mainCamera) const;
    // The screen-point-in-rectangle test (screen point in reference pixels, origin top left).
    bool RectangleContainsScreenPoint(const GameObject& element, Vec2 screenPoint) const;
    // Shown: active in the hierarchy, under an active canvas, on screen.
    bool IsVisible(const GameObject& element) const;
    // The topmost element that takes touches at a screen point (screen canvases above world ones).
    GameObject* Raycast(Vec2 screenPoint) const;
    // The button a touch at the point would press, if any.
    Button* ButtonAt(Vec2 screenPoint) const;
    // The topmost shown element of a screen canvas at the point, whether it takes touches or not: the
    // player sees it there, so a finger on it is not on the world behind.
    GameObject* ScreenElementAt(Vec2 screenPoint) const;
    // The button that this frame's release clicked, if any.
    Button* ClickedThisFrame() const;

    // Canvases in drawing order (world canvases first by sorting order, then screen canvases).
    std::vector<Canvas*> CanvasesInDrawOrder() const;
    // The elements of a canvas in drawing order (depth first), active ones only.
    std::vector<GameObject*> ElementsInDrawOrder(const Canvas& canvas) const;

private:
    bool TakesTouches(const GameObject& element) const;
    bool HitTest(const GameObject& element, Vec2 screenPoint) const;
    Slider* SliderAt(Vec2 screenPoint) const;
    void DragTo(Slider& slider, Vec2 screenPoint) const;
    void ReleasePressed();

    const Scene& scene_;
    Ref<Button> pressed_;
    Ref<Slider> dragged_;
    Ref<Button> clicked_;
    std::uint64_t clickedFrame_ = 0;  // frames are counted from 1
    bool beganOnScreenElement_ = false;
};

}  // namespace engine
