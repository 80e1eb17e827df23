/*
 * Plays levels with a bot at a fixed frame time and prints one JSON line of results per level.
 * RunAutoplay checks the names, then calls PlayLevel for each on the same engine, so the scene one
 * level leaves open decides how the next one starts: chosen in the level selection or loaded
 * directly. Within a level, each turn runs a frame, reads the head-up display, looks for an ending
 * and only then lets the bot act.
 */
#include "app/Autoplay.h"

#include "app/Bot.h"
#include "app/StopSignal.h"
#include "level/UIEnvironment.h"
#include "platform/content/ContentLibrary.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/replay/ReplayRecorder.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Shown.h"
#include "platform/scenes/SceneManager.h"
#include "platform/time/Time.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiActions.h"

#include <chrono>
#include <cmath>
#include <iostream>

namespace app {

namespace {

// A level that neither ends nor is lost in this many frames (an hour of play) counts as lost.
constexpr long kMostFrames = 60L * 60 * 60;
constexpr int kLevels = 15;
constexpr int kFramesToSettle = 30;
constexpr const char* kLevelSelection = "LevelSelection";

// "Level7" -> 7; 0 for any other scene.
int LevelNumber(const std::string& level) {
    // Searching back from position 0 tests only the start of the name, so "HelpLevel" gives 0.
    // "LevelSelection" passes that test, but std::stoi throws on "Selection", which gives 0 too.
    const std::string prefix = "Level";
    if (level.rfind(prefix, 0) != 0 || level.size() == prefix.size()) {
        return 0;
    }
    try {
        return std::stoi(level.substr(prefix.size()));
    } catch (const std::exception&) {
        return 0;
    }
}

// "Wave {total}/{current}" -> current.
int WavesStarted(const game::UIEnvironment& hud) {
    if (!hud.waveText) {
        return 0;
    }
    const std::string& text = hud.waveText->text;
    // For "Wave 20/3" the last slash is at index 7 and the text after it gives 3. A label without
    // a slash, or without a number after it, gives 0.
    const auto slash = text.rfind('/');
    if (slash == std::string::npos) {
        return 0;
    }
    try {
        return std::stoi(text.substr(slash + 1));
    } catch (const std::exception&) {
        return 0;
    }
}

}  // namespace

// The result is "win", "lose", "playing" when the time limit stops the level, or "error", whose
// line carries a message and no figures. A limit of 0 or less means none. Any bot name but "idle"
// gives the builder.
nlohmann::json PlayLevel(engine::Engine& engine, const std::string& level, const std::string& botName,
                         double stopAfterGameSeconds, bool endRecording) {
    const auto wallStart = std::chrono::steady_clock::now();
    nlohmann::json line = {{"level", level}};
    Bot bot(engine, botName == "idle" ? Bot::Kind::Idle : Bot::Kind::Builder);
    // After a won level the level selection is open: the next level is chosen there, as a player would.
    bool chosen = false;
    if (engine.GetSceneManager().ActiveSceneName() == kLevelSelection) {
        for (int frame = 0; frame < kFramesToSettle && !bot.CloseAdvertisement(); ++frame) {
            engine.Frame(engine::UiActions::kFrameTime);
        }
        const int number = LevelNumber(level);
        chosen = number > 0 && bot.ChooseLevel(number) && engine.GetSceneManager().ActiveSceneName() == level;
    }
    if (!chosen) {
        if (!engine.GetSceneManager().LoadNow(level)) {
            line["result"] = "error";
            line["error"] = "the level cannot be loaded (see the log)";
            return line;
        }
        // A level started on its own starts at normal speed, whatever the one before left behind.
        engine.GetTime().SetTimeScale(1);
        if (auto* recorder = engine::ReplayRecorder::Of(engine)) {
            recorder->Note("load", level);
            recorder->Note("speed", 1);
        }
    }
    engine.Frame(engine::UiActions::kFrameTime);
    if (level == "HelpLevel") {
        bot.PageThroughHelp();
    }
    // Taken after the first frame and the help pages, so neither counts towards the level's game
    // time.
    const double gameStart = engine.GetTime().GameTime();
    // Stays "lose" on each exit that sets nothing else: the frame limit, a quit, or a scene
    // without the head-up display.
    std::string result = "lose";
    int health = 0;
    int coins = 0;
    int waves = 0;
    for (long frame = 0;
         frame < kMostFrames && !engine.GetSceneManager().QuitRequested() && StopSignal::Received() == 0;
         ++frame) {
        engine.Frame(engine::UiActions::kFrameTime);
        // Looked up again after each frame, since the frame may have changed the scene and with it
        // this object.
        const auto* hud = engine.GetScene().FindFirst<game::UIEnvironment>();
        if (hud == nullptr) {
            break;
        }
        health = hud->GetHealthText();
        coins = hud->GetCoinText();
        waves = WavesStarted(*hud);
        if (IsShown(hud->winScreen)) {
            result = "win";
            break;
        }
        if (IsShown(hud->loseScreen)) {
            health = 0;  // the label keeps its last positive value; the base has fallen
            break;
        }
        if (stopAfterGameSeconds > 0 && engine.GetTime().GameTime() - gameStart >= stopAfterGameSeconds) {
            result = "playing";
            break;
        }
        bot.Act();
    }
    const double gameSeconds = engine.GetTime().GameTime() - gameStart;
    // With endRecording set, the recording stops before the win screen is confirmed, so those last
    // steps are not part of it.
    if (auto* recorder = engine::ReplayRecorder::Of(engine); recorder != nullptr && endRecording) {
        recorder->DetachAll();
    }
    if (result == "win") {
        // Like a player: confirm the win screen, which stores the progress and opens the level selection.
        bot.ConfirmWin();
        for (int i = 0; i < 3; ++i) {
            engine.Frame(engine::UiActions::kFrameTime);
        }
    }
    line["result"] = result;
    line["health"] = health;
    line["coins"] = coins;
    line["waves"] = waves;
    line["defenders"] = bot.DefendersBuilt();
    // Rounds to two decimals: 12.3456 becomes 1234.56, then 1235, then 12.35.
    line["gameSeconds"] = std::round(gameSeconds * 100) / 100;
    line["wallMs"] =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - wallStart)
            .count();
    return line;
}

// Returns 2 before playing anything if a name is unknown, 1 if some level could not be loaded,
// else 0; a lost level still counts as played.
int RunAutoplay(engine::Engine& engine, const std::string& level, const std::string& bot) {
    std::vector<std::string> levels;
    if (level == "all") {
        for (int n = 1; n <= kLevels; ++n) {
            levels.push_back("Level" + std::to_string(n));
        }
    } else {
        levels.push_back(level);
    }
    for (const std::string& name : levels) {
        if (!engine.Content().SceneExists(name)) {
            std::cerr << "pathguard: --autoplay: no level named \"" << name << "\"\n";
            return 2;
        }
    }
    bool allPlayed = true;
    for (const std::string& levelName : levels) {
        // Comparing addresses picks out the last entry of the list, so a recording runs on through
        // the earlier levels.
        const nlohmann::json line = PlayLevel(engine, levelName, bot, 0, &levelName == &levels.back());
        if (StopSignal::Received() != 0) {
            break;  // the level was cut short: it has no result to tell
        }
        std::cout << line.dump() << '\n' << std::flush;
        allPlayed = allPlayed && line["result"] != "error";
    }
    engine.GetPrefs().Save();
    return allPlayed ? 0 : 1;
}

}  // namespace app
