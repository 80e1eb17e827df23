/*
 * Paints a render list into the letterboxed part of an SDL renderer's output as coloured, textured
 * triangles. Render walks the items in order, but the drawing methods only work out corners and
 * queue pieces in shared arrays; Submit then merges the pieces into batches by texture and sends
 * them to SDL. Leading quads that keep still between frames are painted once into a texture, which
 * later frames copy instead of drawing them again. Queued pieces hold bare texture pointers, so a
 * texture must outlive the Submit that draws it.
 */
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

// Texture coordinates in the corner order used throughout: bottom left, bottom right, top right,
// top left. v is 1 at the bottom because texture rows run downwards.
constexpr std::array<SDL_FPoint, 4> kWholePicture{{{0, 1}, {1, 1}, {1, 0}, {0, 0}}};
constexpr int kCheckerCells = 8;
constexpr int kCircleSize = 256;
// How many batches back an item may join one of its texture, passing batches it does not overlap.
constexpr std::size_t kLookBack = 8;
// Past this many pieces a batch that the item's box meets at all counts as overlapping it.
constexpr std::size_t kPiecesCheckedOneByOne = 64;

// Fewer leading quads than this are drawn directly: a copy of the whole picture would cost more.
constexpr std::size_t kMinGroundQuads = 8;
// Frames in which more quads must keep still before the kept picture is drawn again to take them in.
constexpr int kSettleFrames = 30;

// The comparisons are strict, so boxes that merely touch, such as one ending at x = 10 and one
// starting there, do not intersect.
bool Intersect(float aLeft, float aTop, float aRight, float aBottom, float bLeft, float bTop, float bRight,
               float bBottom) {
    return aLeft < bRight && bLeft < aRight && aTop < bBottom && bTop < aBottom;
}

struct TextPlacement {
    float x;  // of the text's top left inside its box, from the box's top left
    float y;
};

// A text larger than its box gives negative offsets and hangs over: 140 pixels in a box of 100
// start at -20 when centred and at -40 when right-aligned.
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
    // Reached only by a value outside the nine alignments, which is then centred.
    return {centre, middle};
}

}  // namespace

// texts_ is given the member assets_, since the parameter has been moved from by then. This relies
// on assets_ being declared before texts_, because members are initialised in declaration order.
SdlCanvasRenderer::SdlCanvasRenderer(SDL_Renderer* renderer, CanvasAssets assets)
    : renderer_(renderer), assets_(std::move(assets)), texts_(renderer, assets_) {}

SdlCanvasRenderer::~SdlCanvasRenderer() = default;

