#include "level/LevelComponents.h"

#include "level/BaseAlarm.h"
#include "level/RoadView.h"
#include "level/ScreenJingle.h"
#include "level/UIEnvironment.h"
#include "platform/content/TypeRegistry.h"

namespace game {

// Kinds update in the order they are registered here.
void RegisterLevelComponents(engine::TypeRegistry& types) {
    types.Register<UIEnvironment>("UIEnvironment")
        .Register<RoadView>("RoadView")
        .Register<BaseAlarm>("BaseAlarm")
        .Register<ScreenJingle>("ScreenJingle");
}

}  // namespace game
