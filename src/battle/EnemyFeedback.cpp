/*
 * Turns changes in an enemy's health into what the player sees. Each update compares the health
 * with the value kept from the update before: a drop starts a short tint of the body, and zero or
 * less records the kill and leaves the death effect and coin popup. The first update only takes
 * the starting value, so setting up the health does not count as a hit.
 */
#include "battle/EnemyFeedback.h"

#include "battle/Enemy.h"
#include "level/FloatingEffect.h"
#include "level/LevelTally.h"
#include "platform/content/TypeRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"

#include <string>

namespace game {

void EnemyFeedback::Reflect(engine::TypeBuilder<EnemyFeedback>& type) {
    type.Field("body", &EnemyFeedback::body)
        .Field("flashColour", &EnemyFeedback::flashColour)
        .Field("flashSeconds", &EnemyFeedback::flashSeconds)
        .Field("deathEffect", &EnemyFeedback::deathEffect)
        .Field("coinPopup", &EnemyFeedback::coinPopup)
        .State("lastHealth", &EnemyFeedback::lastHealth)
        .State("flashTimer", &EnemyFeedback::flashTimer)
        .State("died", &EnemyFeedback::died);
}

void EnemyFeedback::Start() {
    enemy = Object().GetComponent<Enemy>();
    tally = GetScene().FindFirst<LevelTally>();
    if (const engine::SpriteRenderer* sprite = body.Get()) {
        bodyColour = sprite->colour;
    }
}

void EnemyFeedback::Update() {
    const Enemy* watched = enemy.Get();
    // Once died is set, nothing more runs here, so a kill is counted once even if the object stays
    // for another frame.
    if (watched == nullptr || died) {
        return;
    }
    // The enemy sets its health when it starts, which may come after this component's start.
    if (!watching) {
        watching = true;
        lastHealth = watched->currentHealth;
    }
    if (watched->currentHealth <= 0) {
        Die(*watched);
        return;
    }
    if (watched->currentHealth < lastHealth) {
        // A further loss restarts the flash, so steady poison keeps the tint on.
        flashTimer = flashSeconds;
    }
    lastHealth = watched->currentHealth;
    if (engine::SpriteRenderer* sprite = body.Get()) {
        // Mixed from the colour saved at start, so repeated flashes do not darken the body. The
        // timer is lowered only afterwards, which gives even a very short flash one frame.
        sprite->colour = flashTimer > 0 ? bodyColour * flashColour : bodyColour;
    }
    if (flashTimer > 0) {
        flashTimer -= GetTime().DeltaTime();
    }
}

void EnemyFeedback::Die(const Enemy& watched) {
    // The enemy pays its reward and leaves in this frame or the next; nothing else lowers a health to 0.
    died = true;
    if (LevelTally* figures = tally.Get()) {
        figures->AddKill();
    }
    const engine::Vec3 where = Object().Position();
    const engine::Vec3 ground{where.x, where.y, 0};
    if (deathEffect) {
        GetScene().Instantiate(*deathEffect.Get(), ground, 0);
    }
    if (coinPopup) {
        engine::GameObject& popup = GetScene().Instantiate(*coinPopup.Get(), ground, 0);
        if (auto* effect = popup.GetComponent<FloatingEffect>()) {
            effect->SetLabel("+" + std::to_string(watched.coinReward));
        }
    }
}

}  // namespace game