void SdlCanvasRenderer::Render(const RenderList& list) {
    counts_ = {};
    const Letterbox box = Letterbox::ForRenderer(renderer_);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    // The kept ground is left as it was, so it can be used again if the output comes back at the
    // same size.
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

    // Must run while no pieces are queued, because drawing the ground submits the whole queue into
    // its texture. The result is the index of the first item still to be drawn; 0 means all of
    // them.
    const std::size_t first = Ground(list, box, content);
    for (std::size_t i = first; i < list.Items().size(); ++i) {
        const DrawItem& item = list.Items()[i];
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
    // The queued pieces are drawn here, so this has to come before the clip is lifted.
    Submit();
    SDL_RenderSetClipRect(renderer_, nullptr);
}

// Paints the unchanging start of the list from a kept texture and returns how many items that
// covered. With 20 steady quads, the first frame has nothing to compare with and returns 0; the
// second finds 20 still, draws them into the texture, copies it and returns 20; later frames only
// copy.
std::size_t SdlCanvasRenderer::Ground(const RenderList& list, const Letterbox& box, const SDL_Rect& content) {
    const auto& items = list.Items();
    std::size_t leading = 0;
    while (leading < items.size() && items[leading].kind == DrawItem::Kind::Quad) {
        ++leading;
    }
    // Counts unchanged quads from the front and stops at the first difference: if the 13th of 20
    // moved, this is 12 even when the rest match. The ground lies beneath everything else, so it
    // can only take an unbroken start of the list.
    std::size_t still = 0;
    while (still < leading && still < previousQuads_.size() && items[still].quad == previousQuads_[still]) {
        ++still;
    }
    previousQuads_.clear();
    for (std::size_t i = 0; i < leading; ++i) {
        previousQuads_.push_back(items[i].quad);
    }
    if (groundUnavailable_) {
        return 0;
    }
    const bool sameSize = groundSize_.x == content.w && groundSize_.y == content.h;
    // The texture is usable only at the same size and while each quad painted into it still stands
    // at the same place in the list.
    bool kept = sameSize && !groundQuads_.empty() && groundQuads_.size() <= leading;
    for (std::size_t i = 0; kept && i < groundQuads_.size(); ++i) {
        kept = items[i].quad == groundQuads_[i];
    }
    // Counts frames in a row in which the ground holds but could take in more quads. A frame where
    // either fails starts the count again, so quads that pause briefly do not cause a redraw.
    longerStillFor_ = kept && still > groundQuads_.size() ? longerStillFor_ + 1 : 0;
    // A ground that no longer matches is replaced at once if enough quads are still: when the 13th
    // of 20 kept quads moves, it is redrawn with 12 in that same frame. While that quad goes on
    // moving, those 12 stay valid and need no further redraw.
    if ((!kept || longerStillFor_ >= kSettleFrames) && still >= kMinGroundQuads) {
        kept = DrawGround(list, still, box, content);
        longerStillFor_ = 0;
    }
    if (!kept) {
        return 0;
    }
    SDL_RenderCopy(renderer_, ground_.get(), nullptr, &content);
    ++counts_.submissions;
    ++counts_.textureSwitches;
    counts_.groundQuads = groundQuads_.size();
    return groundQuads_.size();
}

// Setting the size to zero makes the next DrawGround create a new texture. previousQuads_ stays,
// so that can happen in the very next frame, while groundUnavailable_ also stays, so a failed
// attempt is not repeated.
void SdlCanvasRenderer::ForgetGround() {
    ground_.reset();
    groundSize_ = {0, 0};
    groundQuads_.clear();
    longerStillFor_ = 0;
}

// Call this between frames, since queued pieces point at these textures. Clearing pictures_ also
// drops the loaded marks, so each picture is looked up again when next drawn, and one that is
// still missing is reported again.
void SdlCanvasRenderer::ForgetTextures() {
    ForgetGround();
    pictures_.clear();
    checker_.reset();
    circle_.reset();
    heldTexts_.clear();
    texts_.ForgetTextures();
}

// Paints the first count quads of the list into the ground's texture and remembers them in
// groundQuads_ for later comparison. On failure it returns false and the caller draws the whole
// list directly.
bool SdlCanvasRenderer::DrawGround(const RenderList& list, std::size_t count, const Letterbox& box,
                                   const SDL_Rect& content) {
    if (groundSize_.x != content.w || groundSize_.y != content.h) {
        groundQuads_.clear();
        ground_.reset(SDL_RenderTargetSupported(renderer_) == SDL_TRUE
                          ? SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                              content.w, content.h)
                          : nullptr);
        if (!ground_) {
            // Ground checks this before trying again, so the failure is reported once and not in
            // every frame.
            groundUnavailable_ = true;
            assets_.Report(std::string("drawing every frame in full: no texture to keep the ground in: ") +
                           SDL_GetError());
            return false;
        }
        groundSize_ = {content.w, content.h};
        // Copied one texel to one pixel over the whole picture: nothing to blend or filter.
        SDL_SetTextureBlendMode(ground_.get(), SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(ground_.get(), SDL_ScaleModeNearest);
    }
    if (SDL_SetRenderTarget(renderer_, ground_.get()) != 0) {
        groundUnavailable_ = true;
        assets_.Report(std::string("drawing every frame in full: cannot draw into the ground's texture: ") +
                       SDL_GetError());
        return false;
    }
    // The texture needs the clear colour under its quads, because copying it replaces what Render
    // has already filled in.
    const SDL_Color clear = ToSdl(list.clearColour);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, 255);
    SDL_RenderFillRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    // The texture begins at the picture's corner, not the output's: with content.x at 420, output
    // pixel 500 becomes texel 80. The shift is a whole number of pixels, so positions keep their
    // fractions.
    const Letterbox moved = box.Moved({-static_cast<float>(content.x), -static_cast<float>(content.y)});
    groundQuads_.clear();
    for (std::size_t i = 0; i < count; ++i) {
        DrawQuadItem(list.Items()[i].quad, moved);
        groundQuads_.push_back(list.Items()[i].quad);
    }
    // Flushes the quads while the texture is still the target; left in the queue, they would be
    // drawn to the output instead.
    Submit();
    SDL_SetRenderTarget(renderer_, nullptr);
    // Set again for the output, so that the items drawn after the ground stay out of the bars.
    SDL_RenderSetClipRect(renderer_, &content);
    counts_.groundRedrawn = true;
    return true;
}

