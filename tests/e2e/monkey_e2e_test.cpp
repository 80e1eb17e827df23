// The monkey: random taps, drags, long presses, stray touches, button presses (buttons the screen does
// not show included, which the driver must refuse) and speed changes in every scene of the build list,
// for a set amount of game time per scene, with the game's invariants checked after every frame: the
// coin and health labels hold whole numbers, the speed factor is 0, 1 or 2, at most one music object
// exists and every enemy and projectile sits under its holder.
// PATHGUARD_MONKEY_SECONDS sets the game seconds per scene (default 600; the long form is 3600 or more,
// run the test program directly since CTest stops a test after ten minutes); PATHGUARD_MONKEY_SEED
// sets the random seed.
#include "support/TestSupport.h"

#include "app/Driver.h"
#include "game/GameSetup.h"
#include "level/UIEnvironment.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/TypeRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/scene/Scene.h"
#include "platform/scenes/SceneManager.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiActions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

using nlohmann::json;

namespace {

constexpr float kFrameTime = 1.0F / 60.0F;
// Frames without game time (a pause, the lose screen) count too, up to this many per game second asked.
constexpr double kFramesPerGameSecondAtMost = 180;
// A game held at speed 0 this long is started again, so that the time goes to playing.
constexpr int kLongestStandstill = 1200;

double MonkeySeconds() {
    const char* text = std::getenv("PATHGUARD_MONKEY_SECONDS");
    return text == nullptr || *text == '\0' ? 600.0 : std::stod(text);
}

unsigned MonkeySeed() {
    const char* text = std::getenv("PATHGUARD_MONKEY_SEED");
    return text == nullptr || *text == '\0' ? 7U : static_cast<unsigned>(std::stoul(text));
}

bool IsWholeNumber(const std::string& text) {
    const std::size_t digits = !text.empty() && text[0] == '-' ? 1 : 0;
    return text.size() > digits && std::all_of(text.begin() + static_cast<std::ptrdiff_t>(digits), text.end(),
                                               [](char c) { return c >= '0' && c <= '9'; });
}

bool UnderAHolder(const engine::GameObject& object) {
    for (const engine::GameObject* up = object.Parent(); up != nullptr; up = up->Parent()) {
        if (up->Name() == "EnemyHolder" || up->Name() == "ToxicProjectileHolder") {
            return true;
        }
    }
    return false;
}

struct Figures {
    long frames = 0;
    double gameSeconds = 0;
    std::map<std::string, long> events;
};

// One engine playing one scene of the build list, looked after at every frame.
class Monkey {
public:
    Monkey(std::string scene, unsigned seed)
        : scene_(std::move(scene)), data_(testsupport::TempDir("monkey")), random_(seed) {
        Start();
    }

    // Runs events until the game time (or the frame allowance) is spent; false once an invariant broke.
    bool Run(double gameSeconds) {
        const auto frameAllowance = static_cast<long>(gameSeconds * kFramesPerGameSecondAtMost);
        while (broken_.empty() && figures_.gameSeconds < gameSeconds && figures_.frames < frameAllowance) {
            OneEvent();
            if (!broken_.empty()) {
                break;
            }
            if (engine_->GetSceneManager().QuitRequested()) {
                ++figures_.events["quit (game started again)"];
                Start();
            } else if (engine_->GetSceneManager().ActiveSceneName() != scene_) {
                ++figures_.events["left the scene (loaded again)"];
                Load();
            } else if (standstill_ > kLongestStandstill) {
                ++figures_.events["long standstill (loaded again)"];
                Load();
            }
        }
        return broken_.empty();
    }

    const Figures& Result() const { return figures_; }
    const std::string& Broken() const { return broken_; }

private:
    void Start() {
        driver_.reset();
        actions_.reset();
        engine_ = testsupport::MakeEngine(testsupport::ContentDir(), random_(), data_);
        enemyKind_ = engine_->Types().Find("Enemy")->kind;
        projectileKind_ = engine_->Types().Find("Projectile")->kind;
        musicKind_ = engine_->Types().Find("StartMusic")->kind;
        const auto runFrame = [this](float frameTime) { Frame(frameTime); };
        actions_ = std::make_unique<engine::UiActions>(*engine_, runFrame);
        driver_ = std::make_unique<app::Driver>(*engine_, nullptr, runFrame);
        Load();
    }

