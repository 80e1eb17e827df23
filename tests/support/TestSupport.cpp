/*
 * Builds engines for tests, drives them and reaches into their objects. An engine gets a
 * configuration whose data folder is by default a new temporary one, recorded in a process-wide
 * list and removed at exit. Tests then load scene JSON into it and move it on by whole frames;
 * taps are made of frames too, so they also advance the game. Fields are read and written by name
 * through the engine's type registry, the write going through a reader that looks up object paths
 * in the running scene. Failed lookups throw, while a scene that does not load records a test
 * failure and returns.
 */
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>
#include <system_error>

#ifdef PATHGUARD_WITH_GAME
#include "game/GameSetup.h"
#endif
#include "platform/content/ContentLibrary.h"
#include "platform/content/Inspector.h"
#include "platform/content/TypeRegistry.h"
#include "platform/engine/PlatformTypes.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"

namespace testsupport {

std::filesystem::path FixturesDir() {
    return PATHGUARD_TEST_FIXTURES;
}

// Climbs two levels from the fixtures folder: /x/tests/fixtures gives /x/content. A trailing slash
// on the macro would use up one of the two steps.
std::filesystem::path ContentDir() {
    return std::filesystem::path(PATHGUARD_TEST_FIXTURES).parent_path().parent_path() / "content";
}

namespace {
// Folders made for a test program are removed when it ends.
struct TempFolders {
    std::mutex mutex;
    std::vector<std::filesystem::path> made;
    // The error_code overload keeps a folder that cannot be removed from throwing out of a
    // destructor, and the loop goes on to the next one.
    ~TempFolders() {
        for (const auto& dir : made) {
            std::error_code ignored;
            std::filesystem::remove_all(dir, ignored);
        }
    }
};
// Built on first use and destroyed at normal program exit, which is when the folders go.
TempFolders& Folders() {
    static TempFolders folders;
    return folders;
}
}  // namespace

std::filesystem::path TempDir(const std::string& prefix) {
    // ctest runs every test in a process of its own, many at once, and each program removes its folders
    // when it ends: a name made from the clock and a counter can be handed to two programs, and one then
    // reads the files of the other or loses its own. mkdtemp makes the folder and promises it is new.
    std::string pattern =
        (std::filesystem::temp_directory_path() / ("pathguard-" + prefix + "-XXXXXX")).string();
    // mkdtemp writes the chosen name over the X's in place, so from here on pattern holds the real
    // path.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::system_error(errno, std::generic_category(),
                                "cannot make a folder for the test from " + pattern);
    }
    std::filesystem::path dir = pattern;
    // The lock guards only the shared list; the folder is already unique by now.
    const std::lock_guard lock(Folders().mutex);
    Folders().made.push_back(dir);
    return dir;
}

std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    // A file that did not open yields no characters, so the result is an empty string.
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
    // The temporary stream is closed at the end of this statement, so the bytes can be read back
    // as soon as the function returns.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

std::unique_ptr<engine::Engine> MakeEngine(const std::filesystem::path& contentDir, std::uint64_t seed,
                                           std::filesystem::path dataDir) {
    engine::EngineConfig config;
    config.contentDir = contentDir;
    // TempDir runs only when no folder was given, so a caller's own folder is never put on the
    // removal list.
    config.dataDir = dataDir.empty() ? TempDir("data") : std::move(dataDir);
    config.seed = seed;
    config.echoLogToStderr = false;
    auto created = std::make_unique<engine::Engine>(config);
#ifdef PATHGUARD_WITH_GAME
    game::ConfigureGame(*created);
#else
    engine::RegisterPlatformComponents(created->Types());
#endif
    return created;
}

void LoadScene(engine::Engine& engine, const nlohmann::json& document) {
    std::vector<engine::ContentProblem> problems;
    if (!engine.Content().LoadSceneDocument(document, "test scene", engine.GetScene(), problems)) {
        std::string all;
        for (const auto& problem : problems) {
            all += problem.ToString() + "\n";
        }
        // ADD_FAILURE does not stop the test, so the caller carries on after a failed load.
        ADD_FAILURE() << "the test scene does not load:\n" << all;
    }
}

