#include "platform/backend/sdl/SdlCanvasRenderer.h"

#include "platform/render/RenderList.h"

#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

namespace {

SDL_Color ToSdl(Color colour) {
    return {static_cast<Uint8>(colour.RedByte()), static_cast<Uint8>(colour.GreenByte()),
            static_cast<Uint8>(colour.BlueByte()), static_cast<Uint8>(colour.AlphaByte())};
}

constexpr std::array<SDL_FPoint, 4> kWholePicture{{{0, 1}, {1, 1}, {1, 0}, {0, 0}}};
constexpr int kCheckerCells = 8;
constexpr int kCircleSize = 256;

struct TextPlacement {
    float x;  // of the text's top left inside its box, from the box's top left
    float y;
};

TextPlacement Place(TextAlignment alignment, float boxWidth, float boxHeight, float width, float height) {
    const float left = 0;
    const float centre = (boxWidth - width) / 2;
    const float right = boxWidth - width;
    const float top = 0;
    const float middle = (boxHeight - height) / 2;
    const float bottom = boxHeight - height;
    switch (alignment) {
        case TextAlignment::UpperLeft:
            return {left, top};
        case TextAlignment::UpperCenter:
            return {centre, top};
        case TextAlignment::UpperRight:
            return {right, top};
        case TextAlignment::MiddleLeft:
            return {left, middle};
        case TextAlignment::MiddleCenter:
            return {centre, middle};
        case TextAlignment::MiddleRight:
            return {right, middle};
        case TextAlignment::LowerLeft:
            return {left, bottom};
        case TextAlignment::LowerCenter:
            return {centre, bottom};
        case TextAlignment::LowerRight:
            return {right, bottom};
    }
    return {centre, middle};
}

}  // namespace

SdlCanvasRenderer::SdlCanvasRenderer(SDL_Renderer* renderer, CanvasAssets assets)
    : renderer_(renderer), assets_(std::move(assets)), texts_(renderer, assets_) {}

SdlCanvasRenderer::~SdlCanvasRenderer() = default;

void SdlCanvasRenderer::Render(const RenderList& list) {
    const Letterbox box = Letterbox::ForRenderer(renderer_);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    if (!box.Visible()) {
        return;
    }
    // Nothing spills into the bars, even sprites that reach past the reference screen's edges.
    const SDL_Rect content = box.ContentRect();
    const SDL_Color clear = ToSdl(list.clearColour);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, 255);
    SDL_RenderFillRect(renderer_, &content);
    SDL_RenderSetClipRect(renderer_, &content);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);

    for (const DrawItem& item : list.Items()) {
        switch (item.kind) {
            case DrawItem::Kind::Quad:
                DrawQuadItem(item.quad, box);
                break;
            case DrawItem::Kind::Line:
                DrawLineItem(item.line, box);
                break;
            case DrawItem::Kind::Text:
                DrawTextItem(item.text, box);
                break;
        }
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
}

void SdlCanvasRenderer::DrawQuadItem(const DrawQuad& quad, const Letterbox& box) {
    Corners corners = {box.ToOutput(quad.corners[0]), box.ToOutput(quad.corners[1]),
                       box.ToOutput(quad.corners[2]), box.ToOutput(quad.corners[3])};
    // Upright quads land on whole pixels, so neighbours that share an edge (ground tiles, road bands)
    // meet without a gap whatever their fractional positions.
    if (corners[0].y == corners[1].y && corners[0].x == corners[3].x && corners[2].y == corners[3].y &&
        corners[1].x == corners[2].x) {
        for (Vec2& corner : corners) {
            corner = {std::round(corner.x), std::round(corner.y)};
        }
    }
    if (quad.ellipse) {
        DrawGeometry(Circle(), corners, kWholePicture, ToSdl(quad.colour));
        return;
    }
    if (quad.picture.Empty()) {
        if (quad.cornerRadius > 0) {
            DrawRoundedQuad(corners, quad.cornerRadius * box.Scale(), ToSdl(quad.colour));
        } else {
            DrawGeometry(nullptr, corners, kWholePicture, ToSdl(quad.colour));
        }
        return;
    }
    // v counts up from the picture's bottom edge, texture rows count down from its top.
    const CornerUvs uv{
        {{quad.u0, 1 - quad.v0}, {quad.u1, 1 - quad.v0}, {quad.u1, 1 - quad.v1}, {quad.u0, 1 - quad.v1}}};
    DrawGeometry(PictureTexture(quad.picture), corners, uv, ToSdl(quad.colour));
}

