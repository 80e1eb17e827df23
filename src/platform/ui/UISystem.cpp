// Placement of user-interface elements on the reference screen, hit testing, and the frame's button
// step: presses, releases and slider drags of the first touch.
#include "platform/ui/UISystem.h"

#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr Rect kScreen{0, 0, Input::kReferenceWidth, Input::kReferenceHeight};

// Sibling indices from the root down: comparing them orders objects depth first, parents first,
// without walking the whole scene.
std::vector<std::size_t> HierarchyPath(const GameObject& object) {
    std::vector<std::size_t> path;
    for (const GameObject* node = &object; node != nullptr; node = node->Parent()) {
        // A root has no parent to list it, so its index comes from the scene's roots.
        const auto& siblings =
            node->Parent() == nullptr ? node->GetScene().Roots() : node->Parent()->Children();
        const auto found = std::find(siblings.begin(), siblings.end(), node);
        path.push_back(static_cast<std::size_t>(found - siblings.begin()));
    }
    // Collected from the object upwards, so turned round: the second child of the first root gives
    // {0, 1}, which sorts after its parent's {0} and before the second root's {1}.
    std::reverse(path.begin(), path.end());
    return path;
}

// Lets a hit on a child of a button or slider count for the control itself; the element is looked
// at before its ancestors.
template <class T>
T* NearestUpwards(const GameObject& element) {
    for (const GameObject* object = &element; object != nullptr; object = object->Parent()) {
        if (T* found = object->GetComponent<T>()) {
            return found;
        }
    }
    return nullptr;
}

// Where an element sits relative to its canvas object, accumulated down the objects between them from
// a starting scale; the canvas object's own turn and placement are left out.
struct CanvasPlacement {
    Vec2 position;
    Vec2 scale;
    float rotation = 0;
};

// The canvas object must be the element or one of its ancestors, because the walk stops only
// there; callers ensure this by taking the canvas from Canvas::Of. For the canvas object itself
// the chain is empty and the starting scale comes back unchanged.
CanvasPlacement PlaceBelowCanvas(const GameObject& element, const GameObject& canvasObject, Vec2 scale) {
    std::vector<const GameObject*> chain;
    for (const GameObject* object = &element; object != &canvasObject; object = object->Parent()) {
        chain.push_back(object);
    }
    // From the canvas down to the element.
    std::reverse(chain.begin(), chain.end());
    CanvasPlacement placement{{}, scale, 0};
    for (const GameObject* link : chain) {
        const GameObject& object = *link;
        const Vec3 local = object.LocalPosition();
        // The offset is scaled and turned by what lies above this object, so it must be added
        // before the object's own scale and rotation are folded in. Under an accumulated scale of
        // 2 and no rotation, a local x of 10 moves the position by 20, whatever the object's own
        // scale.
        placement.position =
            placement.position +
            math::Rotate({local.x * placement.scale.x, local.y * placement.scale.y}, placement.rotation);
        placement.scale = {placement.scale.x * object.LocalScale().x,
                           placement.scale.y * object.LocalScale().y};
        placement.rotation += object.LocalRotation();
    }
    return placement;
}

// Lists a parent before its children, so children are drawn over it. An inactive object or a
// nested canvas ends the walk for its whole subtree.
void CollectElements(GameObject& object, const GameObject& canvasObject, std::vector<GameObject*>& out) {
    if (!object.ActiveInHierarchy()) {
        return;
    }
    // A nested canvas draws its own elements.
    if (&object != &canvasObject && object.GetComponent<Canvas>() != nullptr) {
        return;
    }
    // An object without a RectTransform is not listed, but its children are still searched.
    if (object.GetComponent<RectTransform>() != nullptr) {
        out.push_back(&object);
    }
    for (GameObject* child : object.Children()) {
        CollectElements(*child, canvasObject, out);
    }
}

}  // namespace

// Looks up the main camera only when a world canvas needs it. The other overload does the placing
// and takes the camera as an argument, so a caller with many elements can look it up once.
std::optional<UISystem::ElementGeometry> UISystem::Geometry(const GameObject& element) const {
    const Canvas* canvas = Canvas::Of(element);
    const bool world = canvas != nullptr && canvas->renderMode == CanvasMode::World;
    return Geometry(element, world ? Camera::Main(scene_) : nullptr);
}

