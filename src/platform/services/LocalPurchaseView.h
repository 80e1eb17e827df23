// Draws what the local store shows, over the scene, the screen canvases and the local advertisements:
// its confirm dialog while a purchase waits for the player. A real store shows its own payment sheet,
// outside the game's picture.
#pragma once

namespace engine {

class LocalPurchaseService;
class RenderList;

class LocalPurchaseView {
public:
    explicit LocalPurchaseView(const LocalPurchaseService& store) : store_(store) {}

    void Draw(RenderList& list) const;

private:
    const LocalPurchaseService& store_;
};

}  // namespace engine
