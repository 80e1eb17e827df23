// The engine: owns every subsystem, provides them to the scene's components (it is their Services) and
// runs the frame loop. One frame, top to bottom: input, starts, button actions, physics steps with
// their contacts, updates, sequences, deferred destruction, a requested scene load, then audio and
// rendering.
#pragma once

#include "platform/scene/Services.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>

namespace engine {

class AdService;
class AudioSystem;
class ContentLibrary;
class Input;
class Log;
class Physics2D;
class Prefs;
class PurchaseService;
class Random;
class Renderer;
class Scene;
class SceneManager;
class Screen;
class Time;
class TypeRegistry;
class UISystem;

struct EngineConfig {
    std::filesystem::path contentDir;
    std::filesystem::path dataDir;  // empty: nothing is stored on disk
    std::uint64_t seed = 1;
    bool echoLogToStderr = true;
};

// Watches the frame loop from outside the game (replay recording): sees each frame's input as it was
// consumed and the end of each frame.
class FrameObserver {
public:
    FrameObserver() = default;
    FrameObserver(const FrameObserver&) = delete;
    FrameObserver& operator=(const FrameObserver&) = delete;
    FrameObserver(FrameObserver&&) = delete;
    FrameObserver& operator=(FrameObserver&&) = delete;
    virtual ~FrameObserver() = default;
    virtual void InputSampled(float realDeltaTime, const Input& input) = 0;
    virtual void FrameEnded() = 0;
};

class Engine : public Services {
public:
    explicit Engine(EngineConfig config);
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    Engine(Engine&&) = delete;
    Engine& operator=(Engine&&) = delete;
    ~Engine();

    const EngineConfig& Config() const { return config_; }
    Scene& GetScene() { return *scene_; }
    Time& GetTime() { return *time_; }
    Input& GetInput() { return *input_; }
    Physics2D& GetPhysics() { return *physics_; }
    UISystem& GetUI() { return *ui_; }
    AudioSystem& GetAudio() { return *audio_; }
    Prefs& GetPrefs() { return *prefs_; }
    SceneManager& GetSceneManager() { return *sceneManager_; }
    Log& GetLog() { return *log_; }
    Random& GetRandom() { return *random_; }
    Screen& GetScreen() { return *screen_; }
    TypeRegistry& Types() { return *types_; }
    ContentLibrary& Content() { return *content_; }
    AdService& Ads() { return *ads_; }
    PurchaseService& Store() { return *store_; }

    void SetAdService(std::unique_ptr<AdService> service);
    void SetPurchaseService(std::unique_ptr<PurchaseService> service);
    // The renderer draws the scene at the end of every frame; without one nothing is drawn.
    void SetRenderer(Renderer* renderer) { renderer_ = renderer; }
    Renderer* GetRenderer() const { return renderer_; }
    void SetFrameObserver(FrameObserver* observer) { observer_ = observer; }
    FrameObserver* GetFrameObserver() const { return observer_; }

    // One T per engine, made on first use: working state that the components of a kind share, such as
    // what they work out once per physics step.
    template <class T>
    T& Shared() {
        std::shared_ptr<void>& slot = shared_[std::type_index(typeid(T))];
        if (!slot) {
            slot = std::make_shared<T>();
        }
        return *static_cast<T*>(slot.get());
    }

    // One frame of realDeltaTime seconds of real time.
    void Frame(float realDeltaTime);
    std::uint64_t FrameNumber() const { return frameNumber_; }

private:
    EngineConfig config_;
    std::unique_ptr<Log> log_;
    std::unique_ptr<TypeRegistry> types_;
    std::unique_ptr<Time> time_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<Random> random_;
    std::unique_ptr<Screen> screen_;
    std::unique_ptr<Prefs> prefs_;
    // The scene comes before the subsystems that hold it; ~Engine still removes it first.
    std::unique_ptr<Scene> scene_;
    std::unique_ptr<ContentLibrary> content_;
    std::unique_ptr<AudioSystem> audio_;
    std::unique_ptr<Physics2D> physics_;
    std::unique_ptr<UISystem> ui_;
    std::unique_ptr<AdService> ads_;
    std::unique_ptr<PurchaseService> store_;
    std::unique_ptr<SceneManager> sceneManager_;
    Renderer* renderer_ = nullptr;
    FrameObserver* observer_ = nullptr;
    std::uint64_t frameNumber_ = 0;
    std::unordered_map<std::type_index, std::shared_ptr<void>> shared_;
};

}  // namespace engine
