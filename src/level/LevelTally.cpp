#include "level/LevelTally.h"

#include "level/UIEnvironment.h"
#include "platform/content/TypeRegistry.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"

namespace game {

void LevelTally::Reflect(engine::TypeBuilder<LevelTally>& type) {
    type.State("startingHealth", &LevelTally::startingHealth)
        .State("kills", &LevelTally::kills)
        .State("gameSeconds", &LevelTally::gameSeconds);
}

void LevelTally::Start() {
    // The health label still holds the scene's starting value: nothing has arrived before the first frame.
    if (const UIEnvironment* hud = GetScene().FindFirst<UIEnvironment>()) {
        startingHealth = hud->GetHealthText();
    }
}

void LevelTally::Update() {
    gameSeconds += GetTime().DeltaTime();
}

}  // namespace game