// Queues one quad, with the ellipse flag deciding first, then the picture, then the corner radius.
// An ellipse therefore ignores its picture, and a quad with a picture ignores its corner radius.
void SdlCanvasRenderer::DrawQuadItem(const DrawQuad& quad, const Letterbox& box) {
    Corners corners = {box.ToOutput(quad.corners[0]), box.ToOutput(quad.corners[1]),
                       box.ToOutput(quad.corners[2]), box.ToOutput(quad.corners[3])};
    // Upright quads land on whole pixels, so neighbours that share an edge (ground tiles, road bands)
    // meet without a gap whatever their fractional positions.
    if (corners[0].y == corners[1].y && corners[0].x == corners[3].x && corners[2].y == corners[3].y &&
        corners[1].x == corners[2].x) {
        // Edges are rounded, not sizes, so a width can change slightly: from 0.3 to 10.7 becomes 0
        // to 11. Turned quads fail the exact comparisons above and keep their fractions.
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
    // For example, v0 = 0 and v1 = 0.25 pick the lowest quarter of the picture, which is 1 to 0.75
    // in texture coordinates.
    DrawGeometry(PictureTexture(quad.picture), corners, uv, ToSdl(quad.colour));
}

// Builds the shape as triangles without a texture; radius is in output pixels.
void SdlCanvasRenderer::DrawRoundedQuad(const Corners& corners, float radius, SDL_Color colour) {
    // In the quad's own frame: a along its bottom edge, b up its left edge, so turned quads round too.
    const Vec2 origin = corners[0];
    const Vec2 alongA = corners[1] - corners[0];
    const Vec2 alongB = corners[3] - corners[0];
    const float width = alongA.Length();
    const float height = alongB.Length();
    // Arcs on one side must not cross: a quad of 100 by 40 with radius 30 gets 20, which makes its
    // short ends half circles.
    radius = std::min({radius, width / 2, height / 2});
    // This also catches a quad without width or height, whose radius is now 0, before the
    // divisions below.
    if (colour.a == 0 || radius < 0.5F) {
        DrawGeometry(nullptr, corners, kWholePicture, colour);
        return;
    }
    const Vec2 unitA = alongA / width;
    const Vec2 unitB = alongB / height;
    const auto at = [&](float a, float b) { return origin + unitA * a + unitB * b; };
    // About one step for every two pixels of radius: radius 20 gives 10 steps of 9 degrees, while
    // radius 3 gives 2 and radius 100 stops at 16.
    const int steps = std::clamp(static_cast<int>(std::ceil(radius / 2)), 2, 16);
    const std::array<Vec2, 4> arcCentres{{{radius, radius},
                                          {width - radius, radius},
                                          {width - radius, height - radius},
                                          {radius, height - radius}}};
    // Listed in the order of arcCentres. Each arc ends at the angle where the next begins, so the
    // points form one continuous outline.
    const std::array<float, 4> startAngles{180, 270, 0, 90};

    // A centre fan for the body and a one-pixel ring fading to nothing, which stands in for anti-aliasing.
    SDL_Color clear = colour;
    clear.a = 0;
    vertices_.clear();
    indices_.clear();
    const Vec2 middle = at(width / 2, height / 2);
    // Vertex 0 is the hub of the fan. After it come pairs, an edge point at each odd index and its
    // transparent fringe point right after it; the index arithmetic below depends on this layout.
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
    // With 10 steps there are 4 * 11 = 44 points and 89 vertices, and (89 - 1) / 2 gives the 44
    // back.
    const int points = (static_cast<int>(vertices_.size()) - 1) / 2;
    for (int i = 0; i < points; ++i) {
        const int edge = 1 + 2 * i;
        // The remainder joins the last point to the first and so closes the outline.
        const int nextEdge = 1 + 2 * ((i + 1) % points);
        // One triangle from the hub to the edge, then two that fill the fringe between this point
        // and the next.
        indices_.insert(indices_.end(),
                        {0, edge, nextEdge, edge, edge + 1, nextEdge + 1, edge, nextEdge + 1, nextEdge});
    }
    AddPiece(nullptr, vertices_.data(), vertices_.size(), indices_.data(), indices_.size());
}

void SdlCanvasRenderer::DrawLineItem(const DrawLine& line, const Letterbox& box) {
    const Vec2 from = box.ToOutput(line.from);
    const Vec2 to = box.ToOutput(line.to);
    const Vec2 along = to - from;
    const float length = along.Length();
    // A line this short has no usable direction, and its length is a divisor below.
    if (length < 1e-4F) {
        return;
    }
    // At least one output pixel wide, so thin lines do not vanish in a small window.
    const float halfWidth = std::max(line.width * box.Scale(), 1.0F) / 2;
    // Perpendicular to the line and half its width long: from (0, 0) to (10, 0) with width 4 it is
    // (0, 2), so the corners lie 2 pixels to either side.
    const Vec2 side = Vec2(-along.y, along.x) * (halfWidth / length);
    const Corners corners{from - side, to - side, to + side, from + side};
    DrawGeometry(nullptr, corners, kWholePicture, ToSdl(line.colour));
}

void SdlCanvasRenderer::DrawTextItem(const DrawText& text, const Letterbox& box) {
    const TextTexture* rendered = texts_.Get(text, box.Scale());
    if (rendered == nullptr || !rendered->texture) {
        return;
    }
    // The text was rendered for this scale, so its size is already in output pixels, while the box
    // still has to be scaled.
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
            // y grows downwards on screen, hence the signs: at 90 degrees a point 10 pixels right
            // of the centre moves to 10 pixels above it. The turn is about the box's centre, not
            // the text's own.
            corner = centre + Vec2(corner.x * c + corner.y * s, -corner.x * s + corner.y * c);
        }
    }
    // The queued piece keeps only a bare pointer, so this reference holds the texture until Submit
    // even if texts_ lets go of it while later items are prepared.
    heldTexts_.push_back(rendered->texture);
    SDL_Color colour = ToSdl(text.colour);
    // Such a text brings its own colours: white leaves them unchanged, and only the alpha of the
    // item's colour applies.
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
        // Reverses the corner order, so the vertices run top left, top right, bottom right, bottom
        // left.
        const std::size_t corner = 3 - i;
        vertices[i].position = {corners[corner].x, corners[corner].y};
        vertices[i].color = colour;
        vertices[i].tex_coord = uv[corner];
    }
    static constexpr std::array<int, 6> kIndices{0, 1, 2, 0, 2, 3};
    AddPiece(texture, vertices.data(), vertices.size(), kIndices.data(), kIndices.size());
}

