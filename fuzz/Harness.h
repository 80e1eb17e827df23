// What the fuzz targets do with one input. The regression tests that replay saved findings
// (tests/app/fuzz_regression_test.cpp) include this same file, so a saved input takes exactly the
// steps that made it fail. A fuzz target keeps one engine for its whole run (content and templates are
// read once) and clears the scene before each input; the tests feed each finding to an engine of its own.
#pragma once

#include "app/Driver.h"
#include "game/GameSetup.h"
#include "platform/content/ContentLibrary.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/Prefs.h"
#include "platform/replay/ReplayFile.h"
#include "platform/replay/ReplayPlayer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scenes/SceneManager.h"
#include "platform/time/Time.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace fuzzharness {

// Hostile content must also survive being woken and played for a moment, not only being read.
inline constexpr int kFramesAfterLoad = 3;
// A driver input may ask for millions of frames; past a second of play every step ends at once, so one
// input stays short (frames would be most of its cost) while every line is still parsed and answered.
inline constexpr int kDriverFrameBudget = 60;
inline constexpr float kFrameTime = 1.0F / 60.0F;
inline constexpr const char* kFuzzTemplateName = "FuzzTemplate";

// An engine for the inputs: headless, nothing stored on disk, the game's kinds registered.
inline std::unique_ptr<engine::Engine> MakeGameEngine(const std::filesystem::path& contentDir) {
    engine::EngineConfig config;
    config.contentDir = contentDir;
    config.echoLogToStderr = false;
    auto made = std::make_unique<engine::Engine>(config);
    game::ConfigureGame(*made);
    return made;
}

// What one input may have left behind: every object of the scene (the cached templates stay) and a
// stopped clock.
inline void ResetScene(engine::Engine& engine) {
    engine::Scene& scene = engine.GetScene();
    const std::vector<engine::GameObject*> roots = scene.Roots();
    for (engine::GameObject* root : roots) {
        if (root->Exists()) {
            scene.DestroyImmediate(*root);
        }
    }
    engine.GetTime().SetTimeScale(1);
}

inline void RunFrames(engine::Engine& engine, int frames) {
    for (int i = 0; i < frames && !engine.GetSceneManager().QuitRequested(); ++i) {
        engine.Frame(kFrameTime);
    }
}

// Content files may carry comments, as the loader reads them.
inline nlohmann::json ParseContent(std::string_view bytes) {
    return nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false, true);
}

// What the loader said about one input.
struct FeedReport {
    bool loaded = false;
    std::vector<engine::ContentProblem> problems;
};

// The bytes as a scene document on an engine of the shipped content.
inline FeedReport FeedScene(engine::Engine& engine, std::string_view bytes) {
    FeedReport report;
    const nlohmann::json document = ParseContent(bytes);
    if (document.is_discarded()) {
        report.problems.push_back({"scenes/Fuzz.json", "", "not JSON"});
        return report;
    }
    ResetScene(engine);
    report.loaded =
        engine.Content().LoadSceneDocument(document, "scenes/Fuzz.json", engine.GetScene(), report.problems);
    if (report.loaded) {
        RunFrames(engine, kFramesAfterLoad);
    }
    return report;
}

inline FeedReport FeedScene(const std::filesystem::path& contentDir, std::string_view bytes) {
    auto engine = MakeGameEngine(contentDir);
    return FeedScene(*engine, bytes);
}

