// Helpers shared by the menu tests: opening a shipped menu scene, pressing a button the way a finger
// does, and telling which scene a press asked for (the levels and some screens are not always there to
// be loaded, and the log names a missing one).
#pragma once

#include "support/TestSupport.h"

#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scenes/SceneManager.h"
#include "platform/ui/UISystem.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace menustest {

// Loads a scene of the engine's content at once and runs its first frame.
inline void Open(engine::Engine& engine, const std::string& scene) {
    ASSERT_TRUE(engine.GetSceneManager().LoadNow(scene)) << scene << " does not load";
    testsupport::Step(engine);
}

// Taps the centre of an element through the normal input path.
inline void Press(engine::Engine& engine, const std::string& path) {
    const auto rect = engine.GetUI().ScreenRect(testsupport::Find(engine, path));
    ASSERT_TRUE(rect.has_value()) << path << " has no place on the screen";
    testsupport::Tap(engine, {rect->x + rect->width / 2, rect->y + rect->height / 2});
}

// Runs the action (and the frame that applies a load it requested); gives the scene that was loaded, or
// the one that was asked for but does not exist, or "" when nothing was asked for.
inline std::string RequestedScene(engine::Engine& engine, const std::function<void()>& action) {
    engine::SceneManager& scenes = engine.GetSceneManager();
    const int loadsBefore = scenes.LoadsCompleted();
    const std::size_t linesBefore = engine.GetLog().Lines().size();
    action();
    if (scenes.HasPendingLoad()) {
        testsupport::Step(engine);
    }
    if (scenes.LoadsCompleted() > loadsBefore) {
        return scenes.ActiveSceneName();
    }
    const std::string prefix = "Scene \"";
    const std::string suffix = "\" does not exist";
    const auto& lines = engine.GetLog().Lines();
    for (std::size_t i = lines.size(); i > linesBefore; --i) {
        const std::string& line = lines[i - 1];
        if (line.rfind(prefix, 0) == 0 && line.size() > prefix.size() + suffix.size() &&
            line.compare(line.size() - suffix.size(), suffix.size(), suffix) == 0) {
            return line.substr(prefix.size(), line.size() - prefix.size() - suffix.size());
        }
    }
    return "";
}

}  // namespace menustest
