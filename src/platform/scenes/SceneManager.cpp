/*
 * Keeps at most one requested scene name until the frame's load step, then clears the scene and
 * fills it from the content library. Requests by name or index only set that name, so a later one
 * replaces an earlier one. An immediate load neither reads nor clears it.
 */
#include "platform/scenes/SceneManager.h"

#include "platform/content/ContentLibrary.h"
#include "platform/log/Log.h"
#include "platform/scene/Scene.h"

#include <algorithm>

namespace engine {

int SceneManager::BuildIndexOf(const std::string& name) const {
    const auto found = std::find(buildList_.begin(), buildList_.end(), name);
    return found == buildList_.end() ? -1 : static_cast<int>(found - buildList_.begin());
}

void SceneManager::LoadScene(const std::string& name) {
    pending_ = name;
}

void SceneManager::LoadScene(int buildIndex) {
    // A rejected index leaves any earlier request pending; with three scenes, -1 and 3 are both
    // refused.
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
        log_.Write("Scene with build index " + std::to_string(buildIndex) + " is not in the build list");
        return;
    }
    pending_ = buildList_[static_cast<std::size_t>(buildIndex)];
}

void SceneManager::ApplyPendingLoad() {
    if (!pending_) {
        return;
    }
    // Copied and cleared before loading, so that a request made during the load survives for the
    // next call.
    const std::string name = *pending_;
    pending_.reset();
    LoadNow(name);
}

bool SceneManager::LoadNow(const std::string& name) {
    ContentLibrary& content = content_;
    // Must come before the clearing: an unknown name leaves the scene, the active name and the
    // load count untouched.
    if (!content.SceneExists(name)) {
        log_.Write("Scene \"" + name + "\" does not exist");
        return false;
    }
    // A broken scene file leaves only the failure panel and says why in the log; the program goes on.
    Scene& scene = scene_;
    std::vector<ContentProblem> problems;
    scene.ClearForLoad();
    const bool loaded = content.LoadScene(name, scene, problems);
    // A failed load is also recorded as active and counted, since the old scene is already gone.
    activeName_ = name;
    ++loads_;
    failurePanelShown_ = false;
    if (!loaded) {
        for (const ContentProblem& problem : problems) {
            log_.Write(problem.ToString());
        }
        log_.Write("Scene \"" + name + "\" could not be loaded");
        failurePanelShown_ = ShowFailurePanel();
    }
    return loaded;
}

bool SceneManager::ShowFailurePanel() {
    if (failurePanel_.empty()) {
        return false;
    }
    if (const Template* panel = content_.GetTemplate(failurePanel_)) {
        scene_.Instantiate(*panel, Vec3(0, 0, 0), 0);
        return true;
    }
    log_.Write("The failure panel \"" + failurePanel_ + "\" cannot be shown either");
    return false;
}

}  // namespace engine
