/*
 * Registers the menu component kinds with the engine's type registry, each under its class name.
 * The calls depend on their order, since it sets the order of updating.
 */
#include "menus/MenusComponents.h"

#include "menus/HelpLevel.h"
#include "menus/HelpLevelAtackerSpawner.h"
#include "menus/IAPManager.h"
#include "menus/Language.h"
#include "menus/LevelSelector.h"
#include "menus/MainMenuSc.h"
#include "menus/SceneLoadManager.h"
#include "menus/StartMusic.h"
#include "platform/content/TypeRegistry.h"

namespace game {

// Kinds update in the order they are registered here.
void RegisterMenusComponents(engine::TypeRegistry& types) {
    types.Register<SceneLoadManager>("SceneLoadManager");
    types.Register<MainMenuSc>("MainMenuSc");
    types.Register<StartMusic>("StartMusic");
    types.Register<LevelSelector>("LevelSelector");
    types.Register<Language>("Language");
    // HelpLevel stands before HelpLevelAtackerSpawner, so its update in a frame comes first;
    // swapping the two lines would reverse that.
    types.Register<HelpLevel>("HelpLevel");
    types.Register<HelpLevelAtackerSpawner>("HelpLevelAtackerSpawner");
    types.Register<IAPManager>("IAPManager");
}

}  // namespace game