    void Load() {
        standstill_ = 0;
        if (!engine_->GetSceneManager().LoadNow(scene_)) {
            broken_ = "the scene does not load";
        }
    }

    void Frame(float frameTime) {
        if (!broken_.empty()) {
            return;
        }
        const double before = engine_->GetTime().GameTime();
        engine_->Frame(frameTime);
        ++figures_.frames;
        figures_.gameSeconds += engine_->GetTime().GameTime() - before;
        standstill_ = engine_->GetTime().TimeScale() == 0 ? standstill_ + 1 : 0;
        Check();
    }

    void Fail(const std::string& what) {
        std::ostringstream message;
        message << what << " (frame " << figures_.frames << " of "
                << engine_->GetSceneManager().ActiveSceneName() << ", after " << lastEvent_ << ")";
        broken_ = message.str();
    }

    void Check() {
        const float speed = engine_->GetTime().TimeScale();
        if (speed != 0 && speed != 1 && speed != 2) {
            Fail("the speed factor is " + std::to_string(speed));
            return;
        }
        engine::Scene& scene = engine_->GetScene();
        for (game::UIEnvironment* hud : scene.FindAll<game::UIEnvironment>()) {
            for (const auto* label : {hud->coinText.Get(), hud->healthText.Get()}) {
                if (label != nullptr && !IsWholeNumber(label->text)) {
                    Fail("the label " + label->Object().Path() + " shows \"" + label->text + "\"");
                    return;
                }
            }
        }
        int music = 0;
        for (engine::GameObject* object : scene.AllObjects()) {
            // An object the game has already destroyed goes at the end of the next frame: not counted.
            if (object->IsTemplate() || object->IsDestroying()) {
                continue;
            }
            for (const auto& component : object->Components()) {
                const engine::KindId kind = component->Kind();
                music += kind == musicKind_ ? 1 : 0;
                if ((kind == enemyKind_ || kind == projectileKind_) && !UnderAHolder(*object)) {
                    Fail(object->Path() + " is an enemy or a projectile outside the holders");
                    return;
                }
            }
        }
        if (music > 1) {
            Fail(std::to_string(music) + " music objects");
        }
    }

    engine::Vec2 AnyPoint() {
        // Now and then a little off the screen: fingers slip past the edges.
        std::uniform_real_distribution<float> x(-40, 1120);
        std::uniform_real_distribution<float> y(-40, 1960);
        return {x(random_), y(random_)};
    }

    int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

    json Press(const std::string& path) {
        return json::parse(driver_->Handle(json({{"cmd", "press"}, {"object", path}}).dump()));
    }

    bool Pressable(const std::string& path) const { return !actions_->ButtonsAt(path).empty(); }

    // A button of the scene, shown or not: a shown one is pressed, a hidden one must be refused.
    void PressAnyButton() {
        std::vector<std::string> paths;
        for (engine::GameObject* object : engine_->GetScene().AllObjects()) {
            if (object->GetComponent<engine::Button>() != nullptr) {
                paths.push_back(object->Path());
            }
        }
        if (paths.empty()) {
            Tap();
            return;
        }
        const std::string path =
            paths[static_cast<std::size_t>(Between(0, static_cast<int>(paths.size()) - 1))];
        PressPath(path, "button");
    }

    void PressPath(const std::string& path, const std::string& what) {
        lastEvent_ = "a press of " + path;
        const bool shown = Pressable(path);
        const bool unique = actions_->ButtonsAt(path).size() <= 1;
        const json answer = Press(path);
        if (!answer.is_object() || !answer.contains("ok")) {
            Fail("the driver answered " + answer.dump());
        } else if (!shown && answer["ok"] != false) {
            Fail("the driver pressed the hidden button " + path);
        } else if (shown && unique && answer["ok"] != true) {
            Fail("the driver refused the shown button " + path + ": " + answer.dump());
        } else {
            ++figures_.events[shown ? what + " presses" : "hidden " + what + "s refused"];
        }
    }

    void ChangeSpeed() {
        game::UIEnvironment* hud = engine_->GetScene().FindFirst<game::UIEnvironment>();
        if (hud == nullptr) {
            PressAnyButton();
            return;
        }
        const engine::GameObject* buttons[] = {hud->stopButton.Get(), hud->x1Button.Get(),
                                               hud->x2Button.Get()};
        const engine::GameObject* chosen = buttons[Between(0, 2)];
        if (chosen == nullptr) {
            PressAnyButton();
            return;
        }
        PressPath(chosen->Path(), "speed button");
    }

