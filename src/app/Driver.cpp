/*
 * Turns one line of JSON into an action on the running game and one line of JSON in reply. Handle
 * parses the line, Execute picks the handler from a table by its "cmd" text, and the handler reads
 * its arguments, works on the engine and returns an object to which Handle adds "ok". Handlers
 * refuse by throwing, and Handle turns the exception into an answer with "ok" false and an
 * "error". Frames are run through one frame runner, which actions_ shares. Loads and the ad and
 * store settings are also noted with the replay recorder when the engine has one, since they
 * change the game from outside its input.
 */
#include "app/Driver.h"

#include "app/StopSignal.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/Inspector.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/PathText.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderList.h"
#include "platform/render/RenderListBuilder.h"
#include "platform/render/Renderer.h"
#include "platform/replay/ReplayRecorder.h"
#include "platform/scene/Scene.h"
#include "platform/scenes/SceneManager.h"
#include "platform/services/LocalAdService.h"
#include "platform/services/LocalPurchaseService.h"
#include "platform/state/StateDigest.h"
#include "platform/state/StateDump.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/UISystem.h"

#include <algorithm>
#include <array>
#include <optional>

namespace app {

using nlohmann::json;

namespace {

// Sixty frames per second: the length of a touch's frame, and of a step's frames when the command
// gives no "dt".
constexpr float kDefaultFrameTime = 1.0F / 60.0F;
// Besides bounding one command, the limit keeps a checked frame count well within an int, which
// Step relies on when it converts the number.
constexpr int kMaxFramesPerStep = 10'000'000;

// A text from the command, quoted for an error; a long one is cut so that the refusal stays one short line.
std::string Quoted(const std::string& text) {
    // Counted in bytes, not characters, so a text in a multi-byte script is cut after fewer
    // letters.
    constexpr std::size_t kLongest = 120;
    if (text.size() <= kLongest) {
        return "\"" + text + "\"";
    }
    // text[cut] is the first byte to be dropped. While it is a UTF-8 continuation byte (10xxxxxx),
    // the cut would split a character, so it moves back. With a two-byte character at bytes 119
    // and 120, cut goes from 120 to 119, finds the lead byte there and stops, which leaves out the
    // whole character.
    std::size_t cut = kLongest;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0U) == 0x80U) {
        --cut;  // not inside a UTF-8 character
    }
    // The size given is that of the whole text, so the reader can tell how much was left out.
    return "\"" + text.substr(0, cut) + "...\" (" + std::to_string(text.size()) + " bytes)";
}

// Looks the key up before indexing, because operator[] on a const json object has undefined
// behaviour for a missing key. The reference returned points into the command, so it must not
// outlive it. Just the presence is checked here; the caller still has to check the type.
const json& Required(const json& command, const char* key) {
    if (!command.contains(key)) {
        throw std::runtime_error(std::string("missing \"") + key + "\"");
    }
    return command[key];
}

// A true-or-false setting of a command, when the command has it.
std::optional<bool> OptionalFlag(const json& command, const char* key) {
    // An absent key and a wrong one are kept apart: absent gives nullopt, while a key that is
    // present but null, a number or a text such as "true" is refused.
    if (!command.contains(key)) {
        return std::nullopt;
    }
    if (!command[key].is_boolean()) {
        throw std::runtime_error(std::string("\"") + key + "\" must be true or false");
    }
    return command[key].get<bool>();
}

}  // namespace

// An empty runFrame is replaced by one that calls the engine's Frame directly; that lambda holds
// the engine by reference, so the engine must outlive the driver. actions_ is built from
// runFrame_, not from the moved-from parameter, so runFrame_ has to stay declared before actions_
// in the class: members are initialised in declaration order. The renderer may be null, in which
// case Screenshot refuses.
Driver::Driver(engine::Engine& engine, engine::Renderer* renderer, FrameRunner runFrame)
    : engine_(engine),
      renderer_(renderer),
      runFrame_(runFrame ? std::move(runFrame)
                         : FrameRunner([&engine](float frameTime) { engine.Frame(frameTime); })),
      actions_(engine, runFrame_) {}

// An indent of -1 keeps the answer on one line, and line breaks inside the reason are escaped. The
// replace handler puts a substitute character for invalid UTF-8, where the default would throw.
std::string Driver::Refusal(const std::string& reason) {
    return json{{"ok", false}, {"error", reason}}.dump(-1, ' ', false, json::error_handler_t::replace);
}