// A content folder that shows the shipped art, sounds and templates and holds files of our own beside
// them (templates/FuzzTemplate.json, scenes/Fuzz.json), rewritten for every input. Its scenes folder
// holds only what is written into it.
class ContentSandbox {
public:
    ContentSandbox(const std::filesystem::path& shippedContent, std::filesystem::path folder)
        : folder_(std::move(folder)) {
        namespace fs = std::filesystem;
        fs::create_directories(folder_ / "templates");
        fs::create_directories(folder_ / "scenes");
        for (const char* part : {"art", "sounds", "fonts"}) {
            if (fs::exists(shippedContent / part)) {
                fs::create_directory_symlink(shippedContent / part, folder_ / part);
            }
        }
        for (const auto& entry : fs::directory_iterator(shippedContent / "templates")) {
            if (entry.path().extension() == ".json") {
                fs::create_symlink(entry.path(), folder_ / "templates" / entry.path().filename());
            }
        }
    }
    ContentSandbox(const ContentSandbox&) = delete;
    ContentSandbox& operator=(const ContentSandbox&) = delete;
    ContentSandbox(ContentSandbox&&) = delete;
    ContentSandbox& operator=(ContentSandbox&&) = delete;
    ~ContentSandbox() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    const std::filesystem::path& ContentDir() const { return folder_; }

