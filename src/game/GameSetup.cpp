#include "game/GameSetup.h"

#include "battle/AttackerSpawner.h"
#include "battle/Enemy.h"
#include "battle/EnemyFeedback.h"
#include "battle/MakeCrossRoads.h"
#include "camera/CameraMovement.h"
#include "defenders/BuildFlourish.h"
#include "defenders/Defender.h"
#include "defenders/KamikazeProjectile.h"
#include "defenders/Projectile.h"
#include "defenders/RotatebleDefender.h"
#include "defenders/StableDefender.h"
#include "defenders/TechnologicDefender.h"
#include "game/ContentChecks.h"
#include "level/BaseAlarm.h"
#include "level/FloatingEffect.h"
#include "level/LevelTally.h"
#include "level/RoadView.h"
#include "level/ScreenJingle.h"
#include "level/StarRating.h"
#include "level/StateIcons.h"
#include "level/UIEnvironment.h"
#include "menus/BilingualText.h"
#include "menus/HelpLevel.h"
#include "menus/HelpLevelAtackerSpawner.h"
#include "menus/IAPManager.h"
#include "menus/Language.h"
#include "menus/LevelBadges.h"
#include "menus/LevelSelector.h"
#include "menus/MainMenuSc.h"
#include "menus/SceneLoadManager.h"
#include "menus/StartMusic.h"
#include "placement/BuyButton.h"
#include "placement/DefenderGuide.h"
#include "placement/GuideButton.h"
#include "placement/UIManager.h"
#include "placement/UnlimitedRange.h"
#include "platform/audio/AudioSystem.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/TypeRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/PlatformTypes.h"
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
    // Every game kind, in its update order: each frame updates all components of one kind before the
    // next kind's, after the engine's own kinds (its animators and particles come last of all). Two
    // pairs must keep their order:
    //   CameraMovement before UIManager: on the release that ends a drag the camera hands the placement
    //     cursor back (active again, forbidden ground refused again) before the cursor reads the release;
    //   UIManager before UIEnvironment: the cursor's tap comes first, then the head-up display closes
    //     its settings panel on that same release.
    // The rest keeps the order the game has always had; the bot's results depend on it.
    types.Register<Enemy>("Enemy")
        .Register<AttackerSpawner>("AttackerSpawner")
        .Register<MakeCrossRoads>("MakeCrossRoads")
        .Register<EnemyFeedback>("EnemyFeedback")
        .Register<Defender>("Defender")
        .Register<RotatebleDefender>("RotatebleDefender")
        .Register<StableDefender>("StableDefender")
        .Register<TechnologicDefender>("TechnologicDefender")
        .Register<Projectile>("Projectile")
        .Register<KamikazeProjectile>("KamikazeProjectile")
        .Register<BuildFlourish>("BuildFlourish")
        .Register<CameraMovement>("CameraMovement")
        .Register<UIManager>("UIManager")
        .Register<BuyButton>("BuyButton")
        .Register<UnlimitedRange>("UnlimitedRange")
        .Register<GuideButton>("GuideButton")
        .Register<DefenderGuide>("DefenderGuide")
        .Register<UIEnvironment>("UIEnvironment")
        .Register<RoadView>("RoadView")
        .Register<BaseAlarm>("BaseAlarm")
        .Register<ScreenJingle>("ScreenJingle")
        .Register<LevelTally>("LevelTally")
        .Register<StarRating>("StarRating")
        .Register<StateIcons>("StateIcons")
        .Register<FloatingEffect>("FloatingEffect")
        .Register<SceneLoadManager>("SceneLoadManager")
        .Register<MainMenuSc>("MainMenuSc")
        .Register<StartMusic>("StartMusic")
        .Register<LevelSelector>("LevelSelector")
        .Register<Language>("Language")
        .Register<HelpLevel>("HelpLevel")
        .Register<HelpLevelAtackerSpawner>("HelpLevelAtackerSpawner")
        .Register<IAPManager>("IAPManager")
        .Register<LevelBadges>("LevelBadges")
        .Register<BilingualText>("BilingualText");
}

void ConfigureGame(engine::Engine& engine) {
    engine::RegisterPlatformComponents(engine.Types());
    RegisterGameComponents(engine.Types());
    engine.GetSceneManager().SetBuildList(BuildList());
    engine.GetAudio().SetClickSound("button_click.wav");
    // A screen of broken content says so and leads back to the main menu.
    engine.GetSceneManager().SetFailurePanel("LoadErrorPanel");
    // Enemies never react to one another, so their colliders need not meet.
    engine.GetPhysics().SetLayerCollision(kEnemyLayer, kEnemyLayer, false);
    AddContentChecks(engine.Content());
}

}  // namespace game
