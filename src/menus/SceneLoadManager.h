// The one place that knows the scene names and the build-index rule of the levels (level n is build
// index n + 4); every screen change goes through it.
#pragma once

#include "platform/content/TypeBuilderFwd.h"
#include "platform/scene/Component.h"

namespace game {

class SceneLoadManager final : public engine::Component {
public:
    static constexpr const char* MAIN_MENU_NAME = "MainMenu";
    static constexpr const char* LEVEL_SELECTION_NAME = "LevelSelection";
    static constexpr const char* HELP_LEVEL_NAME = "HelpLevel";
    static constexpr const char* CREDITS_MENU_NAME = "CreditsMenu";
    static constexpr const char* DONATE_MENU = "DonateMenu";

    static void Reflect(engine::TypeBuilder<SceneLoadManager>& type);

    void RestartScene();
    void MainMenuScreen();
    void LevelSelectionScreen();
    void LevelsScreen(int getLevelIndex);
    void HelpLevelScreen();
    void CreditsMenu();
    void DonateMenu();
};

}  // namespace game
