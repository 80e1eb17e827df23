// The level selection's badges: under each unlocked level's number the best stars won there (empty stars
// for the rest), on each locked level a padlock, so the state reads without the grey tint.
#pragma once

#include "platform/content/AssetNames.h"
#include "platform/content/TypeBuilderFwd.h"
#include "platform/scene/Component.h"
#include "platform/scene/Template.h"

namespace game {

class LevelBadges final : public engine::Component {
public:
    static void Reflect(engine::TypeBuilder<LevelBadges>& type);

    void Start() override;

    // Authored in the scene: a row of star images (its children, in order) and a padlock, both placed
    // under each level button of the scene's LevelSelector.
    engine::TemplateRef starRow;
    engine::TemplateRef lockBadge;
    engine::PictureName earnedStar;
    engine::PictureName emptyStar;
};

}  // namespace game
