// The root of a user interface. A screen canvas covers the reference screen: its elements are placed
// in canvas units (reference pixels / scaleFactor) from the screen's bottom-left corner, y up, whatever
// the canvas object's own placement. A world canvas places its elements in world units through their
// transforms (the build menu, the range indicators) and is drawn among the sprites by its sorting order.
#pragma once

#include "platform/scene/Component.h"

#include <array>
#include <utility>

namespace engine {

template <class T>
class TypeBuilder;
template <class E>
struct EnumNames;

enum class CanvasMode { Screen, World };

template <>
struct EnumNames<CanvasMode> {
    static constexpr std::array<std::pair<CanvasMode, const char*>, 2> kNames{{
        {CanvasMode::Screen, "Screen"},
        {CanvasMode::World, "World"},
    }};
};

class Canvas : public Component {
public:
    static void Reflect(TypeBuilder<Canvas>& type);

    // The canvas an element belongs to: the nearest one on the element or above it.
    static Canvas* Of(const GameObject& element);

    CanvasMode renderMode = CanvasMode::Screen;
    int sortingOrder = 0;
    // Screen canvases: reference pixels per canvas unit (3 gives a 360x640 layout).
    float scaleFactor = 1;
    // World canvases: stay upright whatever above the canvas turns, and keep the canvas's offset from
    // its parent unturned (an enemy's health bar stays level above the enemy however it faces).
    bool keepUpright = false;
};

}  // namespace engine