std::optional<UISystem::ElementGeometry> UISystem::Geometry(const GameObject& element,
                                                            const Camera* mainCamera) const {
    const auto* rectTransform = element.GetComponent<RectTransform>();
    const Canvas* canvas = Canvas::Of(element);
    if (rectTransform == nullptr || canvas == nullptr) {
        return std::nullopt;
    }
    ElementGeometry geometry;
    if (canvas->renderMode == CanvasMode::World) {
        const Camera* camera = mainCamera;
        // Sizes are divided by the units per pixel below, so a world element has no geometry
        // without a camera that gives a positive value.
        if (camera == nullptr || camera->WorldUnitsPerPixel() <= 0) {
            return std::nullopt;
        }
        const float unitsPerPixel = camera->WorldUnitsPerPixel();
        Vec3 scale;
        Vec3 worldPosition;
        float worldRotation = 0;
        if (!canvas->keepUpright) {
            const GameObject::WorldTransform world = element.World();
            scale = world.scale;
            worldPosition = world.position;
            worldRotation = world.rotation;
        } else {
            // Placed from the canvas object's position as if nothing above the canvas were turned.
            const GameObject& canvasObject = canvas->Object();
            // Starting from the canvas object's full scale keeps the scaling above the canvas,
            // while starting at rotation 0 leaves out the turns of the canvas object and its
            // ancestors.
            const CanvasPlacement below = PlaceBelowCanvas(
                element, canvasObject, {canvasObject.LossyScale().x, canvasObject.LossyScale().y});
            // The canvas keeps its offset from its parent unturned as well.
            Vec3 origin = canvasObject.Position();
            if (const GameObject* parent = canvasObject.Parent()) {
                const Vec3 base = parent->Position();
                const Vec3 parentScale = parent->LossyScale();
                const Vec3 local = canvasObject.LocalPosition();
                // A parent at (5, 2) with scale 2 and a canvas at local (0, 1) give an origin of
                // (5, 4), however the parent is turned.
                origin = {base.x + local.x * parentScale.x, base.y + local.y * parentScale.y,
                          base.z + local.z};
            }
            worldPosition = {origin.x + below.position.x, origin.y + below.position.y, origin.z};
            worldRotation = below.rotation;
            scale = {below.scale.x, below.scale.y, 1};
        }
        const Vec2 centre = camera->WorldToScreenPoint(worldPosition);
        // A negative scale mirrors the element, but the rectangle needs positive sides for its
        // edge comparisons, hence the absolute value. A size of 2 at scale 1 with 0.01 units per
        // pixel gives 200 pixels.
        const float width = std::fabs(rectTransform->size.x * scale.x) / unitsPerPixel;
        const float height = std::fabs(rectTransform->size.y * scale.y) / unitsPerPixel;
        geometry.rect = {centre.x - width / 2, centre.y - height / 2, width, height};
        geometry.rotation = worldRotation;
        // A world label of font size 100 is one world unit tall.
        geometry.pixelsPerFontSize = 0.01F / unitsPerPixel * std::fabs(scale.y);
        return geometry;
    }

    // Screen canvas: the canvas object's own placement is ignored.
    const CanvasPlacement below = PlaceBelowCanvas(element, canvas->Object(), {1, 1});
    const float factor = canvas->scaleFactor;
    const float width = std::fabs(rectTransform->size.x * below.scale.x) * factor;
    const float height = std::fabs(rectTransform->size.y * below.scale.y) * factor;
    // Canvas y runs up from the bottom and screen y down from the top, so y is taken from the
    // reference height. With a factor of 3, a centre at (100, 50) lands at x 300, 150 pixels above
    // the bottom edge.
    const Vec2 centre{below.position.x * factor, Input::kReferenceHeight - below.position.y * factor};
    geometry.rect = {centre.x - width / 2, centre.y - height / 2, width, height};
    geometry.rotation = below.rotation;
    geometry.pixelsPerFontSize = factor * std::fabs(below.scale.y);
    return geometry;
}

std::optional<Rect> UISystem::ScreenRect(const GameObject& element) const {
    const auto geometry = Geometry(element);
    if (!geometry) {
        return std::nullopt;
    }
    return geometry->rect;
}

// Tests the unturned rectangle with its edges included; the element's rotation plays no part. An
// element without geometry contains no point.
bool UISystem::RectangleContainsScreenPoint(const GameObject& element, Vec2 screenPoint) const {
    const auto rect = ScreenRect(element);
    return rect && screenPoint.x >= rect->XMin() && screenPoint.x <= rect->XMax() &&
           screenPoint.y >= rect->YMin() && screenPoint.y <= rect->YMax();
}

bool UISystem::IsVisible(const GameObject& element) const {
    if (!element.ActiveInHierarchy()) {
        return false;
    }
    const Canvas* canvas = Canvas::Of(element);
    // Geometry still places the elements of a disabled canvas, so that case has to be caught here.
    if (canvas == nullptr || !canvas->IsActiveAndEnabled()) {
        return false;
    }
    // Any overlap with the screen is enough, so an element partly off the edge still counts.
    const auto rect = ScreenRect(element);
    return rect && rect->Overlaps(kScreen);
}

