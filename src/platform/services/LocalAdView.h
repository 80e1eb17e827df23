// Draws what the local advertising service shows, over the scene and the screen canvases: its banner
// where the game placed it, its full-screen advertisement with the close button. A real provider shows
// its advertisements itself, outside the game's picture.
#pragma once

namespace engine {

class LocalAdService;
class RenderList;

class LocalAdView {
public:
    explicit LocalAdView(const LocalAdService& ads) : ads_(ads) {}

    void Draw(RenderList& list) const;

private:
    const LocalAdService& ads_;
};

}  // namespace engine
