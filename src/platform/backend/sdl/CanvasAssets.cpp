/*
 * Binds the canvas's file lookups and its reporting to the content library and the log through
 * callbacks.
 */
#include "platform/backend/sdl/CanvasAssets.h"

#include "platform/content/ContentLibrary.h"
#include "platform/log/Log.h"

#include <iostream>

namespace engine {

CanvasAssets CanvasAssets::FromContent(const ContentLibrary& content, Log& log) {
    CanvasAssets assets;
    // The callbacks hold references, so the content library and the log must outlive this object
    // and every copy of it.
    assets.picturePath = [&content](const std::string& name) {
        return content.AssetPath(AssetKind::Picture, name);
    };
    assets.fontPath = [&content](const std::string& name) {
        return content.AssetPath(AssetKind::Font, name);
    };
    assets.log = [&log](const std::string& line) { log.Write(line); };
    return assets;
}

void CanvasAssets::Report(const std::string& line) const {
    if (log) {
        log(line);
    } else {
        std::cerr << line << '\n';
    }
}

}  // namespace engine
