/*
 * Gives each level button of the scene's LevelSelector one badge, once, when the scene starts. The
 * stored frontier picks the template: the padlock beyond it, the star row up to it. A star row is
 * then painted from that level's saved best, while a padlock is left as cloned. The store is only
 * read here.
 */
#include "menus/LevelBadges.h"

#include "game/PrefKeys.h"
#include "menus/LevelSelector.h"
#include "platform/content/TypeRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

#include <algorithm>
#include <string>

namespace game {

void LevelBadges::Reflect(engine::TypeBuilder<LevelBadges>& type) {
    type.Field("starRow", &LevelBadges::starRow)
        .Field("lockBadge", &LevelBadges::lockBadge)
        .Field("earnedStar", &LevelBadges::earnedStar)
        .Field("emptyStar", &LevelBadges::emptyStar);
}

void LevelBadges::Start() {
    const LevelSelector* selector = GetScene().FindFirst<LevelSelector>();
    if (selector == nullptr) {
        return;
    }
    const engine::Prefs& prefs = GetEngine().GetPrefs();
    // The same frontier the selector unlocks by: level 1 is always open.
    const int reached = std::max(1, prefs.GetInt(LEVEL_STORY_NAME, 1));
    for (std::size_t i = 0; i < selector->levelButtons.size(); ++i) {
        const engine::Button* button = selector->levelButtons[i].Get();
        // An empty slot is skipped but still counts, so with the second slot empty the third
        // button is still level 3.
        if (button == nullptr) {
            continue;
        }
        const int levelNumber = static_cast<int>(i) + 1;
        // With a frontier of 3, levels 1 to 3 get the star row and level 4 onwards the padlock.
        const engine::TemplateRef& badge = levelNumber > reached ? lockBadge : starRow;
        if (!badge) {
            continue;
        }
        engine::GameObject& placed = GetScene().CloneUnder(*badge->Root(), &button->Object(), false);
        if (levelNumber > reached) {
            continue;
        }
        const int best = prefs.GetInt(LEVEL_STARS_PREFS_PREFIX + std::to_string(levelNumber));
        int index = 0;
        for (engine::GameObject* star : placed.Children()) {
            if (auto* image = star->GetComponent<engine::Image>()) {
                // With a best of 2 and three images, indices 0 and 1 show the earned star and
                // index 2 the empty one. Children without an Image do not advance the index.
                image->sprite = index < best ? earnedStar : emptyStar;
                ++index;
            }
        }
    }
}

}  // namespace game
