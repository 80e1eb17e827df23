// The level-selection screen: unlocks the level buttons up to the stored frontier, saves the store (the
// frontier a won level raised), and opens the chosen level, or the tutorial until it has been completed.
#pragma once

#include "platform/content/TypeRegistry.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Button.h"

#include <vector>

namespace game {

class LevelSelector : public engine::Component {
public:
    static constexpr const char* LEVEL_STORY_NAME = "LevelReached";
    static constexpr const char* HELP_LEVEL_STATE_NAME = "HelpLevelState";
    static constexpr const char* HELP_LEVEL_ISCOMPLETED_NAME = "HelpLevelIsComp";
    static constexpr const char* HELP_LEVEL_NOTCOMPLETED_NAME = "HelpLevelIsNotComp";

    static void Reflect(engine::TypeBuilder<LevelSelector>& type);

    void Start() override;

    void SelectLevel(int levelNumber);
    void HelpLevel();

    // Authored in the scene: the button at position n (from 1) opens level n.
    std::vector<engine::Ref<engine::Button>> levelButtons;

private:
    void DestroyMusicObject();
};

}  // namespace game
