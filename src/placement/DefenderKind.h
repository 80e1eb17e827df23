// One row of the table of defender kinds (UIManager::DefenderKinds): everything the placement cursor, the
// bot and the content checks need to know of a kind. A new kind is its templates, its art, one row and
// its behaviour; src/defenders/README.md lists the steps.
#pragma once

#include "platform/scene/Template.h"

#include <string_view>

namespace engine {
class GameObject;
}

namespace game {

class UIManager;

// The component that gives a defender its way of fighting.
enum class DefenderBehaviour { Rotateble, Stable, Technologic };

struct DefenderKind {
    const char* name;  // in the bot's build order and in messages: "fire", "electric" ...
    // The tag every template of the kind carries in its name; empty for a kind told by its behaviour.
    std::string_view tag;
    // The placement cursor's field that holds the kind's template, by its member and its content name.
    engine::TemplateRef UIManager::*templateField;
    const char* templateFieldName;
    // The build menu's buy operation, by its member and its binding name.
    void (UIManager::*buy)();
    const char* buyOperation;
    DefenderBehaviour behaviour;
    // Removes what the defender fired when it is sold; false when the defender has not this kind's
    // behaviour.
    bool (*destroyProjectile)(engine::GameObject& defender);
    // Its reach is the whole map (the drones fly wherever the enemies are), not its range collider.
    bool reachesEverywhere;
};

}  // namespace game