void Step(engine::Engine& engine, int frames, float frameTime) {
    for (int i = 0; i < frames; ++i) {
        engine.Frame(frameTime);
    }
}

void StepSeconds(engine::Engine& engine, float seconds, float frameTime) {
    // Rounds to the nearest whole frame: 0.03 s at 1/60 is 1.8 frames, plus 0.5 is 2.3, cut to 2.
    // Without the half, a quotient just under a whole number would lose a frame.
    const int frames = static_cast<int>(seconds / frameTime + 0.5F);
    Step(engine, frames, frameTime);
}

engine::GameObject& Find(engine::Engine& engine, const std::string& path) {
    engine::GameObject* object = engine.GetScene().FindByPath(path);
    if (object == nullptr) {
        throw std::runtime_error("no object at " + path);
    }
    return *object;
}

namespace {

// Field access for tests, with paths resolved in the live scene.
class SceneFieldReader : public engine::FieldReader {
public:
    explicit SceneFieldReader(engine::Engine& engine) : engine_(engine) {}
    // Collects messages instead of throwing; SetField checks them once the load has returned.
    void Error(const std::string& message) override { errors += message + "\n"; }
    void Push(const std::string& /*token*/) override {}
    void Pop() override {}
    // Resolves at once rather than later, since the scene already exists. With no object at the
    // path, assign is not called and an error is noted.
    void DeferObject(const std::string& path,
                     std::function<void(engine::GameObject*, engine::FieldReader&)> assign) override {
        engine::GameObject* object = engine_.GetScene().FindByPath(path);
        if (object == nullptr) {
            Error("no object at " + path);
            return;
        }
        assign(object, *this);
    }
    const engine::Template* FindTemplate(const std::string& name) override {
        return engine_.Content().GetTemplate(name);
    }
    bool AssetExists(engine::AssetKind kind, const std::string& name) override {
        return engine_.Content().AssetExists(kind, name);
    }
    const engine::TypeRegistry& Types() const override { return engine_.Types(); }

    std::string errors;

private:
    engine::Engine& engine_;
};

}  // namespace

nlohmann::json Field(engine::Engine& engine, const engine::Component& component, const std::string& name) {
    const engine::TypeInfo* type = engine.Types().Find(component.Kind());
    // An unregistered kind and an unknown name both end in the same "no field" exception.
    const engine::FieldInfo* field = type == nullptr ? nullptr : type->FindField(name);
    if (field == nullptr) {
        throw std::runtime_error("no field " + name);
    }
    engine::Inspector inspector(engine.Types());
    return field->save(component, inspector);
}

void SetField(engine::Engine& engine, engine::Component& component, const std::string& name,
              const nlohmann::json& value) {
    const engine::TypeInfo* type = engine.Types().Find(component.Kind());
    const engine::FieldInfo* field = type == nullptr ? nullptr : type->FindField(name);
    if (field == nullptr) {
        throw std::runtime_error("no field " + name);
    }
    SceneFieldReader reader(engine);
    field->load(component, value, reader);
    if (!reader.errors.empty()) {
        throw std::runtime_error("cannot set " + name + ": " + reader.errors);
    }
}

void Tap(engine::Engine& engine, engine::Vec2 screenPoint) {
    engine.GetInput().SetTouch(engine::TouchPhase::Began, screenPoint);
    // Each phase gets a frame of its own, so one tap advances the game by two frames, 1/30 s in
    // all.
    engine.Frame(1.0F / 60.0F);
    engine.GetInput().SetTouch(engine::TouchPhase::Ended, screenPoint);
    engine.Frame(1.0F / 60.0F);
}

void TapWorld(engine::Engine& engine, engine::Vec2 worldPoint) {
    const engine::Camera* camera = engine::Camera::Main(engine.GetScene());
    if (camera == nullptr) {
        throw std::runtime_error("no main camera");
    }
    // The point is converted once, before the first frame, so both phases use the same screen
    // point even if the camera moves in between.
    Tap(engine, camera->WorldToScreenPoint(engine::Vec3(worldPoint)));
}

}  // namespace testsupport