void SdlCanvasRenderer::DrawRoundedQuad(const Corners& corners, float radius, SDL_Color colour) {
    // In the quad's own frame: a along its bottom edge, b up its left edge, so turned quads round too.
    const Vec2 origin = corners[0];
    const Vec2 alongA = corners[1] - corners[0];
    const Vec2 alongB = corners[3] - corners[0];
    const float width = alongA.Length();
    const float height = alongB.Length();
    radius = std::min({radius, width / 2, height / 2});
    if (colour.a == 0 || radius < 0.5F) {
        DrawGeometry(nullptr, corners, kWholePicture, colour);
        return;
    }
    const Vec2 unitA = alongA / width;
    const Vec2 unitB = alongB / height;
    const auto at = [&](float a, float b) { return origin + unitA * a + unitB * b; };
    const int steps = std::clamp(static_cast<int>(std::ceil(radius / 2)), 2, 16);
    const std::array<Vec2, 4> arcCentres{{{radius, radius},
                                          {width - radius, radius},
                                          {width - radius, height - radius},
                                          {radius, height - radius}}};
    const std::array<float, 4> startAngles{180, 270, 0, 90};

    // A centre fan for the body and a one-pixel ring fading to nothing, which stands in for anti-aliasing.
    SDL_Color clear = colour;
    clear.a = 0;
    vertices_.clear();
    indices_.clear();
    const Vec2 middle = at(width / 2, height / 2);
    vertices_.push_back({{middle.x, middle.y}, colour, {0, 0}});
    for (int corner = 0; corner < 4; ++corner) {
        for (int step = 0; step <= steps; ++step) {
            const float degrees =
                startAngles[corner] + 90.0F * static_cast<float>(step) / static_cast<float>(steps);
            const float c = std::cos(degrees * kDeg2Rad);
            const float s = std::sin(degrees * kDeg2Rad);
            const Vec2 edge = at(arcCentres[corner].x + c * radius, arcCentres[corner].y + s * radius);
            const Vec2 fringe = edge + (unitA * c + unitB * s);
            vertices_.push_back({{edge.x, edge.y}, colour, {0, 0}});
            vertices_.push_back({{fringe.x, fringe.y}, clear, {0, 0}});
        }
    }
    const int points = (static_cast<int>(vertices_.size()) - 1) / 2;
    for (int i = 0; i < points; ++i) {
        const int edge = 1 + 2 * i;
        const int nextEdge = 1 + 2 * ((i + 1) % points);
        indices_.insert(indices_.end(),
                        {0, edge, nextEdge, edge, edge + 1, nextEdge + 1, edge, nextEdge + 1, nextEdge});
    }
    SDL_RenderGeometry(renderer_, nullptr, vertices_.data(), static_cast<int>(vertices_.size()),
                       indices_.data(), static_cast<int>(indices_.size()));
}

void SdlCanvasRenderer::DrawLineItem(const DrawLine& line, const Letterbox& box) {
    const Vec2 from = box.ToOutput(line.from);
    const Vec2 to = box.ToOutput(line.to);
    const Vec2 along = to - from;
    const float length = along.Length();
    if (length < 1e-4F) {
        return;
    }
    // At least one output pixel wide, so thin lines do not vanish in a small window.
    const float halfWidth = std::max(line.width * box.Scale(), 1.0F) / 2;
    const Vec2 side = Vec2(-along.y, along.x) * (halfWidth / length);
    const Corners corners{from - side, to - side, to + side, from + side};
    DrawGeometry(nullptr, corners, kWholePicture, ToSdl(line.colour));
}

void SdlCanvasRenderer::DrawTextItem(const DrawText& text, const Letterbox& box) {
    const TextTexture* rendered = texts_.Get(text, box.Scale());
    if (rendered == nullptr || !rendered->texture) {
        return;
    }
    const auto width = static_cast<float>(rendered->width);
    const auto height = static_cast<float>(rendered->height);
    const float boxWidth = text.size.x * box.Scale();
    const float boxHeight = text.size.y * box.Scale();
    const TextPlacement place = Place(text.alignment, boxWidth, boxHeight, width, height);
    const Vec2 centre = box.ToOutput(text.centre);
    const float left = place.x - boxWidth / 2;
    const float top = place.y - boxHeight / 2;
    // Relative to the box centre: bottom-left, bottom-right, top-right, top-left.
    Corners corners{{{left, top + height}, {left + width, top + height}, {left + width, top}, {left, top}}};
    if (text.rotation == 0) {
        // Glyphs drawn one texel to one pixel stay sharp.
        const Vec2 origin(std::round(centre.x + left), std::round(centre.y + top));
        for (Vec2& corner : corners) {
            corner = origin + corner - Vec2(left, top);
        }
    } else {
        // Counter-clockwise on screen for a positive angle, as the game's z rotation turns.
        const float radians = text.rotation * kDeg2Rad;
        const float c = std::cos(radians);
        const float s = std::sin(radians);
        for (Vec2& corner : corners) {
            corner = centre + Vec2(corner.x * c + corner.y * s, -corner.x * s + corner.y * c);
        }
    }
    SDL_Color colour = ToSdl(text.colour);
    if (rendered->coloured) {
        colour = {255, 255, 255, colour.a};
    }
    DrawGeometry(rendered->texture.get(), corners, kWholePicture, colour);
}