// Answers with exactly one JSON text, without a line end. Errors from the handlers are caught
// below, so a refused command still gets its answer and the next line can be handled as usual.
std::string Driver::Handle(const std::string& line) {
    // A line that is not JSON is refused without an exception and with a refusal made once: automation
    // that sends noise (and the fuzz target, most of whose lines are noise) should not pay for either
    // on every line.
    const json command = json::parse(line, nullptr, false);
    if (command.is_discarded()) {
        static const std::string kNotJson = Refusal("the line is not JSON");
        return kNotJson;
    }
    json answer;
    try {
        if (!command.is_object()) {
            throw CommandError("a command is a JSON object with \"cmd\"");
        }
        // Handlers leave "ok" out and have to return a JSON object: setting a key on an array or a
        // text would throw and turn a finished command into a refusal.
        answer = Execute(command);
        answer["ok"] = true;
    } catch (const json::exception& error) {
        // json::exception derives from std::exception, so this handler has to stand before the
        // general one or its prefix would never be used. Both replace the answer as a whole, so
        // nothing half-filled is sent.
        answer = {{"ok", false}, {"error", std::string("bad command: ") + error.what()}};
    } catch (const std::exception& error) {
        answer = {{"ok", false}, {"error", error.what()}};
    }
    // This runs outside the try block, so a strict dump that met invalid UTF-8 in an object's name
    // or an error text would throw out of Handle.
    return answer.dump(-1, ' ', false, json::error_handler_t::replace);
}

json Driver::Execute(const json& command) {
    const json& name = Required(command, "cmd");
    if (!name.is_string()) {
        throw CommandError("\"cmd\" must be a text");
    }
    using Handler = json (*)(Driver&, const json&);
    // The handlers are plain function pointers, which lambdas without captures convert to. That
    // lets the table be constexpr, and the driver is passed in as an argument for the same reason.
    struct Command {
        std::string_view name;
        Handler run;
    };
    static constexpr std::array kCommands{
        Command{"scene", [](Driver& d, const json&) { return d.SceneAnswer(); }},
        Command{"load", [](Driver& d, const json& c) { return d.Load(c); }},
        Command{"step", [](Driver& d, const json& c) { return d.Step(c); }},
        Command{"touch", [](Driver& d, const json& c) { return d.Touch(c); }},
        Command{"tap", [](Driver& d, const json& c) { return d.Tap(c); }},
        Command{"press", [](Driver& d, const json& c) { return d.Press(c); }},
        Command{"texts", [](Driver& d, const json&) { return d.Texts(); }},
        Command{"inspect", [](Driver& d, const json& c) { return d.Inspect(c); }},
        Command{"find", [](Driver& d, const json& c) { return d.Find(c); }},
        Command{"audio", [](Driver& d, const json&) { return d.Audio(); }},
        Command{"prefs", [](Driver& d, const json&) { return d.Prefs(); }},
        Command{"log", [](Driver& d, const json&) { return d.LogLines(); }},
        Command{"ads", [](Driver& d, const json& c) { return d.Ads(c); }},
        Command{"store", [](Driver& d, const json& c) { return d.Store(c); }},
        Command{"screenshot", [](Driver& d, const json& c) { return d.Screenshot(c); }},
        Command{"digest", [](Driver& d, const json&) { return d.Digest(); }},
        Command{"record", [](Driver& d, const json& c) { return d.Record(c); }},
        Command{"quit",
                [](Driver& d, const json&) {
                    // Quitting just sets a flag, so this command is answered like the others
                    // before the program can act on it.
                    d.quit_ = true;
                    return json::object();
                }},
    };
    const std::string cmd = name.get<std::string>();
    // Names must match exactly, including case: "step" runs, "Step" falls through to the error.
    for (const Command& entry : kCommands) {
        if (entry.name == cmd) {
            return entry.run(*this, command);
        }
    }
    throw CommandError("unknown command " + Quoted(cmd));
}

