/*
 * Builds the subsystems, provides them to components and drives them one frame at a time. The
 * constructor creates everything before it registers anything. Frame then samples one touch and
 * passes it through the advertisement and purchase services, the user interface, physics and
 * updates, with sound and drawing last, so both work from the frame's final state.
 */
#include "platform/engine/Engine.h"

#include "platform/audio/AudioPlayer.h"
#include "platform/audio/AudioSystem.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/Random.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/physics/ColliderWorld.h"
#include "platform/physics/Physics2D.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/RenderList.h"
#include "platform/render/RenderListBuilder.h"
#include "platform/render/Renderer.h"
#include "platform/scene/ComponentCloner.h"
#include "platform/scene/Scene.h"
#include "platform/scenes/SceneManager.h"
#include "platform/services/LocalAdService.h"
#include "platform/services/LocalPurchaseService.h"
#include "platform/time/Time.h"
#include "platform/ui/UISystem.h"

namespace engine {

// Members are built in the order the header declares them, so each may only use those declared
// above it. Scene receives *this before anything has been provided, so its constructor cannot look
// up a service yet.
Engine::Engine(EngineConfig config)
    : config_(std::move(config)),
      log_(std::make_unique<Log>(config_.dataDir, config_.echoLogToStderr)),
      types_(std::make_unique<TypeRegistry>()),
      time_(std::make_unique<Time>()),
      input_(std::make_unique<Input>()),
      random_(std::make_unique<Random>(config_.seed)),
      screen_(std::make_unique<Screen>()),
      prefs_(
          std::make_unique<Prefs>(config_.dataDir, [this](const std::string& line) { log_->Write(line); })),
      scene_(std::make_unique<Scene>(*this)),
      content_(std::make_unique<ContentLibrary>(*types_, *scene_, config_.contentDir)),
      audio_(std::make_unique<AudioSystem>(*scene_, *time_, *content_, *log_)),
      physics_(std::make_unique<Physics2D>(*time_, *log_)),
      ui_(std::make_unique<UISystem>(*scene_)),
      ads_(std::make_unique<LocalAdService>([this](const std::string& line) { log_->Write(line); })),
      store_(std::make_unique<LocalPurchaseService>()),
      sceneManager_(std::make_unique<SceneManager>(*scene_, *content_, *log_)) {
    Provide<Engine>(*this);
    Provide<Log>(*log_);
    Provide<TypeRegistry>(*types_);
    Provide<ComponentCloner>(*types_);
    Provide<Time>(*time_);
    Provide<Input>(*input_);
    Provide<Random>(*random_);
    Provide<Screen>(*screen_);
    Provide<Prefs>(*prefs_);
    Provide<Scene>(*scene_);
    Provide<ContentLibrary>(*content_);
    Provide<AudioSystem>(*audio_);
    Provide<AudioPlayer>(*audio_);
    Provide<Physics2D>(*physics_);
    // The same Physics2D object under a second key, the one Collider2D asks for when it is enabled
    // or disabled.
    Provide<ColliderWorld>(*physics_);
    Provide<UISystem>(*ui_);
    Provide<AdService>(*ads_);
    Provide<PurchaseService>(*store_);
    Provide<SceneManager>(*sceneManager_);
    if (prefs_->FolderInUse()) {
        log_->Write(
            "The data folder " + config_.dataDir.string() +
            " is in use by another Pathguard; this run plays on but saves nothing (use --data-dir for a "
            "folder of its own)");
    }
}

Engine::~Engine() {
    // Components talk to the subsystems while they are removed, so the scene goes first.
    scene_->Clear();
    // The scene manager was given a reference to the scene, so it goes first. Audio, physics and
    // the log still exist while the scene is destroyed.
    sceneManager_.reset();
    scene_.reset();
}

// The service must not be null, as it is dereferenced at once. The assignment destroys the old
// one, so the key is provided again, and references from an earlier Ads() call no longer hold.
void Engine::SetAdService(std::unique_ptr<AdService> service) {
    ads_ = std::move(service);
    Provide<AdService>(*ads_);
}

void Engine::SetPurchaseService(std::unique_ptr<PurchaseService> service) {
    store_ = std::move(service);
    Provide<PurchaseService>(*store_);
}

void Engine::Frame(float realDeltaTime) {
    ++frameNumber_;
    scene_->SetFrameNumber(frameNumber_);

    input_->BeginFrame();
    if (observer_ != nullptr) {
        observer_->InputSampled(realDeltaTime, *input_);
    }
    ads_->Update(realDeltaTime);
    store_->Update(realDeltaTime);
    // The test stops at the first taker: when the advertisement handles the touch, the store is
    // not asked. Hiding makes TouchCount() return 0 until the next BeginFrame.
    if (ads_->HandleTouch(*input_) || store_->HandleTouch(*input_)) {
        input_->HideTouchThisFrame();
    }
    time_->BeginFrame(realDeltaTime);

    scene_->RunStarts();
    ui_->ProcessPointer(*input_);
    physics_->Run();
    scene_->RunUpdates(types_->UpdateOrder());
    scene_->ResumeSequences(time_->GameTime());
    scene_->FlushDestroyed(time_->GameTime());
    // A scene load comes after updates, sequences and destruction, so the scene is not replaced
    // while they are running.
    sceneManager_->ApplyPendingLoad();
    if (observer_ != nullptr) {
        observer_->FrameEnded();
    }

    audio_->Sync();
    if (renderer_ != nullptr) {
        RenderList list;
        RenderListBuilder::Build(*this, list);
        renderer_->Draw(list);
    }
}

}  // namespace engine
