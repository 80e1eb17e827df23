#include "platform/engine/Engine.h"

#include "platform/audio/AudioSystem.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/PlatformTypes.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/Random.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/physics/Physics2D.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/RenderList.h"
#include "platform/render/RenderListBuilder.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Scene.h"
#include "platform/scenes/SceneManager.h"
#include "platform/services/LocalAdService.h"
#include "platform/services/LocalPurchaseService.h"
#include "platform/time/Time.h"
#include "platform/ui/UISystem.h"

namespace engine {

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
      audio_(std::make_unique<AudioSystem>(*this)),
      physics_(std::make_unique<Physics2D>(*this)),
      ui_(std::make_unique<UISystem>(*this)),
      content_(std::make_unique<ContentLibrary>(*this, config_.contentDir)),
      ads_(std::make_unique<LocalAdService>([this](const std::string& line) { log_->Write(line); })),
      store_(std::make_unique<LocalPurchaseService>()),
      scene_(std::make_unique<Scene>(*this)),
      sceneManager_(std::make_unique<SceneManager>(*this)) {
    RegisterPlatformComponents(*types_);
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
}

void Engine::SetAdService(std::unique_ptr<AdService> service) {
    ads_ = std::move(service);
}

void Engine::SetPurchaseService(std::unique_ptr<PurchaseService> service) {
    store_ = std::move(service);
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