bool UISystem::TakesTouches(const GameObject& element) const {
    if (const auto* image = element.GetComponent<Image>();
        image != nullptr && image->Enabled() && image->raycastTarget) {
        return true;
    }
    if (const auto* label = element.GetComponent<Label>();
        label != nullptr && label->Enabled() && label->raycastTarget) {
        return true;
    }
    // A slider has no raycastTarget flag. One that is enabled but not interactable still takes the
    // touch and shields what lies beneath it, while SliderAt answers null.
    const auto* slider = element.GetComponent<Slider>();
    return slider != nullptr && slider->Enabled();
}

bool UISystem::HitTest(const GameObject& element, Vec2 screenPoint) const {
    return TakesTouches(element) && IsVisible(element) && RectangleContainsScreenPoint(element, screenPoint);
}

// Only the topmost element that takes touches is returned, so a panel with raycastTarget set
// shields whatever is drawn before it.
GameObject* UISystem::Raycast(Vec2 screenPoint) const {
    // Whatever is drawn last lies on top, so the search runs from the last drawn back.
    std::vector<Canvas*> canvases = CanvasesInDrawOrder();
    std::reverse(canvases.begin(), canvases.end());
    for (const Canvas* canvas : canvases) {
        std::vector<GameObject*> elements = ElementsInDrawOrder(*canvas);
        std::reverse(elements.begin(), elements.end());
        for (GameObject* element : elements) {
            if (HitTest(*element, screenPoint)) {
                return element;
            }
        }
    }
    return nullptr;
}

Button* UISystem::ButtonAt(Vec2 screenPoint) const {
    const GameObject* element = Raycast(screenPoint);
    if (element == nullptr) {
        return nullptr;
    }
    auto* button = NearestUpwards<Button>(*element);
    // A button that cannot be used ends the search with null; the touch does not pass through to a
    // button behind it.
    if (button == nullptr || !button->IsActiveAndEnabled() || !button->IsInteractable()) {
        return nullptr;
    }
    return button;
}

// Unlike Raycast, this ignores raycastTarget and asks only whether something is drawn at the
// point, so a purely decorative picture counts. ProcessPointer uses the answer to decide whether
// the interface takes the release of a touch.
GameObject* UISystem::ScreenElementAt(Vec2 screenPoint) const {
    std::vector<Canvas*> canvases = CanvasesInDrawOrder();
    std::reverse(canvases.begin(), canvases.end());
    for (const Canvas* canvas : canvases) {
        if (canvas->renderMode != CanvasMode::Screen || !canvas->IsActiveAndEnabled()) {
            continue;
        }
        std::vector<GameObject*> elements = ElementsInDrawOrder(*canvas);
        std::reverse(elements.begin(), elements.end());
        for (GameObject* element : elements) {
            const auto* image = element->GetComponent<Image>();
            const auto* label = element->GetComponent<Label>();
            const auto* slider = element->GetComponent<Slider>();
            const bool drawn = (image != nullptr && image->Enabled()) ||
                               (label != nullptr && label->Enabled() && !label->GetText().empty()) ||
                               (slider != nullptr && slider->Enabled());
            if (drawn && IsVisible(*element) && RectangleContainsScreenPoint(*element, screenPoint)) {
                return element;
            }
        }
    }
    return nullptr;
}

// The click is kept with its frame number instead of being cleared, so it lapses by itself when
// the frame number moves on.
Button* UISystem::ClickedThisFrame() const {
    return clickedFrame_ == scene_.FrameNumber() ? clicked_.Get() : nullptr;
}

Slider* UISystem::SliderAt(Vec2 screenPoint) const {
    const GameObject* element = Raycast(screenPoint);
    if (element == nullptr) {
        return nullptr;
    }
    auto* slider = NearestUpwards<Slider>(*element);
    if (slider == nullptr || !slider->IsActiveAndEnabled() || !slider->interactable) {
        return nullptr;
    }
    return slider;
}

void UISystem::DragTo(Slider& slider, Vec2 screenPoint) const {
    const auto rect = ScreenRect(slider.Object());
    if (!rect || rect->width <= 0) {
        return;
    }
    // On a rectangle starting at x 100 with width 200, a touch at 150 gives 0.25. A finger beyond
    // either end is clamped by SetNormalizedValue.
    slider.SetNormalizedValue((screenPoint.x - rect->x) / rect->width);
}

void UISystem::ReleasePressed() {
    // The button's own flag must be cleared while pressed_ still names it, since Tint reads that
    // flag and would go on showing the pressed colour.
    if (Button* button = pressed_.Get()) {
        button->pressed_ = false;
    }
    pressed_ = nullptr;
    dragged_ = nullptr;
}

