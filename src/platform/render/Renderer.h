// A backend that turns the frame's render list into pixels: the window's GPU renderer or the
// software renderer used headless for screenshots.
#pragma once

#include <filesystem>
#include <string>

namespace engine {

class RenderList;

class Renderer {
public:
    virtual ~Renderer() = default;
    // Draws one frame and presents it.
    virtual void Draw(const RenderList& list) = 0;
    // Saves the last drawn frame (drawing one first if none was drawn) as a PNG.
    virtual bool SaveScreenshot(const RenderList& list, const std::filesystem::path& file,
                                std::string& error) = 0;
};

}  // namespace engine
