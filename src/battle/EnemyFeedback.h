// What the player sees of a hit and a kill: an enemy that loses health flashes briefly, and one that is
// killed leaves a puff and a floating "+N" with the coins it paid where it died, and counts as a kill in
// the level's figures. It only watches its enemy's health; the rules stay with the enemy.
#pragma once

#include "platform/content/TypeBuilderFwd.h"
#include "platform/core/Math.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Template.h"

namespace game {

class Enemy;
class LevelTally;

class EnemyFeedback final : public engine::Component {
public:
    static void Reflect(engine::TypeBuilder<EnemyFeedback>& type);

    void Start() override;
    void Update() override;

    // Authored with the enemy's template.
    engine::Ref<engine::SpriteRenderer> body;
    engine::Color flashColour = engine::Color::FromBytes(255, 120, 120, 255);
    float flashSeconds = 0.12F;
    engine::TemplateRef deathEffect;
    engine::TemplateRef coinPopup;

private:
    void Die(const Enemy& watched);

    engine::Ref<Enemy> enemy;
    engine::Ref<LevelTally> tally;
    engine::Color bodyColour;
    float lastHealth = 0;
    float flashTimer = 0;
    bool watching = false;
    bool died = false;
};

}  // namespace game
