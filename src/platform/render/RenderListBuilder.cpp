// Turns the scene into the frame's render list: world sprites, lines, particles and world canvases
// interleaved by sorting order (ties in hierarchy order), then screen canvases, then the services'
// overlays. Everything is converted to reference-screen pixels here, so backends only rasterise.
#include "platform/render/RenderListBuilder.h"

#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderList.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Services.h"
#include "platform/services/AdService.h"
#include "platform/services/LocalAdService.h"
#include "platform/services/LocalAdView.h"
#include "platform/services/LocalPurchaseService.h"
#include "platform/services/LocalPurchaseView.h"
#include "platform/services/PurchaseService.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UISystem.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

namespace {

// The share of a rounded image's shorter side that its corners take.
constexpr float kRoundedCornerShare = 0.2F;
// How fast a jittering beam flickers (radians of the wave per second of game time).
constexpr float kJitterSpeed = 50.0F;

// One entry of the world drawing order. The kind says which concrete type the component pointer
// has, and DrawWorldItem casts on that alone, so both must be set together, as Collect does. The
// pointer does not own the component.
struct WorldItem {
    enum class Kind { Sprite, Line, Particles, Canvas } kind;
    int sortingOrder;
    const Component* component;
};

// Corners of a rectangle turned about its centre, from the bottom left counter-clockwise; offsets are
// y-up, as world and canvas units are, and come out in y-down screen pixels.
std::array<Vec2, 4> TurnedCorners(Vec2 centre, float left, float right, float bottom, float top,
                                  float degrees) {
    const std::array<Vec2, 4> local{Vec2{left, bottom}, Vec2{right, bottom}, Vec2{right, top},
                                    Vec2{left, top}};
    // With centre (100, 200) and offsets -10, 10, -5, 5 unturned, the corners come out as (90,
    // 205), (110, 205), (110, 195), (90, 195): subtracting y is what flips the axis. The order
    // matches DrawQuad::corners, so the picture's bottom edge stays at the bottom.
    std::array<Vec2, 4> corners;
    for (std::size_t i = 0; i < local.size(); ++i) {
        const Vec2 turned = degrees == 0 ? local[i] : math::Rotate(local[i], degrees);
        corners[i] = {centre.x + turned.x, centre.y - turned.y};
    }
    return corners;
}

// Holds the work of one frame. Collect walks the scene and files components into two lists, Build
// sorts them and draws the world before the screen canvases, and the Draw methods turn each
// component into quads, lines and texts for the list.
class Builder {
public:
    // Members are initialised in the order they are declared, so scene_ has to stay declared
    // before camera_, which is looked up from it.
    Builder(const Services& services, RenderList& list)
        : scene_(services.Get<Scene>()),
          time_(services.Get<Time>()),
          ads_(services.Get<AdService>()),
          store_(services.Get<PurchaseService>()),
          list_(list),
          ui_(services.Get<UISystem>()),
          camera_(Camera::Main(scene_)) {}