// The common answer of the commands that load, step or touch. It is read after their work is done,
// so if a frame switched scenes, the name is that of the scene now active.
json Driver::SceneAnswer() const {
    const engine::SceneManager& scenes = engine_.GetSceneManager();
    return {{"name", scenes.ActiveSceneName()},
            {"buildIndex", scenes.ActiveSceneBuildIndex()},
            {"speed", engine_.GetTime().TimeScale()}};
}

// The conditions are tested before each frame, so fewer frames than asked may run, and none at all
// when a quit or stop signal is already pending.
void Driver::RunFrames(int frames, float frameTime) {
    // A stop signal ends a long step after the frame under way.
    for (int i = 0; i < frames && !engine_.GetSceneManager().QuitRequested() && StopSignal::Received() == 0;
         ++i) {
        runFrame_(frameTime);
    }
}

// Resolves the position of a tap or touch to screen coordinates; "screen" wins when both keys are
// given. A world point goes through the main camera as it stands now, before the command runs its
// frames, so the same world point can land elsewhere on the screen once the camera has moved.
engine::Vec2 Driver::ScreenPoint(const json& command) const {
    const auto readPair = [](const json& value, const char* key) {
        // The checks run from the outside in: the size and the elements are looked at once the
        // value is known to be an array.
        if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number()) {
            throw CommandError(std::string("\"") + key + "\" must be [x, y]");
        }
        return engine::Vec2(value[0].get<float>(), value[1].get<float>());
    };
    if (command.contains("screen")) {
        return readPair(command["screen"], "screen");
    }
    if (command.contains("world")) {
        const engine::Vec2 world = readPair(command["world"], "world");
        const engine::Camera* camera = engine::Camera::Main(engine_.GetScene());
        if (camera == nullptr) {
            throw CommandError("the scene has no main camera for world coordinates");
        }
        return camera->WorldToScreenPoint(engine::Vec3(world));
    }
    throw CommandError(R"(expected "screen": [x, y] or "world": [x, y])");
}

// Takes a scene by name or by its place in the build list, with the name winning when both are
// given. An index is turned into a name first, so the rest of the method and the recorded note
// work with names alone.
json Driver::Load(const json& command) {
    std::string scene;
    if (command.contains("scene")) {
        if (!command["scene"].is_string()) {
            throw CommandError("\"scene\" must be a text");
        }
        scene = command["scene"].get<std::string>();
    } else if (command.contains("index")) {
        const auto& list = engine_.GetSceneManager().BuildList();
        // The number is compared as a signed value, so that -1 is refused and not taken for a huge
        // unsigned index. With five scenes in the list, 0 to 4 pass and 5 is refused.
        if (!command["index"].is_number_integer() || command["index"].get<long long>() < 0 ||
            command["index"].get<long long>() >= static_cast<long long>(list.size())) {
            throw CommandError("\"index\" must be a build index from 0 to " +
                               std::to_string(list.size() - 1));
        }
        scene = list[command["index"].get<std::size_t>()];
    } else {
        throw CommandError(R"(expected "scene" or "index")");
    }
    // Checked before LoadNow, so a misspelt name leaves the current scene running and adds nothing
    // to the recording.
    if (!engine_.Content().SceneExists(scene)) {
        throw CommandError("no scene named " + Quoted(scene));
    }
    const bool loaded = engine_.GetSceneManager().LoadNow(scene);
    // A failed load is recorded too: what follows it (the failure panel, its button) is part of the game.
    if (auto* recorder = engine::ReplayRecorder::Of(engine_)) {
        recorder->Note("load", scene);
    }
    // Unlike the refusals above, this one comes after the game has changed: the answer has "ok"
    // false, yet the old scene must not be assumed to be still there.
    if (!loaded) {
        const bool panel = engine_.GetSceneManager().FailurePanelShown();
        throw CommandError("the scene " + Quoted(scene) + " has content problems (see the log); " +
                           (panel ? "the failure panel is shown" : "the screen is left empty"));
    }
    return SceneAnswer();
}

