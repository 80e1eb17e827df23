// File names of pictures, fonts and sounds, typed so that the content loader checks that they exist.
#pragma once

#include "platform/render/Picture.h"

#include <string>

namespace engine {

enum class AssetKind { Picture, Font, Sound };

inline const char* AssetKindDescription(AssetKind kind) {
    switch (kind) {
        case AssetKind::Picture:
            return "picture";
        case AssetKind::Font:
            return "font";
        case AssetKind::Sound:
            return "sound";
    }
    return "file";
}

template <AssetKind K>
struct AssetName {
    std::string value;

    bool Empty() const { return value.empty(); }
    bool operator==(const AssetName&) const = default;
};

// A picture's name keeps the picture it stands for instead of the text: the name is looked up once, when
// it is set, and read back from the picture, so the two cannot disagree and drawing a sprite costs no
// look-up by name.
template <>
class AssetName<AssetKind::Picture> {
public:
    AssetName() = default;
    explicit AssetName(const std::string& name) : picture_(Picture::Named(name)) {}

    const std::string& Name() const { return picture_.Name(); }
    void SetName(const std::string& name) { picture_ = Picture::Named(name); }
    // What the render list draws.
    Picture Handle() const { return picture_; }

    bool Empty() const { return picture_.Empty(); }
    bool operator==(const AssetName&) const = default;

private:
    Picture picture_;
};

using PictureName = AssetName<AssetKind::Picture>;
using FontName = AssetName<AssetKind::Font>;
using SoundName = AssetName<AssetKind::Sound>;

}  // namespace engine