    void Tap() {
        const engine::Vec2 point = AnyPoint();
        lastEvent_ = "a tap";
        actions_->Tap(point);
        ++figures_.events["taps"];
    }

    void OneEvent() {
        const int choice = Between(0, 99);
        if (choice < 25) {
            Tap();
        } else if (choice < 37) {
            lastEvent_ = "a drag";
            actions_->Drag(AnyPoint(), AnyPoint(), Between(1, 40));
            ++figures_.events["drags"];
        } else if (choice < 45) {
            lastEvent_ = "a long press";
            const engine::Vec2 point = AnyPoint();
            engine::Input& input = engine_->GetInput();
            input.SetTouch(engine::TouchPhase::Began, point);
            Frame(kFrameTime);
            for (int i = Between(30, 150); i > 0 && broken_.empty(); --i) {
                input.SetTouch(engine::TouchPhase::Stationary, point);
                Frame(kFrameTime);
            }
            input.SetTouch(Between(0, 5) == 0 ? engine::TouchPhase::Canceled : engine::TouchPhase::Ended,
                           point);
            Frame(kFrameTime);
            ++figures_.events["long presses"];
        } else if (choice < 50) {
            // A phase out of order (a release with no touch, a move from nowhere) for one frame.
            lastEvent_ = "a stray touch";
            const engine::TouchPhase phases[] = {engine::TouchPhase::Began, engine::TouchPhase::Moved,
                                                 engine::TouchPhase::Stationary, engine::TouchPhase::Ended,
                                                 engine::TouchPhase::Canceled};
            engine_->GetInput().SetTouch(phases[Between(0, 4)], AnyPoint());
            Frame(kFrameTime);
            ++figures_.events["stray touches"];
        } else if (choice < 70) {
            PressAnyButton();
        } else if (choice < 80) {
            ChangeSpeed();
        } else {
            // The game plays on by itself, now and then in long real frames as after a stall.
            lastEvent_ = "frames without input";
            const float frameTime = Between(0, 9) == 0 ? 0.1F : kFrameTime;
            for (int i = Between(1, 240); i > 0 && broken_.empty(); --i) {
                Frame(frameTime);
            }
            ++figures_.events["idle spells"];
        }
    }

    std::string scene_;
    std::filesystem::path data_;
    std::mt19937 random_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<engine::UiActions> actions_;
    std::unique_ptr<app::Driver> driver_;
    engine::KindId enemyKind_ = engine::kNoKind;
    engine::KindId projectileKind_ = engine::kNoKind;
    engine::KindId musicKind_ = engine::kNoKind;
    Figures figures_;
    std::string broken_;
    std::string lastEvent_ = "the start";
    int standstill_ = 0;
};

class MonkeyE2E : public ::testing::TestWithParam<std::string> {};

TEST_P(MonkeyE2E, RandomInputKeepsEveryInvariantAfterEveryFrame) {
    const std::string& scene = GetParam();
    {
        auto probe = testsupport::MakeEngine(testsupport::ContentDir());
        if (!probe->Content().SceneExists(scene)) {
            std::cout << "[monkey] " << scene << ": skipped, the scene does not exist yet\n";
            GTEST_SKIP() << scene << " does not exist yet";
        }
    }
    const double seconds = MonkeySeconds();
    const unsigned seed = MonkeySeed() + static_cast<unsigned>(std::hash<std::string>{}(scene) % 1000U);
    Monkey monkey(scene, seed);
    const bool kept = monkey.Run(seconds);
    const Figures& figures = monkey.Result();
    long events = 0;
    std::ostringstream kinds;
    for (const auto& [kind, count] : figures.events) {
        events += count;
        kinds << (kinds.tellp() > 0 ? ", " : "") << count << " " << kind;
    }
    std::cout << "[monkey] " << scene << ": " << figures.frames << " frames, "
              << static_cast<long>(figures.gameSeconds) << " game seconds, " << events << " events ("
              << kinds.str() << "), seed " << seed << "\n";
    ASSERT_TRUE(kept) << monkey.Broken();
    EXPECT_GE(figures.gameSeconds, seconds * 0.5) << "the game stood still for most of the run";
}

INSTANTIATE_TEST_SUITE_P(EveryScene, MonkeyE2E, ::testing::ValuesIn(game::BuildList()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
