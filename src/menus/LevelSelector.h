// The level-selection screen: unlocks the level buttons up to the stored frontier, saves the store (the
// frontier a won level raised), and opens the chosen level, or the tutorial until it has been completed.
#pragma once

#include "platform/content/TypeBuilderFwd.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Button.h"

#include <vector>

namespace game {

class LevelSelector final : public engine::Component {
public:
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