// Runs one frame of 1/60 second by default. "frames": 120 alone therefore hands the game two
// seconds of frame time, and "frames": 0 runs nothing and just reports the scene.
json Driver::Step(const json& command) {
    int frames = 1;
    float frameTime = kDefaultFrameTime;
    if (command.contains("frames")) {
        // The range is checked on a long long, before the conversion to int: 4294967297 would
        // otherwise typically shrink to 1 and pass.
        if (!command["frames"].is_number_integer() || command["frames"].get<long long>() < 0 ||
            command["frames"].get<long long>() > kMaxFramesPerStep) {
            throw CommandError("\"frames\" must be a whole number from 0 to " +
                               std::to_string(kMaxFramesPerStep));
        }
        frames = command["frames"].get<int>();
    }
    if (command.contains("dt")) {
        // Zero is allowed and runs frames in which no time passes; one second is the longest
        // single frame.
        if (!command["dt"].is_number() || command["dt"].get<double>() < 0 ||
            command["dt"].get<double>() > 1) {
            throw CommandError("\"dt\" must be a number of seconds from 0 to 1");
        }
        frameTime = command["dt"].get<float>();
    }
    RunFrames(frames, frameTime);
    return SceneAnswer();
}

// Sets one phase of a touch and runs one frame with it. A drag is thus a series of commands, such
// as Began, some Moved and Ended, with a frame after each.
json Driver::Touch(const json& command) {
    const json& phaseName = Required(command, "phase");
    engine::TouchPhase phase = engine::TouchPhase::Began;
    // The text check has to come first, as get would throw on another type. The initial Began
    // merely gives the variable a value; a successful parse fills in the real phase.
    if (!phaseName.is_string() || !engine::ParseTouchPhase(phaseName.get<std::string>().c_str(), phase)) {
        throw CommandError("\"phase\" must be Began, Moved, Stationary, Ended or Canceled");
    }
    // Resolved before the input is changed, so a refused position leaves no touch behind.
    const engine::Vec2 point = ScreenPoint(command);
    engine_.GetInput().SetTouch(phase, point);
    RunFrames(1, kDefaultFrameTime);
    return SceneAnswer();
}

// No RunFrames here: actions_ was given the same frame runner at construction.
json Driver::Tap(const json& command) {
    actions_.Tap(ScreenPoint(command));
    return SceneAnswer();
}

// Finds a button by its text, its bound call or its object path, tried in that order, and presses
// it if exactly one matches. With several matches it refuses and does not pick one, so a script
// can't press the wrong button unnoticed.
json Driver::Press(const json& command) {
    std::vector<engine::Button*> matches;
    std::string what;
    if (command.contains("text")) {
        if (!command["text"].is_string()) {
            throw CommandError("\"text\" must be a text");
        }
        what = "showing " + Quoted(command["text"].get<std::string>());
        matches = actions_.ButtonsShowing(command["text"].get<std::string>());
    } else if (command.contains("call")) {
        if (!command["call"].is_string()) {
            throw CommandError(R"("call" must be "Kind.Operation")");
        }
        what = "bound to " + Quoted(command["call"].get<std::string>());
        // A null pointer stands for "no argument given", which keeps it apart from an "arg" that
        // is itself JSON null.
        matches = actions_.ButtonsBoundTo(command["call"].get<std::string>(),
                                          command.contains("arg") ? &command["arg"] : nullptr);
    } else if (command.contains("object")) {
        if (!command["object"].is_string()) {
            throw CommandError("\"object\" must be a path");
        }
        what = "at " + Quoted(command["object"].get<std::string>());
        matches = actions_.ButtonsAt(command["object"].get<std::string>());
    } else {
        throw CommandError(R"(expected "text", "call" or "object")");
    }
    if (matches.empty()) {
        throw CommandError("no visible, interactable button " + what);
    }
    // Two matching buttons showing OK give the error: 2 visible, interactable buttons showing
    // "OK".
    if (matches.size() > 1) {
        throw CommandError(std::to_string(matches.size()) + " visible, interactable buttons " + what);
    }
    actions_.Press(*matches.front());
    return SceneAnswer();
}

// Lists the enabled labels on objects the UI system counts as visible, with the object's id beside
// its path, since objects may share a path.
json Driver::Texts() const {
    json texts = json::array();
    for (engine::GameObject* object : engine_.GetScene().AllObjects()) {
        const auto* label = object->GetComponent<engine::Label>();
        if (label != nullptr && label->Enabled() && engine_.GetUI().IsVisible(*object)) {
            texts.push_back({{"object", object->Path()}, {"id", object->Id()}, {"text", label->text}});
        }
    }
    return {{"texts", texts}};
}