// Follows one gesture across frames: pressed_, dragged_ and beganOnScreenElement_ are set when the
// touch begins and used until it ends or is cancelled. Only the touch at index 0 is read.
void UISystem::ProcessPointer(Input& input) {
    // A touch that disappears without an Ended phase must not leave a button down or a slider
    // held.
    if (input.TouchCount() == 0) {
        ReleasePressed();
        return;
    }
    const Touch touch = input.GetInterfaceTouch(0);
    switch (touch.phase) {
        case TouchPhase::Began: {
            ReleasePressed();
            beganOnScreenElement_ = ScreenElementAt(touch.position) != nullptr;
            if (Button* button = ButtonAt(touch.position)) {
                button->pressed_ = true;
                pressed_ = button;
            }
            // Looked up separately from the button: if one control is an ancestor of the other, a
            // single touch can press the button and drag the slider.
            if (Slider* slider = SliderAt(touch.position)) {
                dragged_ = slider;
                DragTo(*slider, touch.position);
            }
            break;
        }
        case TouchPhase::Moved:
        case TouchPhase::Stationary: {
            // Checked again on each step, as the slider may have been disabled since the drag
            // began. The finger need not stay on it, because DragTo uses only its x.
            if (Slider* slider = dragged_.Get();
                slider != nullptr && slider->IsActiveAndEnabled() && slider->interactable) {
                DragTo(*slider, touch.position);
            }
            // The handle stays set while the flag goes up and down, so the gesture remembers which
            // button it began on.
            if (Button* button = pressed_.Get()) {
                // Sliding off the button lets it go up; sliding back presses it again.
                button->pressed_ = ButtonAt(touch.position) == button;
            }
            break;
        }
        case TouchPhase::Ended: {
            // Judged on what was shown when the finger lifted, before a click changes it.
            if (beganOnScreenElement_ || ScreenElementAt(touch.position) != nullptr) {
                input.TakeReleaseForInterface();
            }
            beganOnScreenElement_ = false;
            if (Slider* slider = dragged_.Get();
                slider != nullptr && slider->IsActiveAndEnabled() && slider->interactable) {
                DragTo(*slider, touch.position);
            }
            // Held in a local because ReleasePressed empties pressed_.
            Button* button = pressed_.Get();
            // Cleared before the click: a bound operation may load a scene or press another button.
            ReleasePressed();
            // ButtonAt only answers a shown, interactable button, so this also covers changes since the
            // press.
            if (button != nullptr && ButtonAt(touch.position) == button) {
                // Recorded before the click, so a bound operation that asks ClickedThisFrame can
                // already find this button.
                clicked_ = button;
                clickedFrame_ = scene_.FrameNumber();
                button->Click();
            }
            break;
        }
        // Lets go without a click, and without taking the release for the interface.
        case TouchPhase::Canceled:
            beganOnScreenElement_ = false;
            ReleasePressed();
            break;
    }
}

std::vector<Canvas*> UISystem::CanvasesInDrawOrder() const {
    struct Entry {
        Canvas* canvas;
        std::vector<std::size_t> path;
    };
    std::vector<Entry> entries;
    for (Canvas* canvas : scene_.FindAll<Canvas>()) {
        if (canvas->Enabled()) {
            // The path is worked out once for each canvas, so the sort does not have to climb the
            // hierarchy at every comparison.
            entries.push_back({canvas, HierarchyPath(canvas->Object())});
        }
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        const bool aScreen = a.canvas->renderMode == CanvasMode::Screen;
        const bool bScreen = b.canvas->renderMode == CanvasMode::Screen;
        if (aScreen != bScreen) {
            // True when a is the world canvas, which puts world canvases first and screen canvases
            // on top of them whatever their sorting orders. World 5, Screen 0 and Screen -1 come
            // out as World 5, Screen -1, Screen 0.
            return bScreen;
        }
        if (a.canvas->sortingOrder != b.canvas->sortingOrder) {
            return a.canvas->sortingOrder < b.canvas->sortingOrder;
        }
        return a.path < b.path;
    });
    std::vector<Canvas*> ordered;
    ordered.reserve(entries.size());
    for (const Entry& entry : entries) {
        ordered.push_back(entry.canvas);
    }
    return ordered;
}

std::vector<GameObject*> UISystem::ElementsInDrawOrder(const Canvas& canvas) const {
    std::vector<GameObject*> elements;
    // The canvas object is both the start of the walk and the one canvas it may enter; otherwise
    // the check for nested canvases would stop it at once.
    CollectElements(canvas.Object(), canvas.Object(), elements);
    return elements;
}

}  // namespace engine
