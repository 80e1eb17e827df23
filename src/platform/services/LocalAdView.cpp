// The local advertisements' look: a tea banner and a running-shoe full-screen advertisement, in the
// colours of an advertising network's own creatives rather than the game's.
#include "platform/services/LocalAdView.h"

#include "platform/content/Fonts.h"
#include "platform/render/RenderList.h"
#include "platform/services/LocalAdService.h"
#include "platform/services/LocalScreen.h"

namespace engine {

namespace {

constexpr Color kBannerBack = Color::FromBytes(250, 246, 236);
constexpr Color kBannerEdge = Color::FromBytes(214, 120, 38);
constexpr Color kInk = Color::FromBytes(38, 44, 52);
constexpr Color kMutedInk = Color::FromBytes(110, 116, 124);
constexpr Color kTeaOrange = Color::FromBytes(232, 140, 48);
constexpr Color kPanelBack = Color::FromBytes(22, 36, 58);
constexpr Color kPanelBand = Color::FromBytes(40, 82, 130);
constexpr Color kSneakerMint = Color::FromBytes(96, 214, 176);
constexpr Color kCloseBack = Color::FromBytes(236, 238, 242);

// Marks a quad filling the box as an ellipse, so a square box gives a circle. The corners run
// lower left, lower right, upper right, upper left, with y growing downwards.
void AddEllipse(RenderList& list, const Rect& box, Color colour) {
    DrawQuad quad;
    quad.corners = {Vec2{box.XMin(), box.YMax()}, Vec2{box.XMax(), box.YMax()}, Vec2{box.XMax(), box.YMin()},
                    Vec2{box.XMin(), box.YMin()}};
    quad.colour = colour;
    quad.ellipse = true;
    list.AddQuad(quad);
}

// A frame made of four strips, drawn inside the rectangle.
void AddFrame(RenderList& list, const Rect& box, float thickness, Color colour) {
    // The side strips run the full height and overlap the other two at the corners, which goes
    // unseen only while the colour is opaque.
    list.AddRect({box.x, box.y, box.width, thickness}, colour);
    list.AddRect({box.x, box.YMax() - thickness, box.width, thickness}, colour);
    list.AddRect({box.x, box.y, thickness, box.height}, colour);
    list.AddRect({box.XMax() - thickness, box.y, thickness, box.height}, colour);
}

}  // namespace

// Asks the service what is shown on each call and keeps no state of its own. Order matters: the
// banner is added first, so the full-screen sheet covers it when both are shown.
void LocalAdView::Draw(RenderList& list) const {
    if (ads_.BannerShown()) {
        // Everything in the banner is offset from this rectangle, so the whole picture follows the
        // alignment the game sets.
        const Rect box = ads_.BannerRect();
        list.AddRect(box, kBannerBack);
        AddFrame(list, box, 4, kBannerEdge);
        list.AddLabel("Advertisement", kRegularFont, 20, kMutedInk, {box.x + 16, box.y + 8, 300, 28},
                      TextAlignment::UpperLeft);
        AddEllipse(list, {box.x + 24, box.y + 42, 104, 104}, kTeaOrange);
        // Sized to stay on one line each between the picture and the button, measured with DejaVu.
        list.AddLabel("Brightkettle Tea", kBoldFont, 36, kInk, {box.x + 148, box.y + 40, 410, 60},
                      TextAlignment::MiddleLeft);
        list.AddLabel("A sunny cup in three minutes", kRegularFont, 24, kMutedInk,
                      {box.x + 148, box.y + 100, 410, 44}, TextAlignment::MiddleLeft);
        // With the 720-wide banner the button starts at 720 - 156 = 564, just 6 past the text
        // boxes' right edge at 148 + 410 = 558, and leaves 24 free on the right.
        const Rect action{box.XMax() - 156, box.y + 60, 132, 70};
        list.AddRect(action, kTeaOrange);
        list.AddLabel("Try it", kBoldFont, 30, Color::White(), action, TextAlignment::MiddleCenter);
    }
    if (ads_.InterstitialShown()) {
        // The background follows the reference screen size, but the boxes below are fixed numbers
        // centred on x = 540, so a different reference width would leave them off centre.
        list.AddRect({0, 0, kScreenWidth, kScreenHeight}, kPanelBack);
        list.AddRect({0, 0, kScreenWidth, 212}, kPanelBand);
        list.AddLabel("Advertisement", kRegularFont, 34, Color::FromBytes(200, 214, 232), {48, 70, 600, 72},
                      TextAlignment::MiddleLeft);
        AddEllipse(list, {190, 420, 700, 700}, kSneakerMint);
        // Painted in the background colour to look like a hole. Both circles centre on (540, 770),
        // so a ring (700 - 420) / 2 = 140 thick remains; it has to come after the mint one.
        AddEllipse(list, {330, 560, 420, 420}, kPanelBack);
        list.AddLabel("Cloudstep Runners", kBoldFont, 84, Color::White(), {40, 1180, 1000, 150},
                      TextAlignment::MiddleCenter);
        list.AddLabel("Shoes so light the pavement forgets you were there.", kRegularFont, 46,
                      Color::FromBytes(200, 214, 232), {90, 1340, 900, 140}, TextAlignment::MiddleCenter);
        const Rect action{290, 1580, 500, 130};
        list.AddRect(action, kSneakerMint);
        list.AddLabel("Find your pair", kBoldFont, 50, kPanelBack, action, TextAlignment::MiddleCenter);

        const Rect close = ads_.InterstitialCloseButton();
        list.AddRect(close, kCloseBack);
        // The inset comes from the width alone and is used on both axes, so the cross is even only
        // on a square button. At 140 wide it is 39.2, leaving strokes that span 61.6 each way.
        const float inset = close.width * 0.28F;
        const Color crossColour = kInk;
        list.AddLine({{close.XMin() + inset, close.YMin() + inset},
                      {close.XMax() - inset, close.YMax() - inset},
                      10,
                      crossColour});
        list.AddLine({{close.XMax() - inset, close.YMin() + inset},
                      {close.XMin() + inset, close.YMax() - inset},
                      10,
                      crossColour});
    }
}

}  // namespace engine