void SdlCanvasRenderer::DrawGeometry(SDL_Texture* texture, const Corners& corners, const CornerUvs& uv,
                                     SDL_Color colour) {
    if (colour.a == 0) {
        return;
    }
    // Sent from the top left clockwise: SDL's software renderer then recognises an upright quad and
    // copies it as a rectangle, which is exact even for tiny pictures, where its triangle path is not.
    std::array<SDL_Vertex, 4> vertices{};
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const std::size_t corner = 3 - i;
        vertices[i].position = {corners[corner].x, corners[corner].y};
        vertices[i].color = colour;
        vertices[i].tex_coord = uv[corner];
    }
    static constexpr std::array<int, 6> kIndices{0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, texture, vertices.data(), static_cast<int>(vertices.size()),
                       kIndices.data(), static_cast<int>(kIndices.size()));
}

SdlCanvasRenderer::TexturePtr SdlCanvasRenderer::MakeTexture(SDL_Surface* surface, SDL_ScaleMode scaleMode) {
    TexturePtr texture(SDL_CreateTextureFromSurface(renderer_, surface), SDL_DestroyTexture);
    if (texture) {
        SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture.get(), scaleMode);
    }
    return texture;
}

SDL_Texture* SdlCanvasRenderer::PictureTexture(Picture picture) {
    if (picture.Id() >= pictures_.size()) {
        pictures_.resize(picture.Id() + 1);
    }
    PictureSlot& slot = pictures_[picture.Id()];
    if (!slot.loaded) {
        slot.loaded = true;
        const std::string& name = picture.Name();
        const std::filesystem::path file =
            assets_.picturePath ? assets_.picturePath(name) : std::filesystem::path(name);
        SDL_Surface* surface = file.empty() ? nullptr : IMG_Load(file.string().c_str());
        if (surface == nullptr) {
            assets_.Report("picture not found: " + name + (file.empty() ? "" : " (" + file.string() + ")"));
        } else {
            slot.texture = MakeTexture(surface, SDL_ScaleModeLinear);
            SDL_FreeSurface(surface);
            if (!slot.texture) {
                assets_.Report("cannot use picture " + name + ": " + SDL_GetError());
            }
        }
    }
    return slot.texture ? slot.texture.get() : Checker();
}

SDL_Texture* SdlCanvasRenderer::Checker() {
    if (!checker_) {
        SDL_Surface* surface =
            SDL_CreateRGBSurfaceWithFormat(0, kCheckerCells, kCheckerCells, 32, SDL_PIXELFORMAT_ARGB8888);
        if (surface == nullptr) {
            return nullptr;
        }
        SDL_LockSurface(surface);
        for (int y = 0; y < kCheckerCells; ++y) {
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) +
                                                  static_cast<std::ptrdiff_t>(y) * surface->pitch);
            for (int x = 0; x < kCheckerCells; ++x) {
                row[x] = (x + y) % 2 == 0 ? 0xFFFF00FFU : 0xFF000000U;
            }
        }
        SDL_UnlockSurface(surface);
        // Sharp cells: a missing picture must be unmistakable.
        checker_ = MakeTexture(surface, SDL_ScaleModeNearest);
        SDL_FreeSurface(surface);
    }
    return checker_.get();
}

SDL_Texture* SdlCanvasRenderer::Circle() {
    if (!circle_) {
        SDL_Surface* surface =
            SDL_CreateRGBSurfaceWithFormat(0, kCircleSize, kCircleSize, 32, SDL_PIXELFORMAT_ARGB8888);
        if (surface == nullptr) {
            return nullptr;
        }
        SDL_LockSurface(surface);
        constexpr float kRadius = kCircleSize / 2.0F;
        constexpr float kFeather = 2.0F;  // texels of soft edge
        for (int y = 0; y < kCircleSize; ++y) {
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) +
                                                  static_cast<std::ptrdiff_t>(y) * surface->pitch);
            for (int x = 0; x < kCircleSize; ++x) {
                const float dx = static_cast<float>(x) + 0.5F - kRadius;
                const float dy = static_cast<float>(y) + 0.5F - kRadius;
                const float coverage =
                    std::clamp((kRadius - std::sqrt(dx * dx + dy * dy)) / kFeather, 0.0F, 1.0F);
                const auto alpha = static_cast<Uint32>(std::lround(coverage * 255));
                row[x] = (alpha << 24U) | 0x00FFFFFFU;
            }
        }
        SDL_UnlockSurface(surface);
        circle_ = MakeTexture(surface, SDL_ScaleModeLinear);
        SDL_FreeSurface(surface);
    }
    return circle_.get();
}

}  // namespace engine
