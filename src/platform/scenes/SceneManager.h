// Scene management: the build list (index -> scene name), loading by name or index at the end of the
// frame (or at once, for the driver and start-up), the active scene's name and build index, quitting.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine {

class ContentLibrary;
class Log;
class Scene;

class SceneManager {
public:
    SceneManager(Scene& scene, ContentLibrary& content, Log& log)
        : scene_(scene), content_(content), log_(log) {}

    void SetBuildList(std::vector<std::string> names) { buildList_ = std::move(names); }
    const std::vector<std::string>& BuildList() const { return buildList_; }
    int BuildIndexOf(const std::string& name) const;

    // Requests: the load happens after the current frame's work.
    void LoadScene(const std::string& name);
    void LoadScene(int buildIndex);
    bool HasPendingLoad() const { return pending_.has_value(); }
    // Loads at once; false (and a log line) when the scene is unknown, in which case the current scene
    // stays, or when its content is broken, in which case the failure panel takes the scene's place.
    bool LoadNow(const std::string& name);

    // The template shown alone in place of a scene whose content is broken, so the player is never left
    // in front of an empty screen; none by default (the scene then stays empty).
    void SetFailurePanel(std::string templateName) { failurePanel_ = std::move(templateName); }

    const std::string& ActiveSceneName() const { return activeName_; }
    int ActiveSceneBuildIndex() const { return BuildIndexOf(activeName_); }

    // The frame's scene-load step.
    void ApplyPendingLoad();

    void Quit() { quitRequested_ = true; }
    // Takes a quit back (a fuzz target's engine runs on after an input asked to quit).
    void ClearQuit() { quitRequested_ = false; }
    bool QuitRequested() const { return quitRequested_; }
    int LoadsCompleted() const { return loads_; }
    // Whether the last load failed and left the failure panel on screen.
    bool FailurePanelShown() const { return failurePanelShown_; }

private:
    bool ShowFailurePanel();

    Scene& scene_;
    ContentLibrary& content_;
    Log& log_;
    std::vector<std::string> buildList_;
    std::optional<std::string> pending_;
    std::string activeName_;
    std::string failurePanel_;
    bool quitRequested_ = false;
    bool failurePanelShown_ = false;
    int loads_ = 0;
};

}  // namespace engine
