#include "game/GameSetup.h"

#include "battle/BattleComponents.h"
#include "camera/CameraComponents.h"
#include "defenders/DefendersComponents.h"
#include "game/ContentChecks.h"
#include "level/LevelComponents.h"
#include "menus/MenusComponents.h"
#include "placement/PlacementComponents.h"
#include "platform/audio/AudioSystem.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/TypeRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Physics2D.h"
#include "platform/scenes/SceneManager.h"

namespace game {

const std::vector<std::string>& BuildList() {
    static const std::vector<std::string> kScenes = {
        "MainMenu", "LevelSelection", "HelpLevel", "CreditsMenu", "DonateMenu", "Level1", "Level2",
        "Level3",   "Level4",         "Level5",    "Level6",      "Level7",     "Level8", "Level9",
        "Level10",  "Level11",        "Level12",   "Level13",     "Level14",    "Level15"};
    return kScenes;
}

void RegisterGameComponents(engine::TypeRegistry& types) {
    // The order is the order of the per-frame steps: the camera's drag before the placement cursor's
    // tap, and the tap before the head-up display closes its settings panel on the same release.
    RegisterBattleComponents(types);
    RegisterDefendersComponents(types);
    RegisterCameraComponents(types);
    RegisterPlacementComponents(types);
    RegisterLevelComponents(types);
    RegisterMenusComponents(types);
}

void ConfigureGame(engine::Engine& engine) {
    RegisterGameComponents(engine.Types());
    engine.GetSceneManager().SetBuildList(BuildList());
    engine.GetAudio().SetClickSound("button_click.wav");
    // Enemies never react to one another, so their colliders need not meet.
    engine.GetPhysics().SetLayerCollision(kEnemyLayer, kEnemyLayer, false);
    AddContentChecks(engine.Content());
}

}  // namespace game
