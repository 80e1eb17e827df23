// File names of pictures, fonts and sounds, typed so that the content loader checks that they exist.
#pragma once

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

using PictureName = AssetName<AssetKind::Picture>;
using FontName = AssetName<AssetKind::Font>;
using SoundName = AssetName<AssetKind::Sound>;

}  // namespace engine
