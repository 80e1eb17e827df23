// The content folder: scenes/NAME.json, templates/NAME.json, art/*.png, sounds/*.wav (fonts come from
// content/fonts or the system's DejaVu fonts). Loads templates on first use and scenes into the scene,
// and checks everything for `--check-content`. Every problem names the file, the JSON pointer and what
// was expected; no content can crash the program.
#pragma once

#include "platform/content/AssetNames.h"
#include "platform/scene/Template.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class Scene;
class TypeRegistry;
class GameObject;

struct ContentProblem {
    std::string file;     // relative to the content folder, e.g. "scenes/Level3.json"
    std::string pointer;  // JSON pointer, "" for the whole document
    std::string message;

    std::string ToString() const { return file + ": " + pointer + ": " + message; }
};

class ContentLibrary {
public:
    // Extra checks of a loaded scene that the game adds (wave tables, path indices...).
    using SceneCheck =
        std::function<void(const std::string& file, Scene& scene, const std::vector<GameObject*>& roots,
                           std::vector<ContentProblem>& problems)>;

    // Templates live in the scene's template storage; the registry reads and checks every component.
    ContentLibrary(const TypeRegistry& types, Scene& scene, std::filesystem::path contentDir);
    ContentLibrary(const ContentLibrary&) = delete;
    ContentLibrary& operator=(const ContentLibrary&) = delete;
    ContentLibrary(ContentLibrary&&) = delete;
    ContentLibrary& operator=(ContentLibrary&&) = delete;
    ~ContentLibrary();

    const std::filesystem::path& Dir() const { return dir_; }

    // Loads the template on first use; nullptr (with its problems remembered) when it is missing or broken.
    const Template* GetTemplate(const std::string& name);
    const std::vector<ContentProblem>& TemplateProblems(const std::string& name) const;
    // Drops a loaded template (and what was said about it), so that its file is read again at the next
    // use. Copies spawned from it stay; nothing else may still point at it.
    void ForgetTemplate(const std::string& name);

    // Adds the objects of scenes/NAME.json to the scene. Nothing is added when the file has problems.
    bool LoadScene(const std::string& name, Scene& scene, std::vector<ContentProblem>& problems);
    // The same from a document (tests build small scenes in JSON); file is used in messages.
    bool LoadSceneDocument(const nlohmann::json& document, const std::string& file, Scene& scene,
                           std::vector<ContentProblem>& problems, std::vector<GameObject*>* roots = nullptr);
    bool SceneExists(const std::string& name) const;
    // From now on each scene file is read once and loaded from what was read (an engine whose content
    // folder does not change while it runs, such as a fuzz target's, loading the same few scenes
    // many times a second). A file that does not read is tried again at the next load.
    void KeepSceneDocuments() { keepSceneDocuments_ = true; }

    // Every scene and template of the folder (and the build list's scenes): loads each into a scratch
    // scene and reports every problem, the game's own checks included. With an asset decoder, also every
    // picture and font in use or in the folder that cannot be used (does not decode, or a font without the
    // Turkish letters).
    std::vector<ContentProblem> CheckAll(const std::vector<std::string>& requiredScenes);
    void AddSceneCheck(SceneCheck check) { sceneChecks_.push_back(std::move(check)); }

    bool AssetExists(AssetKind kind, const std::string& name) const;
    std::filesystem::path AssetPath(AssetKind kind, const std::string& name) const;

    // Opens a picture or a font the way the renderer would: "" when it decodes, else the reason. The
    // engine itself decodes nothing, so the backend provides it.
    using AssetDecoder = std::function<std::string(AssetKind, const std::filesystem::path&)>;
    void SetAssetDecoder(AssetDecoder decoder) { decoder_ = std::move(decoder); }

private:
    class Loader;
    using AssetUse = std::pair<AssetKind, std::string>;

    void CheckDecoding(const std::set<AssetUse>& used, std::vector<ContentProblem>& problems) const;

    const TypeRegistry& types_;
    Scene& scene_;
    std::filesystem::path dir_;
    std::map<std::string, std::unique_ptr<Template>> templates_;
    std::map<std::string, std::vector<ContentProblem>> templateProblems_;
    std::vector<std::string> loadingTemplates_;
    std::vector<SceneCheck> sceneChecks_;
    AssetDecoder decoder_;
    bool keepSceneDocuments_ = false;
    std::map<std::string, nlohmann::json> keptSceneDocuments_;
    // The assets the loads name while CheckAll runs (null otherwise).
    std::set<AssetUse>* usedAssets_ = nullptr;
};

}  // namespace engine