// Copies the geometry into the shared arrays, so callers may reuse their buffers at once. Indices
// stay relative to the piece's own first vertex until Submit shifts them, and the piece records
// offsets because the arrays can move as they grow.
void SdlCanvasRenderer::AddPiece(SDL_Texture* texture, const SDL_Vertex* vertices, std::size_t vertexCount,
                                 const int* indices, std::size_t indexCount) {
    if (vertexCount == 0 || indexCount == 0) {
        return;
    }
    Box box{vertices[0].position.x, vertices[0].position.y, vertices[0].position.x, vertices[0].position.y};
    for (std::size_t i = 1; i < vertexCount; ++i) {
        box.left = std::min(box.left, vertices[i].position.x);
        box.top = std::min(box.top, vertices[i].position.y);
        box.right = std::max(box.right, vertices[i].position.x);
        box.bottom = std::max(box.bottom, vertices[i].position.y);
    }
    // A pixel of margin on each side makes neighbours count as overlapping: tiles that share the
    // edge x = 100 get boxes that reach 101 and 99.
    box = {box.left - 1, box.top - 1, box.right + 1, box.bottom + 1};
    pieces_.push_back({texture, pieceVertices_.size(), vertexCount, pieceIndices_.size(), indexCount, box});
    pieceVertices_.insert(pieceVertices_.end(), vertices, vertices + vertexCount);
    pieceIndices_.insert(pieceIndices_.end(), indices, indices + indexCount);
}

// May answer yes without a real overlap, never the reverse for the recorded boxes. A needless yes
// costs at most an extra batch, whereas a wrong no could change the painting order.
bool SdlCanvasRenderer::Overlaps(const Batch& batch, const Box& box) const {
    const Box& b = batch.bounds;
    if (!Intersect(b.left, b.top, b.right, b.bottom, box.left, box.top, box.right, box.bottom)) {
        return false;
    }
    if (batch.pieces.size() > kPiecesCheckedOneByOne) {
        return true;
    }
    return std::any_of(batch.pieces.begin(), batch.pieces.end(), [&](std::size_t index) {
        const Box& p = pieces_[index].box;
        return Intersect(p.left, p.top, p.right, p.bottom, box.left, box.top, box.right, box.bottom);
    });
}