json Driver::Inspect(const json& command) const {
    const json& kind = Required(command, "kind");
    if (!kind.is_string()) {
        throw CommandError("\"kind\" must be a component kind");
    }
    // Looking the kind up first separates a misspelt kind, which is an error, from a known one
    // that the scene has no component of, which gives an empty list.
    const engine::TypeInfo* type = engine_.Types().Find(kind.get<std::string>());
    if (type == nullptr) {
        throw CommandError("unknown component kind " + Quoted(kind.get<std::string>()));
    }
    const engine::Inspector inspector(engine_.Types());
    json components = json::array();
    for (engine::GameObject* object : engine_.GetScene().AllObjects()) {
        for (const auto& component : object->Components()) {
            // An exact comparison of kinds, made on each component, so an object carrying two of
            // the kind yields two entries.
            if (component->Kind() == type->kind) {
                components.push_back(inspector.DescribeComponent(*component));
            }
        }
    }
    return {{"components", components}};
}

// A search without a match gives an empty list, not an error. A "name" that is not a text is
// passed over: with {"name": 5, "tag": "Enemy"} the search goes by tag.
json Driver::Find(const json& command) const {
    std::vector<engine::GameObject*> found;
    if (command.contains("name") && command["name"].is_string()) {
        found = engine_.GetScene().FindAllByName(command["name"].get<std::string>());
    } else if (command.contains("tag") && command["tag"].is_string()) {
        found = engine_.GetScene().FindAllWithTag(command["tag"].get<std::string>());
    } else {
        throw CommandError(R"(expected "name" or "tag" as a text)");
    }
    json objects = json::array();
    for (const engine::GameObject* object : found) {
        const engine::Vec3 position = object->Position();
        objects.push_back({{"object", object->Path()},
                           {"id", object->Id()},
                           {"active", object->ActiveInHierarchy()},
                           {"position", json::array({position.x, position.y, position.z})},
                           {"rotation", object->Rotation()},
                           {"children", object->ChildCount()}});
    }
    return {{"objects", objects}};
}

// Walks the components one by one, not through GetComponent, so an object with several sources
// gets an entry for each.
json Driver::Audio() const {
    json sources = json::array();
    const engine::KindId kind = engine::KindOf<engine::AudioSource>();
    for (engine::GameObject* object : engine_.GetScene().AllObjects()) {
        for (const auto& component : object->Components()) {
            if (component->Kind() == kind) {
                // The static_cast relies on the kind comparison just above and must not be moved
                // out of it.
                const auto& source = static_cast<const engine::AudioSource&>(*component);
                sources.push_back({{"object", object->Path()},
                                   {"id", object->Id()},
                                   {"clip", source.clip.value},
                                   {"mute", source.mute},
                                   {"enabled", source.Enabled()},
                                   {"playing", source.IsPlaying()}});
            }
        }
    }
    return {{"sources", sources}};
}

json Driver::Prefs() const {
    const engine::Prefs& prefs = engine_.GetPrefs();
    return {{"ints", prefs.Ints()}, {"strings", prefs.Strings()}};
}

json Driver::LogLines() {
    return {{"lines", engine_.GetLog().TakeRecent()}};
}

// Changes which ads are ready and reports what is shown. Without flags it serves as a plain query,
// though a running recorder still gets a note, then an empty one.
json Driver::Ads(const json& command) {
    auto* ads = dynamic_cast<engine::LocalAdService*>(&engine_.Ads());
    if (ads == nullptr) {
        throw CommandError("the advertising service is not the local one");
    }
    // Both flags are read before either is applied, so a bad second one leaves the service as it
    // was.
    const std::optional<bool> banner = OptionalFlag(command, "bannerReady");
    const std::optional<bool> interstitial = OptionalFlag(command, "interstitialReady");
    ads->SetReadiness(banner, interstitial);
    NoteSettings("ads", {{"bannerReady", banner}, {"interstitialReady", interstitial}});
    json answer = {{"bannerShown", ads->BannerShown()}, {"interstitialShown", ads->InterstitialShown()}};
    answer["bannerAlignment"] = ads->BannerAlignment() ? json(*ads->BannerAlignment()) : json(nullptr);
    return answer;
}

