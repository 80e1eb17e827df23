// Unlocking recolours every button and locks those beyond the frontier; a button authored not
// interactable stays so. Entering a level or the tutorial ends the menu music.
#include "menus/LevelSelector.h"

#include "game/PrefKeys.h"
#include "menus/SceneLoadManager.h"
#include "menus/StartMusic.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/Math.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"
#include "platform/ui/Image.h"

#include <algorithm>
#include <string>

namespace game {

namespace {

constexpr int kLastLevel = 15;
constexpr engine::Color kLockedColour = engine::Color::FromBytes(150, 150, 150, 255);
constexpr engine::Color kUnlockedColour = engine::Color::FromBytes(255, 255, 255, 255);

}  // namespace

void LevelSelector::Reflect(engine::TypeBuilder<LevelSelector>& type) {
    type.Field("levelButtons", &LevelSelector::levelButtons)
        .Op("SelectLevel", &LevelSelector::SelectLevel)
        .Op("HelpLevel", &LevelSelector::HelpLevel);
}

void LevelSelector::Start() {
    engine::Prefs& prefs = GetEngine().GetPrefs();
    // Level 1 is always open, so a store holding a frontier below it cannot lock the player out.
    const int reached = std::max(1, prefs.GetInt(LEVEL_STORY_NAME, 1));
    // Winning the last level raises nothing, so a frontier beyond it can only come from an edited file;
    // it is held at the last level and saved that way below.
    if (prefs.GetInt(LEVEL_STORY_NAME, 1) > kLastLevel) {
        prefs.SetInt(LEVEL_STORY_NAME, kLastLevel);
    }
    for (std::size_t i = 0; i < levelButtons.size(); ++i) {
        engine::Button* button = levelButtons[i].Get();
        if (button == nullptr) {
            continue;
        }
        const int levelNumber = static_cast<int>(i) + 1;
        auto* image = button->Object().GetComponent<engine::Image>();
        if (levelNumber > reached) {
            button->SetInteractable(false);
            if (image != nullptr) {
                image->SetColour(kLockedColour);
            }
        } else if (image != nullptr) {
            image->SetColour(kUnlockedColour);
        }
    }
    // The frontier a won level has just raised becomes durable here.
    prefs.Save();
}

void LevelSelector::SelectLevel(int levelNumber) {
    if (auto* scenes = GetScene().FindFirst<SceneLoadManager>()) {
        const bool tutorialPending =
            levelNumber == 1 &&
            GetEngine().GetPrefs().GetString(HELP_LEVEL_STATE_NAME, HELP_LEVEL_NOTCOMPLETED_NAME) ==
                HELP_LEVEL_NOTCOMPLETED_NAME;
        if (tutorialPending) {
            scenes->HelpLevelScreen();
        } else {
            scenes->LevelsScreen(levelNumber);
        }
    }
    DestroyMusicObject();
    GetEngine().GetTime().SetTimeScale(1);
}

void LevelSelector::HelpLevel() {
    if (auto* scenes = GetScene().FindFirst<SceneLoadManager>()) {
        scenes->HelpLevelScreen();
    }
    DestroyMusicObject();
}

void LevelSelector::DestroyMusicObject() {
    if (auto* music = GetScene().FindFirst<StartMusic>()) {
        GetScene().Destroy(&music->Object());
    }
}

}  // namespace game