    // file is relative to the content folder: "templates/FuzzTemplate.json".
    void Write(const std::string& file, std::string_view bytes) const {
        std::ofstream out(folder_ / file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

private:
    std::filesystem::path folder_;
};

// The bytes as a template file: loaded by name as any template is, then spawned into the scene. The
// engine must have been made on the sandbox's folder; the template read for the previous input is
// forgotten first.
inline FeedReport FeedTemplate(engine::Engine& engine, const ContentSandbox& sandbox,
                               std::string_view bytes) {
    ResetScene(engine);
    engine.Content().ForgetTemplate(kFuzzTemplateName);
    sandbox.Write(std::string("templates/") + kFuzzTemplateName + ".json", bytes);
    FeedReport report;
    const engine::Template* made = engine.Content().GetTemplate(kFuzzTemplateName);
    report.problems = engine.Content().TemplateProblems(kFuzzTemplateName);
    report.loaded = made != nullptr;
    if (made != nullptr) {
        engine.GetScene().Instantiate(*made, engine::Vec3(5.4F, 4, 0), 0);
        RunFrames(engine, kFramesAfterLoad);
    }
    return report;
}

inline FeedReport FeedTemplate(const ContentSandbox& sandbox, std::string_view bytes) {
    auto engine = MakeGameEngine(sandbox.ContentDir());
    return FeedTemplate(*engine, sandbox, bytes);
}

// The bytes as the one scene file of a content folder, checked as `--check-content` checks it: the
// loader's problems and the game's own checks (wave tables, paths...). The engine must have been made
// on the sandbox's folder (MakeGameEngine); the fuzz target keeps one for the whole run, since the
// shipped templates it caches never change.
inline std::vector<engine::ContentProblem> FeedCheck(engine::Engine& engine, const ContentSandbox& sandbox,
                                                     std::string_view bytes) {
    sandbox.Write("scenes/Fuzz.json", bytes);
    return engine.Content().CheckAll({});
}

// What the check needs of an answer, read without building it: whether it is one JSON object,
// and its top-level "ok" and "error".
class DriverAnswerShape : public nlohmann::json_sax<nlohmann::json> {
public:
    bool IsObject() const { return object_; }
    bool HasOk() const { return ok_.has_value(); }
    bool Ok() const { return ok_.value_or(false); }
    bool HasErrorText() const { return errorText_; }

    bool null() override { return Value(Kind::Other); }
    bool boolean(bool value) override { return Value(value ? Kind::True : Kind::False); }
    bool number_integer(number_integer_t /*value*/) override { return Value(Kind::Other); }
    bool number_unsigned(number_unsigned_t /*value*/) override { return Value(Kind::Other); }
    bool number_float(number_float_t /*value*/, const string_t& /*text*/) override {
        return Value(Kind::Other);
    }
    bool string(string_t& /*value*/) override { return Value(Kind::Text); }
    bool binary(binary_t& /*value*/) override { return Value(Kind::Other); }
    bool start_object(std::size_t /*elements*/) override {
        if (depth_ == 0) {
            object_ = true;
        } else {
            Value(Kind::Other);
        }
        ++depth_;
        return true;
    }
    bool key(string_t& name) override {
        if (depth_ == 1) {
            key_ = name;
        }
        return true;
    }
    bool end_object() override {
        --depth_;
        return true;
    }
    bool start_array(std::size_t /*elements*/) override {
        Value(Kind::Other);
        ++depth_;
        return true;
    }
    bool end_array() override {
        --depth_;
        return true;
    }
    bool parse_error(std::size_t /*position*/, const std::string& /*last_token*/,
                     const nlohmann::detail::exception& /*error*/) override {
        return false;
    }

private:
    enum class Kind { True, False, Text, Other };

    // A value at the top level belongs to the key read last; the later of two equal keys counts,
    // as it would in a parsed object.
    bool Value(Kind kind) {
        if (depth_ == 1 && key_ == "ok") {
            ok_.reset();
            if (kind == Kind::True || kind == Kind::False) {
                ok_ = kind == Kind::True;
            }
        } else if (depth_ == 1 && key_ == "error") {
            errorText_ = kind == Kind::Text;
        }
        return true;
    }

    int depth_ = 0;
    bool object_ = false;
    std::string key_;
    std::optional<bool> ok_;
    bool errorText_ = false;
};

// What breaks the driver's contract in the answer to a line (an answer that is not exactly one JSON
// object line with "ok", a refusal without a reason), or an empty text.
inline std::string DriverAnswerProblem(const std::string& line, const std::string& answer) {
    if (answer.find('\n') != std::string::npos) {
        return "the answer to " + line + " spans several lines: " + answer;
    }
    DriverAnswerShape shape;
    if (!nlohmann::json::sax_parse(answer, &shape) || !shape.IsObject() || !shape.HasOk()) {
        return "the answer to " + line + " is not {\"ok\": ...}: " + answer;
    }
    if (!shape.Ok() && !shape.HasErrorText()) {
        return "the refusal of " + line + " gives no reason: " + answer;
    }
    return {};
}

// A headless engine for driver inputs showing a small scene of its content folder as it was just loaded.
// Reading and building the scene would be most of what a short input costs, so it is loaded again only
// after an input that may have changed it (one that ran a frame or loaded a scene); an input of refused
// or read-only lines leaves it as it was, and the next starts from it as is.
class DriverStage {
public:
    DriverStage(const std::filesystem::path& contentDir, std::string firstScene)
        : engine_(MakeGameEngine(contentDir)), firstScene_(std::move(firstScene)) {
        engine_->Content().KeepSceneDocuments();
        for (std::string& kept : soundAnswers_) {
            kept.reserve(kLongestAnswerKept);
        }
        Restore();
    }

    engine::Engine& GetEngine() { return *engine_; }

    // The bytes as driver command lines. Returns what broke the driver's contract (an answer that is
    // not exactly one JSON object line with "ok"), or an empty text.
    std::string Feed(std::string_view bytes) {
        engine::Engine& engine = *engine_;
        engine::SceneManager& scenes = engine.GetSceneManager();
        const int loadsBefore = scenes.LoadsCompleted();
        int frames = 0;
        bool overBudget = false;
        // The quit stops the step under way; it is taken back after the line.
        app::Driver driver(engine, nullptr, [&engine, &frames, &overBudget](float frameTime) {
            if (++frames > kDriverFrameBudget) {
                overBudget = true;
                engine.GetSceneManager().Quit();
                return;
            }
            engine.Frame(frameTime);
        });
        std::string broken;
        std::size_t start = 0;
        while (start <= bytes.size() && !driver.QuitRequested() && !scenes.QuitRequested()) {
            const std::size_t end = std::min(bytes.find('\n', start), bytes.size());
            const std::string line(bytes.substr(start, end - start));
            start = end + 1;
            const std::string answer = driver.Handle(line);
            if (!KnownSound(answer)) {
                broken = DriverAnswerProblem(line, answer);
                if (!broken.empty()) {
                    break;
                }
                Remember(answer);
            }
            if (overBudget) {
                overBudget = false;
                scenes.ClearQuit();
            }
        }
        // The next input starts unquit: the budget's quit belongs to this one.
        scenes.ClearQuit();
        // frames counts the frames asked for, run or not: a touch given past the budget waits for one.
        if (frames > 0 || scenes.LoadsCompleted() != loadsBefore) {
            Restore();
        }
        return broken;
    }

private:
    // Most answers are the same few refusals; a text once found sound is not read again. The texts are
    // kept in places made at the start, so that keeping one allocates nothing: an input that leaves
    // more allocated than it found would be run again by the leak check.
    static constexpr std::size_t kAnswersKept = 16;
    static constexpr std::size_t kLongestAnswerKept = 256;

    bool KnownSound(const std::string& answer) const {
        return std::any_of(soundAnswers_.begin(), soundAnswers_.end(), [&answer](const std::string& kept) {
            return kept.size() == answer.size() && kept == answer;
        });
    }

    void Remember(const std::string& answer) {
        if (answer.size() > kLongestAnswerKept) {
            return;
        }
        soundAnswers_[nextAnswer_] = answer;
        nextAnswer_ = (nextAnswer_ + 1) % kAnswersKept;
    }

    void Restore() {
        ResetScene(*engine_);
        engine_->GetSceneManager().LoadNow(firstScene_);
    }

    std::unique_ptr<engine::Engine> engine_;
    std::string firstScene_;
    std::array<std::string, kAnswersKept> soundAnswers_;
    std::size_t nextAnswer_ = 0;
};

// The bytes as driver command lines on an engine of their own (a saved finding).
inline std::string FeedDriverLines(const std::filesystem::path& contentDir, const std::string& firstScene,
                                   std::string_view bytes) {
    DriverStage stage(contentDir, firstScene);
    return stage.Feed(bytes);
}

// The bytes as the text of prefs.json: whatever it holds is either refused as a whole or read, and what the
// game then saves of it (the level reached and the language set as at start-up) reads back exactly. Only the
// text is fuzzed here; writing it durably has tests of its own. Returns what broke, or an empty text.
inline std::string FeedPrefs(std::string_view bytes) {
    engine::Prefs::Contents read = engine::Prefs::Parse(bytes);
    if (!read.problem.empty()) {
        return {};
    }
    read.ints.try_emplace("LevelReached", 1);
    read.strings.try_emplace("LanguageKey", "LanguageEnglish");
    const engine::Prefs::Contents again =
        engine::Prefs::Parse(engine::Prefs::Format(read.ints, read.strings));
    if (!again.problem.empty()) {
        return "the saved text does not read: " + again.problem;
    }
    if (again.ints != read.ints || again.strings != read.strings || !again.dropped.empty()) {
        return "the saved values do not read back as they were";
    }
    return {};
}

// A replay file may ask for a billion frames; past this many the playing stops.
inline constexpr int kReplayFrameBudget = 600;

// The bytes as a replay file, played on the given content (version and content digest are not
// asked for: any file that reads must play without harm). Empty when all went as it should, else what
// broke: a file that reads must begin, play and end in a known state, a refusal must give a reason.
inline std::string FeedReplay(const std::filesystem::path& contentDir, std::string_view bytes) {
    std::string error;
    const std::optional<engine::ReplayFile> replay = engine::ReplayFile::Parse(bytes, error);
    if (!replay) {
        return error.empty() ? "a refused replay gives no reason" : std::string();
    }
    engine::EngineConfig config;
    config.contentDir = contentDir;
    config.seed = replay->header.seed;
    config.echoLogToStderr = false;
    engine::Engine engine(config);
    game::ConfigureGame(engine);
    engine::ReplayPlayer player(engine, *replay);
    using Status = engine::ReplayPlayer::Status;
    Status status = player.Begin();
    const auto frame = [&engine](float dt) { engine.Frame(dt); };
    for (int i = 0; i < kReplayFrameBudget && status == Status::Playing; ++i) {
        status = player.Advance(frame);
    }
    if ((status == Status::Departed || status == Status::Failed) && player.Message().empty()) {
        return "a replay stopped without saying why";
    }
    return {};
}

}  // namespace fuzzharness
