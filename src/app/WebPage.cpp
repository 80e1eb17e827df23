#include "app/WebPage.h"

#include "app/Autoplay.h"
#include "app/Driver.h"
#include "app/PlayerLoop.h"
#include "game/GameSetup.h"
#include "platform/audio/AudioSystem.h"
#include "platform/backend/sdl/SdlAudio.h"
#include "platform/backend/sdl/SdlWindow.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/GameObject.h"
#include "platform/services/LocalAdService.h"
#include "platform/ui/Button.h"
#include "platform/ui/UISystem.h"
#include "platform/ui/UiActions.h"

#include <algorithm>
#include <emscripten.h>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app {

namespace {

struct FrameTimes {
    long frames = 0;
    double ms = 0;
    double worstMs = 0;
};

struct Page {
    Options options;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<engine::SdlWindow> window;
    std::unique_ptr<engine::SdlAudio> audio;
    std::unique_ptr<PlayerLoop> loop;
    std::unique_ptr<Driver> driver;
    // The last answer handed to the page's script; it stays readable until the next call.
    std::string answer;
    bool over = false;
    FrameTimes frameTimes;
};

// The tab's end is the program's end, so the page's one game is never destroyed.
Page* gPage = nullptr;

// The page's script keeps one copy to the browser's storage running at a time and queues the rest.
void CopyToLastingStorage() {
    EM_ASM({
        if (Module.pathguardSyncStorage) {
            Module.pathguardSyncStorage();
        }
    });
}

void EndGame() {
    if (gPage->over) {
        return;
    }
    gPage->over = true;
    emscripten_cancel_main_loop();
    gPage->engine->GetAudio().SetBackend(nullptr);
    gPage->engine->GetPrefs().Save();
    EM_ASM({
        if (Module.pathguardEnded) {
            Module.pathguardEnded();
        }
    });
}

nlohmann::json Located(engine::Vec2 point) {
    return {{"ok", true}, {"screen", {point.x, point.y}}};
}

nlohmann::json Refused(const std::string& error) {
    return {{"ok", false}, {"error", error}};
}

// The buttons that the driver's press would choose among for the same query; none when it names none.
std::optional<std::vector<engine::Button*>> MatchingButtons(const engine::UiActions& actions,
                                                            const nlohmann::json& query) {
    if (query.contains("text") && query["text"].is_string()) {
        return actions.ButtonsShowing(query["text"].get<std::string>());
    }
    if (query.contains("call") && query["call"].is_string()) {
        return actions.ButtonsBoundTo(query["call"].get<std::string>(),
                                      query.contains("arg") ? &query["arg"] : nullptr);
    }
    if (query.contains("object") && query["object"].is_string()) {
        return actions.ButtonsAt(query["object"].get<std::string>());
    }
    return std::nullopt;
}

nlohmann::json Locate(const char* text) {
    const nlohmann::json query = nlohmann::json::parse(text, nullptr, false);
    if (!query.is_object()) {
        return Refused("expected a JSON object");
    }
    engine::Engine& engine = *gPage->engine;
    const engine::UiActions actions(engine, {});
    if (query.contains("world")) {
        const nlohmann::json& world = query["world"];
        if (!world.is_array() || world.size() != 2 || !world[0].is_number() || !world[1].is_number()) {
            return Refused("world: expected [x,y]");
        }
        const auto point = actions.WorldToScreen({world[0].get<float>(), world[1].get<float>()});
        return point ? Located(*point) : Refused("the scene has no main camera");
    }
    if (query.contains("advertisement")) {
        // The full-screen advertisement is drawn by the game, not made of scene buttons.
        const auto* ads = dynamic_cast<const engine::LocalAdService*>(&engine.Ads());
        if (ads == nullptr || !ads->InterstitialShown()) {
            return Refused("no full-screen advertisement is showing");
        }
        const engine::Rect close = ads->InterstitialCloseButton();
        return Located({close.x + close.width / 2, close.y + close.height / 2});
    }
    const auto buttons = MatchingButtons(actions, query);
    if (!buttons) {
        return Refused("expected world, advertisement, text, call or object");
    }
    if (buttons->size() != 1) {
        return Refused(std::to_string(buttons->size()) + " buttons match");
    }
    const auto rect = engine.GetUI().ScreenRect(buttons->front()->Object());
    if (!rect) {
        return Refused("the button is not on a screen canvas");
    }
    return Located({rect->x + rect->width / 2, rect->y + rect->height / 2});
}

void Tick() {
    const double start = emscripten_get_now();
    const bool goesOn = gPage->loop->Frame();
    const double ms = emscripten_get_now() - start;
    FrameTimes& times = gPage->frameTimes;
    ++times.frames;
    times.ms += ms;
    times.worstMs = std::max(times.worstMs, ms);
    if (!goesOn) {
        EndGame();
    }
}

}  // namespace