// Groups the queued pieces by texture, draws the batches and empties the queue. For textures A, B,
// A the third piece joins the first batch if it is clear of B, giving two submissions; if it meets
// B, it needs a third.
void SdlCanvasRenderer::Submit() {
    // An item may be drawn earlier, with an earlier batch of its texture, only past batches that share
    // no pixel with it: the picture stays exactly what the list's order paints.
    batchesUsed_ = 0;
    for (std::size_t index = 0; index < pieces_.size(); ++index) {
        const Piece& piece = pieces_[index];
        Batch* target = nullptr;
        for (std::size_t back = 0; back < batchesUsed_ && back < kLookBack; ++back) {
            Batch& batch = batches_[batchesUsed_ - 1 - back];
            // Tested before overlap because pieces within a batch keep their order, so joining one
            // is right even where they cover each other.
            if (batch.texture == piece.texture) {
                target = &batch;
                break;
            }
            // Looking further back would paint the piece beneath this batch, which it has to
            // cover.
            if (Overlaps(batch, piece.box)) {
                break;
            }
        }
        if (target == nullptr) {
            // Batches are reused from one submission to the next; batchesUsed_ tells which of them
            // are current, and a reused one is reset below.
            if (batchesUsed_ == batches_.size()) {
                batches_.emplace_back();
            }
            target = &batches_[batchesUsed_++];
            target->texture = piece.texture;
            target->bounds = piece.box;
            target->pieces.clear();
        } else {
            Box& b = target->bounds;
            b = {std::min(b.left, piece.box.left), std::min(b.top, piece.box.top),
                 std::max(b.right, piece.box.right), std::max(b.bottom, piece.box.bottom)};
        }
        target->pieces.push_back(index);
    }
    SDL_Texture* previous = nullptr;
    for (std::size_t b = 0; b < batchesUsed_; ++b) {
        const Batch& batch = batches_[b];
        batchVertices_.clear();
        batchIndices_.clear();
        for (const std::size_t index : batch.pieces) {
            const Piece& piece = pieces_[index];
            const auto base = static_cast<int>(batchVertices_.size());
            const auto from = pieceVertices_.begin() + static_cast<std::ptrdiff_t>(piece.firstVertex);
            batchVertices_.insert(batchVertices_.end(), from,
                                  from + static_cast<std::ptrdiff_t>(piece.vertexCount));
            for (std::size_t i = 0; i < piece.indexCount; ++i) {
                // Shifts the indices to where the piece's vertices landed: for a second quad base
                // is 4, so 0, 1, 2, 0, 2, 3 become 4, 5, 6, 4, 6, 7.
                batchIndices_.push_back(base + pieceIndices_[piece.firstIndex + i]);
            }
        }
        SDL_RenderGeometry(renderer_, batch.texture, batchVertices_.data(),
                           static_cast<int>(batchVertices_.size()), batchIndices_.data(),
                           static_cast<int>(batchIndices_.size()));
        ++counts_.submissions;
        // The first batch is counted explicitly, because an untextured one has the same null
        // pointer that previous starts with.
        if (b == 0 || batch.texture != previous) {
            ++counts_.textureSwitches;
        }
        previous = batch.texture;
    }
    pieces_.clear();
    pieceVertices_.clear();
    pieceIndices_.clear();
    heldTexts_.clear();
}

// The surface stays with the caller, who frees it. On failure the result is empty and SDL_GetError
// has the reason.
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
        // Marked before the attempt, so a picture that fails is tried and reported once, not in
        // every frame that draws it.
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
    // A picture that could not be loaded shows the checker. If that cannot be made either, the
    // pointer is null and the quad appears in its plain colour.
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
            // Rows are found through the pitch, since a surface's rows can be wider than their
            // pixels.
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

// Makes a white disc whose alpha holds the shape, so the vertex colour tints it and the quad's
// corners stretch it into an ellipse. If it cannot be made, the null result draws the ellipse as a
// plain quad, and the next call tries again.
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
                // Measured from the texel's centre; the disc's centre lies between texels 127 and
                // 128.
                const float dx = static_cast<float>(x) + 0.5F - kRadius;
                const float dy = static_cast<float>(y) + 0.5F - kRadius;
                // Full up to 126 texels from the centre and nothing from 128 on; at 127 it is (128
                // - 127) / 2 = 0.5, which becomes alpha 128.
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