    // Meant to run once per Builder: world_ and screen_ are filled here but never emptied, so a
    // second call would draw everything twice.
    void Build() {
        list_.Clear();
        // Clear empties only the items, so without a camera the default colour is taken from a
        // fresh list; otherwise the previous frame's colour would stay.
        list_.clearColour = camera_ != nullptr ? camera_->backgroundColour : RenderList{}.clearColour;
        for (GameObject* root : scene_.Roots()) {
            Collect(*root);
        }
        // The sort must be stable, since Collect's order is the tie-break. Items A, B, C with
        // orders 5, 0, 5 become B, A, C.
        std::stable_sort(world_.begin(), world_.end(), [](const WorldItem& a, const WorldItem& b) {
            return a.sortingOrder < b.sortingOrder;
        });
        std::stable_sort(screen_.begin(), screen_.end(),
                         [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
        // World items cannot be placed without a camera, and their drawing dereferences camera_
        // unchecked. Screen canvases and overlays are still drawn without one.
        if (camera_ != nullptr) {
            for (const WorldItem& item : world_) {
                DrawWorldItem(item);
            }
        }
        for (const Canvas* canvas : screen_) {
            DrawCanvas(*canvas);
        }
        // The local advertisements and store are the game's own drawing; a real provider draws its own.
        if (const auto* ads = dynamic_cast<const LocalAdService*>(&ads_)) {
            LocalAdView(*ads).Draw(list_);
        }
        // The pointer form of dynamic_cast gives null for another provider, which skips the
        // overlay. The store comes after the advertisements, so it lies on top of them.
        if (const auto* store = dynamic_cast<const LocalPurchaseService*>(&store_)) {
            LocalPurchaseView(*store).Draw(list_);
        }
    }

private:
    // Visits an object before its children, depth first, which gives the hierarchy order used for
    // ties. An inactive object ends the walk for its whole subtree; a disabled component is
    // skipped alone, and the children are still visited.
    void Collect(const GameObject& object) {
        if (!object.ActiveInHierarchy()) {
            return;
        }
        for (const auto& component : object.Components()) {
            if (!component->Enabled()) {
                continue;
            }
            // The static_casts below have no check of their own; they rely on this kind
            // comparison.
            const KindId kind = component->Kind();
            if (kind == KindOf<SpriteRenderer>()) {
                const auto& sprite = static_cast<const SpriteRenderer&>(*component);
                world_.push_back({WorldItem::Kind::Sprite, sprite.sortingOrder, &sprite});
            } else if (kind == KindOf<LineRenderer>()) {
                const auto& line = static_cast<const LineRenderer&>(*component);
                world_.push_back({WorldItem::Kind::Line, line.sortingOrder, &line});
            } else if (kind == KindOf<ParticleSystem>()) {
                const auto& particles = static_cast<const ParticleSystem&>(*component);
                world_.push_back({WorldItem::Kind::Particles, particles.sortingOrder, &particles});
            } else if (kind == KindOf<Canvas>()) {
                const auto& canvas = static_cast<const Canvas&>(*component);
                if (canvas.renderMode == CanvasMode::World) {
                    world_.push_back({WorldItem::Kind::Canvas, canvas.sortingOrder, &canvas});
                } else {
                    // Screen canvases are sorted only among themselves. One with order 0 still
                    // covers a world sprite with order 100.
                    screen_.push_back(&canvas);
                }
            }
        }
        for (const GameObject* child : object.Children()) {
            Collect(*child);
        }
    }

    void DrawWorldItem(const WorldItem& item) {
        switch (item.kind) {
            case WorldItem::Kind::Sprite:
                DrawSprite(static_cast<const SpriteRenderer&>(*item.component));
                break;
            case WorldItem::Kind::Line:
                DrawLines(static_cast<const LineRenderer&>(*item.component));
                break;
            case WorldItem::Kind::Particles:
                DrawParticles(static_cast<const ParticleSystem&>(*item.component));
                break;
            case WorldItem::Kind::Canvas:
                DrawCanvas(static_cast<const Canvas&>(*item.component));
                break;
        }
    }

    // What lies wholly outside the reference screen would colour no pixel, so it is never submitted.
    static bool OnScreen(float left, float right, float top, float bottom) {
        return right >= 0 && left <= Input::kReferenceWidth && bottom >= 0 && top <= Input::kReferenceHeight;
    }
    void AddQuad(DrawQuad quad) {
        // Turning or mirroring can make any corner the outermost, so the test uses the box around
        // all four. A turned quad whose box reaches the screen is submitted even if the quad
        // itself does not.
        const auto& c = quad.corners;
        if (OnScreen(std::min({c[0].x, c[1].x, c[2].x, c[3].x}), std::max({c[0].x, c[1].x, c[2].x, c[3].x}),
                     std::min({c[0].y, c[1].y, c[2].y, c[3].y}),
                     std::max({c[0].y, c[1].y, c[2].y, c[3].y}))) {
            list_.AddQuad(quad);
        }
    }
    void AddLine(DrawLine line) {
        // The box is widened by half the width, so a thick line running just outside the screen
        // keeps the part that reaches in. The absolute value keeps a negative width from shrinking
        // the box.
        const float half = std::fabs(line.width) / 2;
        if (OnScreen(std::min(line.from.x, line.to.x) - half, std::max(line.from.x, line.to.x) + half,
                     std::min(line.from.y, line.to.y) - half, std::max(line.from.y, line.to.y) + half)) {
            list_.AddLine(line);
        }
    }

    // Needs a camera; it is reached only while drawing world items, which Build skips when there
    // is none.
    float PixelsPerUnit() const { return 1.0F / camera_->WorldUnitsPerPixel(); }

    // A world rectangle (half extents, signed so that negative scales mirror) turned about its centre.
    std::array<Vec2, 4> WorldCorners(Vec3 centre, Vec2 half, float degrees) const {
        // A negative half extent swaps the sides. At 100 pixels per unit, half.x = -1 puts left at
        // +100 and right at -100, so corners[0], which shows u0, lands on the right and the
        // picture is mirrored.
        const float pixels = PixelsPerUnit();
        return TurnedCorners(camera_->WorldToScreenPoint(centre), -half.x * pixels, half.x * pixels,
                             -half.y * pixels, half.y * pixels, degrees);
    }

    void DrawSprite(const SpriteRenderer& sprite) {
        // Tiling needs a picture and a positive tile size on both axes; otherwise the sprite is
        // drawn as one stretched quad.
        if (sprite.tileSize.x > 0 && sprite.tileSize.y > 0 && !sprite.sprite.Empty()) {
            DrawTiledSprite(sprite);
            return;
        }
        // One walk up the parents for the position, the turn and the scale.
        const GameObject::WorldTransform world = sprite.Object().World();
        const Vec3 scale = world.scale;
        DrawQuad quad;
        quad.corners = WorldCorners(
            world.position, {sprite.size.x * scale.x / 2, sprite.size.y * scale.y / 2}, world.rotation);
        quad.picture = sprite.sprite.Handle();
        quad.colour = sprite.colour;
        quad.ellipse = sprite.sprite.Empty() && sprite.ellipse;
        // Flips swap the texture range and leave the corners alone, so flipX together with a
        // negative x scale cancels out.
        if (sprite.flipX) {
            std::swap(quad.u0, quad.u1);
        }
        if (sprite.flipY) {
            std::swap(quad.v0, quad.v1);
        }
        AddQuad(quad);
    }

    // The picture repeated every tileSize world units over the sprite's area (ground, road bands). The
    // tiles sit on a grid anchored at the world origin (in the sprite's own frame when it is turned), so
    // overlapping tiled sprites show no seams; tiles at the edges show only the part that fits.
    void DrawTiledSprite(const SpriteRenderer& sprite) {
        const GameObject::WorldTransform world = sprite.Object().World();
        const Vec3 scale = world.scale;
        const Vec2 area{std::fabs(sprite.size.x * scale.x), std::fabs(sprite.size.y * scale.y)};
        const Vec2 tile{sprite.tileSize.x * std::fabs(scale.x), sprite.tileSize.y * std::fabs(scale.y)};
        // A tile of size zero would be divided by below and would never advance the loops.
        if (area.x <= 0 || area.y <= 0 || tile.x <= 0 || tile.y <= 0) {
            return;
        }
        const Vec3 centre = world.position;
        const float rotation = world.rotation;
        // The grid's origin in the sprite's frame: the world origin when upright.
        const Vec2 anchor = rotation == 0 ? Vec2{centre.x, centre.y} : Vec2{};
        // These bounds are in grid coordinates: world units when upright, offsets from the
        // sprite's centre when turned.
        const float left = anchor.x - area.x / 2;
        const float bottom = anchor.y - area.y / 2;
        const float right = left + area.x;
        const float top = bottom + area.y;
        const Picture picture = sprite.sprite.Handle();
        // Bounds the work for tiny tiles on a large area to 256 x 256 quads per sprite; tiles past
        // the limit are not drawn.
        constexpr int kMaxTilesPerSide = 256;
        // The grid line at or before the left edge. With centre 5, width 6 and tile 4, the area
        // runs from 2 to 8 and the first column starts at 0. That tile is cut to 2..4 and shows u
        // 0.5..1; the next covers 4..8 whole.
        const float firstColumn = std::floor(left / tile.x) * tile.x;
        const float firstRow = std::floor(bottom / tile.y) * tile.y;
        int rows = 0;
        // The small margin stops rounding in the repeated additions from starting an extra row at
        // the top edge; the column loop does the same on the right.
        for (float y = firstRow; y < top - 1e-4F && rows < kMaxTilesPerSide; y += tile.y, ++rows) {
            int columns = 0;
            for (float x = firstColumn; x < right - 1e-4F && columns < kMaxTilesPerSide;
                 x += tile.x, ++columns) {
                const float x0 = std::max(x, left);
                const float x1 = std::min(x + tile.x, right);
                const float y0 = std::max(y, bottom);
                const float y1 = std::min(y + tile.y, top);
                // Rounding can also leave a first tile that ends right at the area's edge, with
                // nothing visible to draw.
                if (x1 - x0 <= 1e-5F || y1 - y0 <= 1e-5F) {
                    continue;
                }
                // Subtracting the anchor gives the piece's offset from the sprite's centre, which
                // is then turned with the sprite. In the example above the first piece has its
                // middle at 3, so its offset is -2.
                const Vec2 middle{(x0 + x1) / 2 - anchor.x, (y0 + y1) / 2 - anchor.y};
                const Vec2 offset = rotation == 0 ? middle : math::Rotate(middle, rotation);
                DrawQuad quad;
                quad.corners = WorldCorners({centre.x + offset.x, centre.y + offset.y, centre.z},
                                            {(x1 - x0) / 2, (y1 - y0) / 2}, rotation);
                quad.picture = picture;
                quad.colour = sprite.colour;
                // The texture range is the share of the full tile left after cutting, so an edge
                // tile is cropped, not squeezed.
                quad.u0 = (x0 - x) / tile.x;
                quad.u1 = (x1 - x) / tile.x;
                quad.v0 = (y0 - y) / tile.y;
                quad.v1 = (y1 - y) / tile.y;
                AddQuad(quad);
            }
        }
    }

    void DrawLines(const LineRenderer& line) {
        const auto& points = line.positions;
        if (points.size() < 2) {
            return;
        }
        const auto gameTime = static_cast<float>(time_.GameTime());
        for (std::size_t i = 0; i + 1 < points.size(); ++i) {
            float width = line.width * PixelsPerUnit();
            if (line.jitter != 0) {
                // Each segment flickers out of step with its neighbours.
                const float wave = std::sin(gameTime * kJitterSpeed + static_cast<float>(i) * 1.7F);
                // The floor at zero matters once jitter exceeds 1. With the wave at -1, jitter 0.5
                // halves the width, while jitter 2 would make it negative and gives 0 instead.
                width *= std::max(0.0F, 1.0F + line.jitter * wave);
            }
            AddLine({camera_->WorldToScreenPoint(points[i]), camera_->WorldToScreenPoint(points[i + 1]),
                     width, line.colour});
        }
    }

    // Positions are already in world space, so the object's own transform is not applied here.
    void DrawParticles(const ParticleSystem& system) {
        for (const ParticleSystem::Particle& particle : system.Particles()) {
            // The share of life used up, with a lifetime of zero counted as finished to avoid the
            // division. Age 0.3 of 0.6 gives 0.5, and sizes 0.2 to 0.05 then give 0.125.
            const float t =
                particle.lifetime > 0 ? std::clamp(particle.age / particle.lifetime, 0.0F, 1.0F) : 1.0F;
            const float size = system.startSize + (system.endSize - system.startSize) * t;
            DrawQuad quad;
            quad.corners = WorldCorners(Vec3(particle.position), {size / 2, size / 2}, 0);
            quad.picture = system.sprite.Handle();
            quad.colour = Color::Lerp(system.startColour, system.endColour, t);
            quad.ellipse = system.sprite.Empty();
            AddQuad(quad);
        }
    }

    // Serves world and screen canvases alike. On one element the image goes first, then the
    // slider, then the label, so text stays readable on top. Elements without geometry are
    // skipped, and camera_ may be null here for screen canvases.
    void DrawCanvas(const Canvas& canvas) {
        for (const GameObject* element : ui_.ElementsInDrawOrder(canvas)) {
            const auto geometry = ui_.Geometry(*element, camera_);
            if (!geometry) {
                continue;
            }
            if (const auto* image = element->GetComponent<Image>(); image != nullptr && image->Enabled()) {
                DrawImage(*image, *geometry);
            }
            if (const auto* slider = element->GetComponent<Slider>();
                slider != nullptr && slider->Enabled()) {
                DrawSlider(*slider, *geometry);
            }
            if (const auto* label = element->GetComponent<Label>(); label != nullptr && label->Enabled()) {
                DrawLabel(*label, *geometry);
            }
        }
    }

    // A part of the element's rectangle, given in 0..1 of its width and height from its bottom left.
    void AddElementQuad(const UISystem::ElementGeometry& geometry, float left, float right, float bottom,
                        float top, DrawQuad quad) {
        const Rect& rect = geometry.rect;
        const Vec2 centre{rect.x + rect.width / 2, rect.y + rect.height / 2};
        // Turns a share into an offset from the centre: on a width of 200, a share of 0.25 gives
        // -50. Shares outside 0..1 are allowed and reach past the element, as the slider's handle
        // does at its ends.
        const auto x = [&](float share) { return (share - 0.5F) * rect.width; };
        const auto y = [&](float share) { return (share - 0.5F) * rect.height; };
        quad.corners = TurnedCorners(centre, x(left), x(right), y(bottom), y(top), geometry.rotation);
        AddQuad(quad);
    }

    void DrawImage(const Image& image, const UISystem::ElementGeometry& geometry) {
        DrawQuad quad;
        quad.picture = image.sprite.Handle();
        quad.colour = image.colour;
        if (const auto* button = image.Object().GetComponent<Button>();
            button != nullptr && button->Enabled()) {
            quad.colour = quad.colour * button->Tint();
        }
        if (image.rounded && image.sprite.Empty()) {
            // The shorter side sets the radius, so a 300 x 100 image gets 20 pixel corners.
            quad.cornerRadius = kRoundedCornerShare * std::min(geometry.rect.width, geometry.rect.height);
        }
        const float fill = std::clamp(image.fillAmount, 0.0F, 1.0F);
        float right = 1;
        float top = 1;
        // The quad and its texture range shrink together, so the picture is cut instead of
        // squashed. A horizontal fill of 0.25 on a 200 pixel image draws the left 50 pixels with
        // the picture's left quarter; a vertical fill rises from the bottom.
        switch (image.fillMethod) {
            case FillMethod::None:
                break;
            case FillMethod::Horizontal:
                right = fill;
                quad.u1 = fill;
                break;
            case FillMethod::Vertical:
                top = fill;
                quad.v1 = fill;
                break;
        }
        AddElementQuad(geometry, 0, right, 0, top, quad);
    }

    void DrawSlider(const Slider& slider, const UISystem::ElementGeometry& geometry) {
        const float t = slider.NormalizedValue();
        // A thin track across the middle, filled up to the value, with a round handle on the value.
        constexpr float kTrackBottom = 0.35F;
        constexpr float kTrackTop = 0.65F;
        DrawQuad track;
        track.colour = slider.trackColour;
        AddElementQuad(geometry, 0, 1, kTrackBottom, kTrackTop, track);
        DrawQuad fill;
        fill.colour = slider.fillColour;
        AddElementQuad(geometry, 0, t, kTrackBottom, kTrackTop, fill);
        DrawQuad handle;
        handle.colour = slider.handleColour;
        handle.ellipse = true;
        // Half the handle's width as a share of the track, chosen so that it is as wide as the
        // element is high. On 400 x 40 this is 0.05, so the handle spans 0.1 of 400, or 40 pixels,
        // and is round.
        const float halfHandle = geometry.rect.width > 0 ? geometry.rect.height / geometry.rect.width / 2 : 0;
        AddElementQuad(geometry, t - halfHandle, t + halfHandle, 0, 1, handle);
    }

    void DrawLabel(const Label& label, const UISystem::ElementGeometry& geometry) {
        if (label.text.empty()) {
            return;
        }
        DrawText text;
        text.text = label.text;
        text.font = label.font.value;
        text.pixelSize = static_cast<float>(label.fontSize) * geometry.pixelsPerFontSize;
        text.colour = label.colour;
        text.centre = {geometry.rect.x + geometry.rect.width / 2, geometry.rect.y + geometry.rect.height / 2};
        text.size = {geometry.rect.width, geometry.rect.height};
        text.rotation = geometry.rotation;
        text.alignment = label.alignment;
        text.rich = label.IsRich();
        // Texts go straight to the list, without the off-screen test that quads and lines pass
        // through.
        list_.AddText(std::move(text));
    }

    const Scene& scene_;
    const Time& time_;
    const AdService& ads_;
    const PurchaseService& store_;
    RenderList& list_;
    UISystem& ui_;
    // Null when the scene has no usable camera.
    const Camera* camera_;
    // Both lists hold plain pointers into the scene, so no component may be destroyed between
    // Collect and the end of drawing.
    std::vector<WorldItem> world_;
    std::vector<const Canvas*> screen_;
};

}  // namespace

// A new Builder for each call starts with empty lists and looks up the camera afresh.
void RenderListBuilder::Build(const Services& services, RenderList& list) {
    Builder(services, list).Build();
}

}  // namespace engine