void RunInPage(std::unique_ptr<engine::Engine> engine, std::unique_ptr<engine::SdlWindow> window,
               std::unique_ptr<engine::SdlAudio> audio, const Options& options) {
    gPage = new Page{};
    gPage->options = options;
    gPage->engine = std::move(engine);
    gPage->window = std::move(window);
    gPage->audio = std::move(audio);
    gPage->engine->GetPrefs().SetSavedListener(CopyToLastingStorage);
    gPage->engine->SetRenderer(gPage->window.get());
    gPage->loop = std::make_unique<PlayerLoop>(*gPage->engine, *gPage->window);
    // Driven frames take the touches the driver sets; the window's own events still arrive.
    gPage->driver = std::make_unique<Driver>(*gPage->engine, gPage->window.get(), [](float frameTime) {
        gPage->window->PumpEvents(gPage->engine->GetInput());
        gPage->engine->Frame(frameTime);
    });
    // Without a simulated endless loop this returns; the runtime stays alive for the callbacks.
    emscripten_set_main_loop(Tick, 0, 0);
    EM_ASM({
        if (Module.pathguardStarted) {
            Module.pathguardStarted();
        }
    });
}

}  // namespace app

extern "C" {

// One command line of the automation driver in, its answer line out.
EMSCRIPTEN_KEEPALIVE const char* pathguard_drive(const char* line) {
    if (app::gPage == nullptr) {
        return R"({"ok":false,"error":"the game has not started"})";
    }
    app::gPage->answer = app::gPage->driver->Handle(line);
    if (app::gPage->driver->QuitRequested()) {
        app::EndGame();
    }
    return app::gPage->answer.c_str();
}

// Plays a level with the bot exactly as `pathguard --autoplay` does and returns its line. In a game of
// its own (headless, the page's seed, nothing stored) unless inPage: then in the page's own game, whose
// stored progress a won level raises as the player's win would, and which a positive stopAfterSeconds
// leaves in the middle of its battle.
EMSCRIPTEN_KEEPALIVE const char* pathguard_autoplay(const char* level, const char* bot, int inPage,
                                                    double stopAfterSeconds) {
    if (app::gPage == nullptr) {
        return R"({"result":"error","error":"the game has not started"})";
    }
    if (inPage != 0) {
        engine::Engine& game = *app::gPage->engine;
        // Drawn frames would only slow the bot down; the next animation frame draws the outcome.
        game.SetRenderer(nullptr);
        app::gPage->answer = app::PlayLevel(game, level, bot, stopAfterSeconds).dump();
        game.SetRenderer(app::gPage->window.get());
        game.GetPrefs().Save();
        return app::gPage->answer.c_str();
    }
    engine::EngineConfig config;
    config.contentDir = app::gPage->options.contentDir;
    config.seed = app::gPage->options.seed;
    config.echoLogToStderr = false;
    engine::Engine game(config);
    game::ConfigureGame(game);
    app::gPage->answer = app::PlayLevel(game, level, bot).dump();
    return app::gPage->answer.c_str();
}

// Where a finger must go, in pixels of the 1080x1920 reference screen: {"text"|"call"[,"arg"]|"object"}
// finds the one button that the driver's press would take, {"world":[x,y]} converts a world point with
// the main camera, {"advertisement":"close"} finds the showing full-screen advertisement's close button. The
// answer is {"ok":true,"screen":[x,y]} or {"ok":false,"error":...}. A page test turns the point into a real
// touch on the canvas.
EMSCRIPTEN_KEEPALIVE const char* pathguard_locate(const char* query) {
    if (app::gPage == nullptr) {
        return R"({"ok":false,"error":"the game has not started"})";
    }
    app::gPage->answer = app::Locate(query).dump();
    return app::gPage->answer.c_str();
}

// The time the browser's frames spent in the game since the previous call: {"frames":n,"ms":total,
// "worstMs":longest}.
EMSCRIPTEN_KEEPALIVE const char* pathguard_frame_times() {
    if (app::gPage == nullptr) {
        return R"({"frames":0,"ms":0,"worstMs":0})";
    }
    app::FrameTimes& times = app::gPage->frameTimes;
    app::gPage->answer =
        nlohmann::json{{"frames", times.frames}, {"ms", times.ms}, {"worstMs", times.worstMs}}.dump();
    times = {};
    return app::gPage->answer.c_str();
}

// The page is being hidden and may never come back: store what is in memory now.
EMSCRIPTEN_KEEPALIVE void pathguard_save() {
    if (app::gPage != nullptr) {
        app::gPage->engine->GetPrefs().Save();
    }
}
}
