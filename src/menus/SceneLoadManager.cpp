// Scene changes by name, and the levels by build index (level n lies at build index n + 4).
#include "menus/SceneLoadManager.h"

#include "platform/content/TypeRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/scenes/SceneManager.h"
#include "platform/time/Time.h"

#include <string>

namespace game {

namespace {

// The named scenes take build indices 0 to 4; the levels follow them.
constexpr int kFirstLevelBuildOffset = 4;

}  // namespace

void SceneLoadManager::Reflect(engine::TypeBuilder<SceneLoadManager>& type) {
    type.Op("RestartScene", &SceneLoadManager::RestartScene)
        .Op("MainMenuScreen", &SceneLoadManager::MainMenuScreen)
        .Op("LevelSelectionScreen", &SceneLoadManager::LevelSelectionScreen)
        .Op("LevelsScreen", &SceneLoadManager::LevelsScreen)
        .Op("HelpLevelScreen", &SceneLoadManager::HelpLevelScreen)
        .Op("CreditsMenu", &SceneLoadManager::CreditsMenu)
        .Op("DonateMenu", &SceneLoadManager::DonateMenu);
}

void SceneLoadManager::RestartScene() {
    // A restart may come from a paused level; the reloaded level must run.
    GetEngine().GetTime().SetTimeScale(1);
    engine::SceneManager& scenes = GetEngine().GetSceneManager();
    const std::string active = scenes.ActiveSceneName();
    scenes.LoadScene(active);
}

void SceneLoadManager::MainMenuScreen() {
    GetEngine().GetSceneManager().LoadScene(std::string(MAIN_MENU_NAME));
}

void SceneLoadManager::LevelSelectionScreen() {
    GetEngine().GetSceneManager().LoadScene(std::string(LEVEL_SELECTION_NAME));
}

void SceneLoadManager::LevelsScreen(int getLevelIndex) {
    GetEngine().GetSceneManager().LoadScene(getLevelIndex + kFirstLevelBuildOffset);
}

void SceneLoadManager::HelpLevelScreen() {
    GetEngine().GetSceneManager().LoadScene(std::string(HELP_LEVEL_NAME));
    GetEngine().GetTime().SetTimeScale(1);
}

void SceneLoadManager::CreditsMenu() {
    GetEngine().GetSceneManager().LoadScene(std::string(CREDITS_MENU_NAME));
}

void SceneLoadManager::DonateMenu() {
    GetEngine().GetSceneManager().LoadScene(std::string(DONATE_MENU));
}

}  // namespace game
