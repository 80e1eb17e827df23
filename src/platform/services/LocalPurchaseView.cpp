// The local store's confirm dialog: a shaded screen, a light panel with a dark header, the product and
// its price, a green confirm button and a grey cancel button.
#include "platform/services/LocalPurchaseView.h"

#include "platform/content/Fonts.h"
#include "platform/render/RenderList.h"
#include "platform/services/LocalPurchaseService.h"
#include "platform/services/LocalScreen.h"

namespace engine {

namespace {

// The fourth value is alpha: 150 of 255, about 59 percent, so the game stays dimly visible behind
// the dialog.
constexpr Color kShade = Color::FromBytes(0, 0, 0, 150);
constexpr Color kPanel = Color::FromBytes(248, 249, 251);
constexpr Color kPanelHeader = Color::FromBytes(52, 70, 96);
constexpr Color kInk = Color::FromBytes(34, 40, 48);
constexpr Color kMutedInk = Color::FromBytes(96, 104, 114);
constexpr Color kConfirm = Color::FromBytes(46, 158, 98);
constexpr Color kCancel = Color::FromBytes(206, 210, 216);

}  // namespace

void LocalPurchaseView::Draw(RenderList& list) const {
    // This check must come first, because DialogProduct dereferences an optional that is empty
    // while no dialog is open.
    if (!store_.DialogOpen()) {
        return;
    }
    // A reference into the store's open dialog, good for this call because drawing does not close
    // it.
    const std::string& productId = store_.DialogProduct().id;
    list.AddRect({0, 0, kScreenWidth, kScreenHeight}, kShade);
    const Rect panel = store_.DialogPanel();
    list.AddRect(panel, kPanel);
    list.AddRect({panel.x, panel.y, panel.width, 130}, kPanelHeader);
    list.AddLabel("Confirm purchase", kBoldFont, 52, Color::White(), {panel.x, panel.y, panel.width, 130});
    list.AddLabel(productId, kBoldFont, 48, kInk, {panel.x + 40, panel.y + 170, panel.width - 80, 90});
    // An id without a known price comes back unchanged, so the dialog then shows the id twice;
    // "three_tl_donate" gives "3 TL".
    list.AddLabel(LocalPurchaseService::PriceText(productId), kRegularFont, 56, kMutedInk,
                  {panel.x + 40, panel.y + 260, panel.width - 80, 90});

    // The same rectangles HandleTouch tests, so what is drawn is what answers. In the 640-high
    // panel they span 440 to 580, clear of the price, which ends at 350.
    const Rect confirm = store_.ConfirmButton();
    list.AddRect(confirm, kConfirm);
    list.AddLabel("Confirm", kBoldFont, 48, Color::White(), confirm);
    const Rect cancel = store_.CancelButton();
    list.AddRect(cancel, kCancel);
    list.AddLabel("Cancel", kBoldFont, 48, kInk, cancel);
}

}  // namespace engine