// Works like Ads: flags are checked first, then applied, then noted, and the state in the answer
// is read last.
json Driver::Store(const json& command) {
    auto* store = dynamic_cast<engine::LocalPurchaseService*>(&engine_.Store());
    if (store == nullptr) {
        throw CommandError("the purchase service is not the local one");
    }
    const std::optional<bool> ready = OptionalFlag(command, "ready");
    const std::optional<bool> confirm = OptionalFlag(command, "confirm");
    store->SetPolicy(ready, confirm);
    NoteSettings("store", {{"ready", ready}, {"confirm", confirm}});
    return {{"ready", store->IsReady()}, {"requested", store->Requested()}};
}

json Driver::Digest() const {
    engine::StateDigest digest;
    // Take has to run before the answer is put together, because Entries is read from the same
    // digest object. The value goes out as hex text, as many JSON readers hold numbers as doubles,
    // which are exact for whole numbers only up to 2^53.
    const std::uint64_t value = digest.Take(engine_);
    return {{"digest", engine::StateDump::Hex(value)},
            {"frame", engine_.FrameNumber()},
            {"entries", digest.Entries()}};
}

// Notes just the flags the command gave, and does nothing without a recorder.
void Driver::NoteSettings(const char* kind,
                          std::initializer_list<std::pair<const char*, std::optional<bool>>> settings) {
    auto* recorder = engine::ReplayRecorder::Of(engine_);
    if (recorder == nullptr) {
        return;
    }
    json given = json::object();
    for (const auto& [key, value] : settings) {
        // Tests whether the flag was given, not whether it is true: "bannerReady": false is noted
        // as false, while an absent "interstitialReady" is left out.
        if (value) {
            given[key] = *value;
        }
    }
    recorder->Note(kind, given);
}

// Starts or stops a recording; recording_ holds the file started here and is empty when there is
// none. A "stop" key takes precedence over "path".
json Driver::Record(const json& command) {
    auto* recorder = engine::ReplayRecorder::Of(engine_);
    if (recorder == nullptr) {
        throw CommandError("this game is not being recorded");
    }
    if (command.contains("stop")) {
        // "stop": false is refused as well, so it can't be mistaken for a request to start.
        if (OptionalFlag(command, "stop") != true) {
            throw CommandError(R"("stop" must be true)");
        }
        // Stopping goes by the path this command attached, so a recording begun in some other way
        // can't be ended here.
        if (recording_.empty()) {
            throw CommandError("no recording was started with record");
        }
        recorder->Detach(recording_);
        // The answer is built before recording_ is cleared, as it still needs the path.
        json answer = {{"recording", false}, {"path", recording_.string()}, {"frames", recorder->Frames()}};
        recording_.clear();
        return answer;
    }
    const json& path = Required(command, "path");
    if (!path.is_string() || path.get<std::string>().empty()) {
        throw CommandError("\"path\" must be a file name");
    }
    if (const auto problem = engine::PathTextProblem(path.get<std::string>())) {
        throw CommandError("\"path\" is refused: " + *problem);
    }
    if (!recording_.empty()) {
        throw CommandError("already recording to " + Quoted(recording_.string()) +
                           R"( (stop it with "stop": true))");
    }
    std::string error;
    // recording_ is set after Attach succeeds, so a failed start leaves the driver free to try
    // another path.
    if (!recorder->Attach(path.get<std::string>(), error)) {
        throw CommandError(error);
    }
    recording_ = path.get<std::string>();
    return {{"recording", true}, {"path", recording_.string()}, {"frames", recorder->Frames()}};
}

json Driver::Screenshot(const json& command) {
    const json& path = Required(command, "path");
    if (!path.is_string()) {
        throw CommandError("\"path\" must be a file name");
    }
    if (const auto problem = engine::PathTextProblem(path.get<std::string>())) {
        throw CommandError("\"path\" is refused: " + *problem);
    }
    if (renderer_ == nullptr) {
        throw CommandError("no renderer for screenshots");
    }
    // The picture is made from the state of the engine at this moment, without running a frame, so
    // taking it does not advance the game.
    engine::RenderList list;
    engine::RenderListBuilder::Build(engine_, list);
    std::string error;
    if (!renderer_->SaveScreenshot(list, path.get<std::string>(), error)) {
        throw CommandError("screenshot failed: " + error);
    }
    return {{"path", path.get<std::string>()}};
}

}  // namespace app
