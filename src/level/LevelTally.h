// The level's figures for the win screen: the base health it started with, the enemies killed and the game
// time played. Kills are reported by the enemies' feedback; the time runs on game time, so a pause or a
// panel stops it and double speed counts double.
#pragma once

#include "platform/content/TypeBuilderFwd.h"
#include "platform/scene/Component.h"

namespace game {

class LevelTally final : public engine::Component {
public:
    static void Reflect(engine::TypeBuilder<LevelTally>& type);

    void Start() override;
    void Update() override;

    void AddKill() { ++kills; }
    int StartingHealth() const { return startingHealth; }
    int Kills() const { return kills; }
    float GameSeconds() const { return gameSeconds; }

private:
    int startingHealth = 0;
    int kills = 0;
    float gameSeconds = 0;
};

}  // namespace game
