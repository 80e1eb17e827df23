// One music object across the menu screens: each menu scene brings its own, and the one carried over
// from the previous screen wins, so the music never restarts or doubles between menus.
#include "menus/StartMusic.h"

#include "platform/content/TypeRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"

#include <vector>

namespace game {

void StartMusic::Reflect(engine::TypeBuilder<StartMusic>& /*type*/) {}

void StartMusic::Awake() {
    // A won level leaves the game stopped; the screen after it must run.
    GetEngine().GetTime().SetTimeScale(1);
    engine::Scene& scene = GetScene();
    const std::vector<StartMusic*> all = scene.FindAll<StartMusic>();
    if (all.size() < 2) {
        scene.KeepOnLoad(Object());
        return;
    }
    scene.KeepOnLoad(all.front()->Object());
    for (std::size_t i = 1; i < all.size(); ++i) {
        engine::GameObject& surplus = all[i]->Object();
        // Hidden at once so its sound never starts beside the kept one before the end of the frame.
        surplus.SetActive(false);
        scene.Destroy(&surplus);
    }
}

}  // namespace game
