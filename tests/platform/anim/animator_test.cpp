// The animation controller: state choice by flags, state time, events on their times, poses from tracks,
// standing still at speed 0, and the problems of badly written states.
#include "platform/anim/Animator.h"

#include "support/TestSupport.h"

#include "platform/content/ContentLibrary.h"
#include "platform/content/TypeRegistry.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/state/StateHasher.h"
#include "platform/time/Time.h"
#include "platform/ui/Image.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

using nlohmann::json;
using testsupport::Find;
using testsupport::Step;

// Stands for a game component whose operations the animations call.
class Probe : public engine::Component {
public:
    // Makes the methods callable by name: an event that calls "Probe.Note" is resolved through
    // this registration together with the kind name given in Restart. A name that is not listed,
    // such as "Probe.Nope", is reported as a problem when the scene loads.
    static void Reflect(engine::TypeBuilder<Probe>& type) {
        type.Op("Ping", &Probe::Ping).Op("Note", &Probe::Note).Op("EndAttack", &Probe::EndAttack);
    }
    void Ping() { ++pings; }
    // Keeps the arguments in call order, so a test can check how often events fired and also in
    // which sequence.
    void Note(int value) { notes.push_back(value); }
    // Changes a flag from inside the animator's own event handling. It uses the Animator without a
    // null check, so this operation needs a Probe on the same object as the animator.
    void EndAttack() { Object().GetComponent<engine::Animator>()->SetBool("isAttack", false); }

    int pings = 0;
    std::vector<int> notes;
};

// Leaves the "arg" key out when no argument is given, so an operation without parameters gets an
// event without one. An argument of 0 is a JSON number and not null, so it is kept.
json Event(float time, const std::string& call, json arg = nullptr) {
    json event = {{"time", time}, {"call", call}};
    if (!arg.is_null()) {
        event["arg"] = arg;
    }
    return event;
}

// Gives each test a temporary content folder, an engine that knows Probe, and helpers that wrap an
// animator's JSON in a small scene. The usual course is Load, then flags, then Step, then checks,
// because states are chosen and tracks applied during an update and not when a flag is set.
// References returned by Load and GetProbe point into the current engine and become invalid at the
// next Restart.
class AnimatorTest : public testing::Test {
protected:
    void SetUp() override {
        content_ = testsupport::TempDir("anim-content");
        // An ofstream creates a file but not its folder, so the folder has to exist before the
        // pictures are written.
        std::filesystem::create_directories(content_ / "art");
        for (const char* picture : {"drone_a.png", "drone_b.png"}) {
            // The files hold plain text and no image data, since the tests compare sprites by
            // name. Each temporary stream closes at the end of its statement, so the files are
            // complete before the engine opens the folder.
            std::ofstream(content_ / "art" / picture) << "picture";
        }
        Restart();
    }

    // A fresh engine, for each case of a table.
    void Restart() {
        // The assignment destroys the previous engine together with its scene, which is how a
        // table case gets rid of the objects of the case before it. Probe has to be registered
        // again because the type registry belongs to the engine.
        engine_ = testsupport::MakeEngine(content_);
        engine_->Types().Register<Probe>("Probe");
    }

    // "Unit" carries a Probe and the animator; its child "Barrel" (a sprite) rests at (1, 2), scale 2,
    // turned 30 degrees. A child "Light" carries lightComponents.
    static json Scene(const json& animator, const json& lightComponents = json::array()) {
        // Works on a copy to add the component type, so the tests write just the animator's own
        // keys.
        json component = animator;
        component["type"] = "Animator";
        // The order of the components matters: Probe is at index 0 and the animator at index 1,
        // and the test of bad states builds its expected pointers on that index.
        return {{"objects",
                 {{{"name", "Unit"},
                   {"components", {{{"type", "Probe"}}, component}},
                   {"children",
                    {{{"name", "Barrel"},
                      {"position", {1, 2}},
                      {"rotation", 30},
                      {"scale", {2, 2}},
                      {"components", {{{"type", "SpriteRenderer"}}}}},
                     {{"name", "Light"}, {"components", lightComponents}}}}}}}};
    }

    engine::Animator& Load(const json& animator, const json& lightComponents = json::array()) {
        testsupport::LoadScene(*engine_, Scene(animator, lightComponents));
        return testsupport::Get<engine::Animator>(*engine_, "Unit");
    }

    // Loads a document that is expected to fail and returns what was reported. The check is an
    // EXPECT because GoogleTest's ASSERT macros cannot be used in a function that returns a value.
    std::vector<engine::ContentProblem> Problems(const json& animator) {
        std::vector<engine::ContentProblem> problems;
        EXPECT_FALSE(engine_->Content().LoadSceneDocument(Scene(animator), "test scene", engine_->GetScene(),
                                                          problems));
        return problems;
    }

    Probe& GetProbe() { return testsupport::Get<Probe>(*engine_, "Unit"); }

    std::filesystem::path content_;
    std::unique_ptr<engine::Engine> engine_;
};

// The order is part of the data. Idle has no "when", so it holds whatever the flags are and must
// come last, or the states after it could not be reached.
const json kChoiceStates = json::array({
    {{"name", "Attack"}, {"when", {{"isAttack", true}}}},
    {{"name", "Hurt"}, {"when", {{"isHurt", true}, {"isAttack", false}}}},
    {{"name", "Idle"}},
});

TEST_F(AnimatorTest, PlaysTheFirstStateWhoseFlagsAllHold) {
    struct Case {
        std::map<std::string, bool> flags;
        std::string state;
    };
    const std::vector<Case> cases = {
        {{}, "Idle"},
        {{{"isAttack", true}}, "Attack"},
        {{{"isHurt", true}}, "Hurt"},
        {{{"isAttack", true}, {"isHurt", true}}, "Attack"},  // earlier in the list wins
        {{{"isHurt", true}, {"isAttack", false}}, "Hurt"},
        {{{"isHurt", false}}, "Idle"},
    };
    engine::Animator& animator = Load({{"parameters", {{"isAttack", false}}}, {"states", kChoiceStates}});
    for (const Case& c : cases) {
        for (const char* flag : {"isAttack", "isHurt"}) {
            // One animator serves all rows, so both flags are written for each row and a flag the
            // row does not mention becomes false. Without this, a flag from the previous row would
            // leak into the next. The count comes first because at() throws for a missing key.
            animator.SetBool(flag, c.flags.count(flag) != 0 && c.flags.at(flag));
        }
        // Setting a flag does not change the state by itself; the choice is made in the update
        // that this step runs.
        Step(*engine_);
        EXPECT_EQ(animator.CurrentState(), c.state)
            << "isAttack " << animator.GetBool("isAttack") << ", isHurt " << animator.GetBool("isHurt");
        // Reads the same state through the reflected field, so the value seen by name must agree
        // with the getter.
        EXPECT_EQ(testsupport::Field(*engine_, animator, "currentState"), c.state);
    }
}

TEST_F(AnimatorTest, StartingFlagsChooseTheFirstStateAndUnknownFlagsAreFalse) {
    engine::Animator& animator = Load({{"parameters", {{"isAttack", true}}}, {"states", kChoiceStates}});
    EXPECT_TRUE(animator.GetBool("isAttack"));
    EXPECT_FALSE(animator.GetBool("neverSet"));
    Step(*engine_);
    EXPECT_EQ(animator.CurrentState(), "Attack");
}

TEST_F(AnimatorTest, NoStateHoldsWithoutADefault) {
    engine::Animator& animator = Load({{"states", {{{"name", "Attack"}, {"when", {{"isAttack", true}}}}}}});
    Step(*engine_, 3);
    // Without a state that holds, the current state's name stays empty even after several updates.
    EXPECT_EQ(animator.CurrentState(), "");
}

TEST_F(AnimatorTest, StateTimeRestartsOnChangeWrapsWhenLoopingAndStopsOtherwise) {
    engine::Animator& animator =
        Load({{"states",
               {{{"name", "Attack"}, {"when", {{"isAttack", true}}}, {"length", 0.3}, {"loop", false}},
                {{"name", "Idle"}, {"length", 0.5}, {"loop", true}}}}});
    // Steps of 0.125 s are exact in binary, so the sums carry no rounding: three frames give
    // 0.375, still inside Idle's length of 0.5.
    Step(*engine_, 3, 0.125F);
    EXPECT_EQ(animator.CurrentState(), "Idle");
    EXPECT_FLOAT_EQ(animator.StateTime(), 0.375F);
    Step(*engine_, 2, 0.125F);
    EXPECT_FLOAT_EQ(animator.StateTime(), 0.125F);  // 0.625 wrapped at 0.5

    animator.SetBool("isAttack", true);
    Step(*engine_, 1, 0.125F);
    EXPECT_EQ(animator.CurrentState(), "Attack");
    // The frame that switches the state also advances the new one, so its time is already 0.125
    // and not 0.
    EXPECT_FLOAT_EQ(animator.StateTime(), 0.125F);
    Step(*engine_, 4, 0.125F);
    // Four more frames would bring the time to 0.625, but Attack does not loop and stops at its
    // length of 0.3.
    EXPECT_FLOAT_EQ(animator.StateTime(), 0.3F);

    animator.SetBool("isAttack", false);
    Step(*engine_, 1, 0.125F);
    EXPECT_EQ(animator.CurrentState(), "Idle");
    // Idle starts from the beginning when it is entered again; it does not resume at the 0.125
    // where it was left.
    EXPECT_FLOAT_EQ(animator.StateTime(), 0.125F);
}

TEST_F(AnimatorTest, LoopingEventsFireAtTheirTimeOncePerLoop) {
    Load({{"states",
           {{{"name", "Idle"},
             {"length", 1},
             {"events", {Event(0, "Probe.Note", 0), Event(0.5F, "Probe.Note", 5)}}}}}});
    // Frames of 0.25 s: the state passes 0 at its first update and again at each wrap, 0.5 at every half.
    const std::vector<std::vector<int>> afterFrame = {{0},       {0, 5},    {0, 5},
                                                      {0, 5, 0}, {0, 5, 0}, {0, 5, 0, 5}};
    // An event fires in the frame that reaches its time, and the next frame does not repeat it.
    // Frame 2 ends exactly at 0.5 and notes 5, frame 3 goes on from 0.5 and notes nothing, and
    // frame 4 reaches 1.0, wraps and notes 0.
    for (std::size_t frame = 0; frame < afterFrame.size(); ++frame) {
        Step(*engine_, 1, 0.25F);
        EXPECT_EQ(GetProbe().notes, afterFrame[frame]) << "after frame " << frame + 1;
    }
    // One long frame from 0.5 to 2.5 passes two loops: each event twice, in time order.
    Step(*engine_, 1, 2.0F);
    // The long frame passes 1.0, 1.5, 2.0 and 2.5, which appends 0, 5, 0, 5 to the four notes
    // already there.
    EXPECT_EQ(GetProbe().notes, (std::vector<int>{0, 5, 0, 5, 0, 5, 0, 5}));
}

TEST_F(AnimatorTest, NonLoopingEventsFireOnceAndAgainWhenTheStateIsEnteredAgain) {
    engine::Animator& animator = Load({{"states",
                                        {{{"name", "Shot"},
                                          {"when", {{"isAttack", true}}},
                                          {"length", 1},
                                          {"loop", false},
                                          {"events", {Event(0, "Probe.Note", 0), Event(1, "Probe.Note", 1)}}},
                                         {{"name", "Idle"}}}}});
    animator.SetBool("isAttack", true);
    // Ten frames make 2.5 s, well beyond the length of 1. The event placed exactly at the end
    // still fires, and neither event fires again while the state stands at its end.
    Step(*engine_, 10, 0.25F);
    EXPECT_EQ(GetProbe().notes, (std::vector<int>{0, 1}));

    animator.SetBool("isAttack", false);
    // The frame in between is needed: the animator has to see the flag false once and move to
    // Idle. If the flag went false and true between two updates, Attack would not be left and its
    // event at 0 would not fire again.
    Step(*engine_, 1, 0.25F);
    animator.SetBool("isAttack", true);
    Step(*engine_, 1, 0.25F);
    EXPECT_EQ(GetProbe().notes, (std::vector<int>{0, 1, 0}));
}

TEST_F(AnimatorTest, EventsCallOperationsWithoutArgumentsToo) {
    Load({{"states", {{{"name", "Idle"}, {"length", 0.5}, {"events", {Event(0.25F, "Probe.Ping")}}}}}});
    Step(*engine_, 8, 0.125F);  // one second: two loops
    // The event at 0.25 in a loop of 0.5 s is passed at 0.25 and at 0.75 s.
    EXPECT_EQ(GetProbe().pings, 2);
}

TEST_F(AnimatorTest, FlagsChangedByAnEventCountFromTheNextUpdate) {
    engine::Animator& animator = Load({{"states",
                                        {{{"name", "Attack"},
                                          {"when", {{"isAttack", true}}},
                                          {"length", 1},
                                          {"events", {Event(0.25F, "Probe.EndAttack")}}},
                                         {{"name", "Idle"}}}}});
    animator.SetBool("isAttack", true);
    // The state is chosen first and the events run afterwards. Attack is entered, its time reaches
    // 0.25 and EndAttack clears the flag, but the choice for this frame has already been made, so
    // Attack remains the current state.
    Step(*engine_, 1, 0.25F);
    EXPECT_FALSE(animator.GetBool("isAttack"));
    EXPECT_EQ(animator.CurrentState(), "Attack");
    Step(*engine_, 1, 0.25F);
    EXPECT_EQ(animator.CurrentState(), "Idle");
}

TEST_F(AnimatorTest, StandsStillAtGameSpeedZero) {
    engine::Animator& animator =
        Load({{"states",
               {{{"name", "Attack"}, {"when", {{"isAttack", true}}}},
                {{"name", "Idle"},
                 {"length", 1},
                 {"tracks",
                  {{{"target", "Barrel"},
                    {"property", "position"},
                    {"keys", {{{"time", 0}, {"value", {0, 0}}}, {{"time", 1}, {"value", {4, 0}}}}}}}},
                 {"events", {Event(0.5F, "Probe.Ping")}}}}}});
    Step(*engine_, 1, 0.25F);
    // A copy of the position, so later movement cannot change the value it is compared with. At
    // 0.25 s the track gives (1, 0), which added to the rest position (1, 2) makes (2, 2).
    const engine::Vec3 pose = Find(*engine_, "Unit/Barrel").LocalPosition();

    engine_->GetTime().SetTimeScale(0);
    // The flag is set while time stands still to show that the choice of state is frozen too, not
    // just the state's time. The flag is kept and takes effect in the first update after the speed
    // returns to 1.
    animator.SetBool("isAttack", true);
    Step(*engine_, 10, 0.25F);
    EXPECT_EQ(animator.CurrentState(), "Idle");
    EXPECT_FLOAT_EQ(animator.StateTime(), 0.25F);
    EXPECT_EQ(Find(*engine_, "Unit/Barrel").LocalPosition(), pose);
    // The event lies at 0.5 s and the state stays at 0.25 s, so it must not have been called.
    EXPECT_EQ(GetProbe().pings, 0);

    engine_->GetTime().SetTimeScale(1);
    Step(*engine_, 1, 0.25F);
    EXPECT_EQ(animator.CurrentState(), "Attack");
}

TEST_F(AnimatorTest, TracksInterpolateFromTheRestPoseAndHoldOutsideTheirKeys) {
    Load({{"states",
           {{{"name", "Idle"},
             {"length", 2},
             {"loop", false},
             {"tracks",
              {{{"target", "Barrel"},
                {"property", "position"},
                {"keys", {{{"time", 0}, {"value", {0, 0}}}, {{"time", 1}, {"value", {2, -4}}}}}},
               {{"target", "Barrel"},
                {"property", "scale"},
                {"keys", {{{"time", 0}, {"value", {1, 1}}}, {{"time", 1}, {"value", {2, 3}}}}}},
               {{"target", "Barrel"},
                {"property", "rotation"},
                {"keys", {{{"time", 0.5}, {"value", {10}}}, {{"time", 1}, {"value", {30}}}}}},
               {{"target", "Barrel"},
                {"property", "colour"},
                {"keys",
                 {{{"time", 0}, {"value", {255, 0, 0, 255}}},
                  {{"time", 1}, {"value", {0, 0, 255, 55}}}}}}}}}}}});
    // A row's time is used for the failure message; the frames do the stepping. They add up to 1,
    // 3, 6 and 10 frames, and the last row would be at 2.5 s but stops at the length of 2.
    struct Case {
        int frames;  // of 0.25 s since the previous case
        float time;
        engine::Vec2 position;
        engine::Vec2 scale;
        float rotation;
        engine::Color colour;
    };
    // Position and rotation are added to the rest pose, scale multiplies it and colour replaces
    // it. At 0.25 s position gives (0.5, -1) on top of (1, 2), so (1.5, 1), and scale gives (1.25,
    // 1.5) times 2, so (2.5, 3). Rotation has its first key at 0.5, so it holds 10 on top of 30.
    // Red is 255 * 0.75 = 191.25, divided by 255 for the channel range of 0 to 1.
    const std::vector<Case> cases = {
        {1, 0.25F, {1.5F, 1}, {2.5F, 3}, 40, {191.25F / 255, 0, 63.75F / 255, 205.0F / 255}},
        {2, 0.75F, {2.5F, -1}, {3.5F, 5}, 50, {63.75F / 255, 0, 191.25F / 255, 105.0F / 255}},
        {3, 1.5F, {3, -2}, {4, 6}, 60, {0, 0, 1, 55.0F / 255}},
        {4, 2.0F, {3, -2}, {4, 6}, 60, {0, 0, 1, 55.0F / 255}},
    };
    const engine::GameObject& barrel = Find(*engine_, "Unit/Barrel");
    for (const Case& c : cases) {
        Step(*engine_, c.frames, 0.25F);
        SCOPED_TRACE("at " + std::to_string(c.time) + " s");
        EXPECT_FLOAT_EQ(barrel.LocalPosition().x, c.position.x);
        EXPECT_FLOAT_EQ(barrel.LocalPosition().y, c.position.y);
        EXPECT_FLOAT_EQ(barrel.LocalScale().x, c.scale.x);
        EXPECT_FLOAT_EQ(barrel.LocalScale().y, c.scale.y);
        EXPECT_FLOAT_EQ(barrel.LocalRotation(), c.rotation);
        const engine::Color colour = barrel.GetComponent<engine::SpriteRenderer>()->colour;
        // Colours pass through interpolation and a division by 255, so they are compared with a
        // small tolerance.
        EXPECT_NEAR(colour.r, c.colour.r, 1e-5);
        EXPECT_NEAR(colour.g, c.colour.g, 1e-5);
        EXPECT_NEAR(colour.b, c.colour.b, 1e-5);
        EXPECT_NEAR(colour.a, c.colour.a, 1e-5);
    }
}

TEST_F(AnimatorTest, SpriteTrackShowsTheFrameOfTheLastKeyReached) {
    Load({{"states",
           {{{"name", "Fly"},
             {"length", 0.5},
             {"tracks",
              {{{"target", "Barrel"},
                {"property", "sprite"},
                {"keys", {{{"time", 0}}, {{"time", 0.25}}}},
                {"frames", {"drone_a.png", "drone_b.png"}}}}}}}}});
    const auto& sprite = testsupport::Get<engine::SpriteRenderer>(*engine_, "Unit/Barrel");
    // The key at 0.25 takes effect in the frame that reaches it, which is the second. The fourth
    // frame reaches 0.5, wraps to 0 and shows the first picture again.
    const std::vector<std::string> afterFrame = {"drone_a.png", "drone_b.png", "drone_b.png", "drone_a.png"};
    for (std::size_t frame = 0; frame < afterFrame.size(); ++frame) {
        Step(*engine_, 1, 0.125F);
        EXPECT_EQ(sprite.sprite.Name(), afterFrame[frame]) << "after frame " << frame + 1;
    }
}

TEST_F(AnimatorTest, TheDocumentedStateShapeLoads) {
    engine::Animator& animator = Load(json::parse(R"({
        "parameters": {"isAttack": false},
        "states": [
            {"name": "Attack", "when": {"isAttack": true}, "length": 0.8, "loop": true,
             "tracks": [
                 {"target": "Barrel", "property": "rotation",
                  "keys": [{"time": 0, "value": [0]}, {"time": 0.4, "value": [10]}]},
                 {"property": "sprite", "keys": [{"time": 0}, {"time": 0.1}],
                  "frames": ["drone_a.png", "drone_b.png"]}],
             "events": [{"time": 0.5, "call": "Probe.Note", "arg": 7}]},
            {"name": "Idle"}]
    })"));
    // The second track names no target and still loads. The checks below read one item from each
    // nested list, to show that frames and event arguments arrive in the loaded states.
    ASSERT_EQ(animator.states.size(), 2U);
    EXPECT_EQ(animator.states[0].tracks[1].frames[1].Name(), "drone_b.png");
    EXPECT_EQ(animator.states[0].events[0].call.argument, 7);
}

TEST_F(AnimatorTest, BadStatesAreReportedAtTheirPointer) {
    struct Case {
        const char* what;
        json animator;
        std::string pointer;  // below the animator component
    };
    // The second key has one number where a position needs two, so the problem is expected at
    // keys/1/value while keys/0 is in order.
    const json positionKeys = {{{"time", 0}, {"value", {0, 0}}}, {{"time", 1}, {"value", {1}}}};
    // The pointer names the smallest part that is wrong, not the whole state, and list positions
    // count from 0. For the keys at 0.5 and then 0.2, for example, it leads to the time of the
    // second key, the one that breaks the order.
    const std::vector<Case> cases = {
        {"length of the wrong type", {{"states", {{{"name", "A"}, {"length", "long"}}}}}, "/states/0/length"},
        {"unknown key", {{"states", {{{"name", "A"}, {"lenght", 1}}}}}, "/states/0/lenght"},
        {"zero length", {{"states", {{{"name", "A"}, {"length", 0}}}}}, "/states/0/length"},
        {"flag that is not a boolean",
         {{"states", {{{"name", "A"}, {"when", {{"isAttack", "yes"}}}}}}},
         "/states/0/when/isAttack"},
        {"starting flag that is not a boolean",
         {{"parameters", {{"isAttack", 1}}}, {"states", json::array()}},
         "/parameters/isAttack"},
        {"states that are not a list", {{"states", {{"name", "A"}}}}, "/states"},
        {"position key with one number",
         {{"states",
           {{{"name", "A"},
             {"tracks", {{{"target", "Barrel"}, {"property", "position"}, {"keys", positionKeys}}}}}}}},
         "/states/0/tracks/0/keys/1/value"},
        {"unknown property",
         {{"states", {{{"name", "A"}, {"tracks", {{{"property", "wobble"}, {"keys", {{{"time", 0}}}}}}}}}}},
         "/states/0/tracks/0/property"},
        {"keys out of order",
         {{"states",
           {{{"name", "A"},
             {"tracks",
              {{{"property", "rotation"},
                {"keys", {{{"time", 0.5}, {"value", {0}}}, {{"time", 0.2}, {"value", {1}}}}}}}}}}}},
         "/states/0/tracks/0/keys/1/time"},
        {"colour channel above 255",
         {{"states",
           {{{"name", "A"},
             {"tracks",
              {{{"property", "colour"}, {"keys", {{{"time", 0}, {"value", {0, 0, 300, 255}}}}}}}}}}}},
         "/states/0/tracks/0/keys/0/value"},
        {"sprite frames that do not match the keys",
         {{"states",
           {{{"name", "A"},
             {"tracks",
              {{{"property", "sprite"},
                {"keys", {{{"time", 0}}, {{"time", 1}}}},
                {"frames", {"drone_a.png"}}}}}}}}},
         "/states/0/tracks/0/frames"},
        {"missing track target",
         {{"states",
           {{{"name", "A"},
             {"tracks",
              {{{"target", "Nowhere"},
                {"property", "rotation"},
                {"keys", {{{"time", 0}, {"value", {0}}}}}}}}}}}},
         "/states/0/tracks/0/target"},
        {"unknown operation",
         {{"states", {{{"name", "A"}, {"events", {Event(0, "Probe.Nope")}}}}}},
         "/states/0/events/0/call"},
        {"operation of a kind the object lacks",
         {{"states", {{{"name", "A"}, {"events", {Event(0, "ParticleSystem.Play")}}}}}},
         "/states/0/events/0/call"},
        {"event after the end",
         {{"states", {{{"name", "A"}, {"length", 1}, {"events", {Event(2, "Probe.Ping")}}}}}},
         "/states/0/events/0/time"},
        {"event with a target",
         {{"states",
           {{{"name", "A"}, {"events", {{{"time", 0}, {"call", "Probe.Ping"}, {"target", "Barrel"}}}}}}}},
         "/states/0/events/0/target"},
    };
    const std::string component = "/objects/0/components/1";
    for (const Case& c : cases) {
        // The same engine serves all the cases without a Restart. That works because a rejected
        // document leaves the scene empty, which the last check of the loop confirms each time.
        const auto problems = Problems(c.animator);
        std::string all;
        bool found = false;
        for (const auto& problem : problems) {
            all += problem.ToString() + "\n";
            // One problem at the expected place is enough; a bad document may report others as
            // well. The full list is collected for the failure message.
            found = found || problem.pointer == component + c.pointer;
        }
        EXPECT_TRUE(found) << c.what << ": expected a problem at " << component + c.pointer << ", got\n"
                           << all;
        EXPECT_TRUE(engine_->GetScene().Roots().empty()) << c.what << ": a broken file adds nothing";
    }
}

// Copies of an object share its states; each keeps its own flags, state and time, and a copy that changes
// its states gets its own table.
TEST_F(AnimatorTest, CopiesShareTheirStatesButPlayOnTheirOwn) {
    // Builds a rotation track for the barrel that runs from 0 to the given degrees in one second,
    // so half a second gives half the angle.
    const auto turn = [](float degrees) {
        json keys = json::array();
        keys.push_back({{"time", 0}, {"value", {0}}});
        keys.push_back({{"time", 1}, {"value", {degrees}}});
        return json{{"target", "Barrel"}, {"property", "rotation"}, {"keys", keys}};
    };
    json attack = {{"name", "Attack"}, {"when", {{"isAttack", true}}}, {"length", 2}};
    attack["tracks"] = json::array({turn(40)});
    json idle = {{"name", "Idle"}, {"length", 2}};
    idle["tracks"] = json::array({turn(20)});
    engine::Animator& source = Load({{"states", json::array({attack, idle})}});
    engine::Scene& scene = engine_->GetScene();
    // The copies are made before the first step, so the source and both copies play for the same
    // 0.5 s afterwards.
    engine::GameObject& first = scene.Instantiate(source.Object(), {5, 0, 0}, 0);
    engine::GameObject& second = scene.Instantiate(source.Object(), {-5, 0, 0}, 0);
    auto& firstAnimator = *first.GetComponent<engine::Animator>();
    auto& secondAnimator = *second.GetComponent<engine::Animator>();
    EXPECT_TRUE(firstAnimator.states.SharesWith(source.states));
    EXPECT_TRUE(secondAnimator.states.SharesWith(source.states));

    firstAnimator.SetBool("isAttack", true);
    Step(*engine_, 2, 0.25F);
    struct Played {
        const char* what;
        engine::GameObject* object;
        std::string state;
        bool attacking;
        float rotation;  // the barrel rests at 30 degrees
    };
    // After 0.5 s the Attack track has turned half of 40 and the Idle track half of 20. On top of
    // the rest angle that gives 30 + 20 = 50 for the attacking copy and 30 + 10 = 40 for the other
    // two.
    const std::vector<Played> played = {
        {"the source", &source.Object(), "Idle", false, 40},
        {"the attacking copy", &first, "Attack", true, 50},
        {"the idle copy", &second, "Idle", false, 40},
    };
    for (const Played& p : played) {
        const auto& animator = *p.object->GetComponent<engine::Animator>();
        EXPECT_EQ(animator.CurrentState(), p.state) << p.what;
        EXPECT_EQ(animator.GetBool("isAttack"), p.attacking) << p.what;
        EXPECT_FLOAT_EQ(animator.StateTime(), 0.5F) << p.what;
        EXPECT_NEAR(p.object->FindChild("Barrel")->LocalRotation(), p.rotation, 1e-4) << p.what;
    }

    // Edit gives write access and first separates this animator from the shared table. Writing
    // into the shared table itself would rename the state for the source and the first copy too,
    // which the checks below rule out.
    secondAnimator.states.Edit()[1].name = "Rest";
    EXPECT_FALSE(secondAnimator.states.SharesWith(source.states));
    EXPECT_TRUE(firstAnimator.states.SharesWith(source.states));
    EXPECT_EQ(source.states[1].name, "Idle");
    EXPECT_EQ(firstAnimator.states[1].name, "Idle");
    EXPECT_EQ(secondAnimator.states[1].name, "Rest");
}

// The flags as the inspector, the driver and the state digest see them: by name, whatever order they were
// set in, including flags no state reads; reading them anew drops the old ones at once.
TEST_F(AnimatorTest, FlagsReadAndWriteAsATableByName) {
    engine::Animator& animator = Load({{"parameters", {{"isAttack", false}}}, {"states", kChoiceStates}});
    // The flags are set out of alphabetical order on purpose, so the comparison below shows that
    // the order of setting leaves no trace.
    animator.SetBool("zeta", true);  // none of these is read by a state
    animator.SetBool("alpha", false);
    animator.SetBool("isAttack", true);
    const json expected = {{"alpha", false}, {"isAttack", true}, {"zeta", true}};
    EXPECT_EQ(testsupport::Field(*engine_, animator, "parameters"), expected);

    const engine::FieldInfo* field = engine_->Types().Find<engine::Animator>()->FindField("parameters");
    ASSERT_NE(field, nullptr);
    // The hasher is given a string to write its input to, so the test can compare readable text
    // and not just a hash value.
    engine::StateHasher hasher;
    std::string digestText;
    hasher.Start(engine::StateHasher::kFnvOffset, &digestText);
    field->hash(animator, hasher);
    // The JSON library keeps object keys sorted, so dump() lists alpha, isAttack and zeta in that
    // order. The digest has to take the flags in the same order, or equal flags could produce
    // different digests.
    EXPECT_EQ(digestText, expected.dump());

    Step(*engine_);
    EXPECT_EQ(animator.CurrentState(), "Attack");
    // Writing the field replaces the whole table: isAttack is not in the new one, so it reads
    // false at once, before an update has run.
    testsupport::SetField(*engine_, animator, "parameters", {{"isHurt", true}});
    EXPECT_FALSE(animator.GetBool("isAttack"));
    EXPECT_FALSE(animator.GetBool("zeta"));
    Step(*engine_);
    EXPECT_EQ(animator.CurrentState(), "Hurt");
    EXPECT_EQ(testsupport::Field(*engine_, animator, "parameters"), json({{"isHurt", true}}));
}

// A copy starts with the flags its source had when it was copied, set before it woke, and from then on
// each sets its own, in whatever order.
TEST_F(AnimatorTest, ACopyStartsWithItsSourcesFlagsAndThenKeepsItsOwn) {
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, bool>> sourceBefore;  // set on the source before the copy
        std::vector<std::pair<const char*, bool>> sourceAfter;
        std::vector<std::pair<const char*, bool>> copyAfter;
        std::string sourceState;
        std::string copyState;
    };
    // The row with "spare" gives both animators the same flags, but adds the new ones in opposite
    // order after the copy. Both must still end in Hurt, so a flag has to be found by its name and
    // not by the position at which it was added.
    const std::vector<Case> cases = {
        {"no flags", {}, {}, {}, "Idle", "Idle"},
        {"the source's flag", {{"isAttack", true}}, {}, {}, "Attack", "Attack"},
        {"the source's flag, undone on the copy",
         {{"isAttack", true}},
         {},
         {{"isAttack", false}},
         "Attack",
         "Idle"},
        {"new flags on each", {}, {{"isHurt", true}}, {{"isAttack", true}}, "Hurt", "Attack"},
        {"the same new flags in another order",
         {{"spare", true}},
         {{"isHurt", true}, {"isAttack", false}},
         {{"isAttack", false}, {"isHurt", true}},
         "Hurt",
         "Hurt"},
        {"a new flag on the source only", {}, {{"isAttack", true}}, {}, "Attack", "Idle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        engine::Animator& source = Load({{"states", kChoiceStates}});
        for (const auto& [name, value] : c.sourceBefore) {
            source.SetBool(name, value);
        }
        // The moment of copying divides the table's columns: flags set on the source before this
        // line are inherited, and those set after it stay with the animator they were set on.
        engine::GameObject& copy = engine_->GetScene().Instantiate(source.Object(), {5, 0, 0}, 0);
        auto& copyAnimator = *copy.GetComponent<engine::Animator>();
        for (const auto& [name, value] : c.sourceAfter) {
            source.SetBool(name, value);
        }
        for (const auto& [name, value] : c.copyAfter) {
            copyAnimator.SetBool(name, value);
        }
        Step(*engine_);
        EXPECT_EQ(source.CurrentState(), c.sourceState);
        EXPECT_EQ(copyAnimator.CurrentState(), c.copyState);
    }
}

// States changed at run time play from the next update as if the animator had woken with them; objects
// it had already posed keep the poses they rested in.
TEST_F(AnimatorTest, StatesEditedAtRunTimePlayFromTheNextUpdate) {
    // Makes a track with keys at 0 and 1 s. A rotation key holds one number; for the other
    // property used here, scale, the same number is written for both axes.
    const auto track = [](const char* target, const char* property, float from, float to) {
        engine::AnimationTrack made;
        made.target = target;
        made.property = property;
        const bool one = made.property == "rotation";
        made.keys = {{0, one ? std::vector<float>{from} : std::vector<float>{from, from}},
                     {1, one ? std::vector<float>{to} : std::vector<float>{to, to}}};
        return made;
    };
    struct Case {
        const char* what;
        std::function<void(std::vector<engine::AnimationState>&)> edit;
        std::string state;
        float barrelRotation;  // rests at 30
        float barrelScale;     // rests at 2
        float unitRotation;    // rests at 0
    };
    // The edit happens at 0.5 s, when the barrel stands at 30 + 20 = 50, and the check follows at
    // 0.75 s. Unchanged, the track gives 30 + 30 = 60. Moved to the object itself, it turns the
    // unit by 30 and leaves the barrel at 50. As a scale track it gives 2.5 times the rest scale
    // of 2, so 5. The state's time runs on through these edits and does not restart.
    const std::vector<Case> cases = {
        {"nothing changed", [](auto&) {}, "Idle", 60, 2, 0},
        {"a track moved to the object itself",
         [&](auto& states) { states[0].tracks[0] = track("", "rotation", 0, 40); }, "Idle", 50, 2, 30},
        {"a track given another property",
         [&](auto& states) { states[0].tracks[0] = track("Barrel", "scale", 1, 3); }, "Idle", 50, 5, 0},
        {"new conditions on flags never set",
         [](auto& states) {
             // Idle now needs a flag that was not set, so it no longer holds. Rest asks for
             // isResting to be false, and an unset flag counts as false, so Rest is chosen. It has
             // no tracks, and the barrel stays at 50.
             states[0].when = {{"isAttack", true}};
             engine::AnimationState rest;
             rest.name = "Rest";
             rest.when = {{"isResting", false}};
             states.push_back(rest);
         },
         "Rest", 50, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        json idle = {{"name", "Idle"}, {"length", 2}};
        idle["tracks"] =
            json::array({{{"target", "Barrel"},
                          {"property", "rotation"},
                          {"keys", {{{"time", 0}, {"value", {0}}}, {{"time", 1}, {"value", {40}}}}}}});
        Restart();
        engine::Animator& animator = Load({{"states", json::array({idle})}});
        Step(*engine_, 2, 0.25F);
        // Edit is called between two updates, and no other call tells the animator about the
        // change; the next update has to notice it.
        c.edit(animator.states.Edit());
        Step(*engine_, 1, 0.25F);
        EXPECT_EQ(animator.CurrentState(), c.state);
        const engine::GameObject& barrel = Find(*engine_, "Unit/Barrel");
        EXPECT_NEAR(barrel.LocalRotation(), c.barrelRotation, 1e-4);
        EXPECT_NEAR(barrel.LocalScale().x, c.barrelScale, 1e-4);
        EXPECT_NEAR(Find(*engine_, "Unit").LocalRotation(), c.unitRotation, 1e-4);
    }
}

// A colour track paints the object's sprite renderer, else its image, and follows the object as it gains
// components.
TEST_F(AnimatorTest, ColourGoesToTheSpriteRendererElseTheImage) {
    const engine::Color red{1, 0, 0, 1};
    struct Case {
        const char* what;
        json atWake;
        std::function<void(engine::GameObject&)> later;
        bool spriteRed;
        bool imageRed;
    };
    // A row without a later change passes nullptr, which makes an empty std::function that the
    // loop tests before calling.
    const std::vector<Case> cases = {
        {"a sprite renderer", {{{"type", "SpriteRenderer"}}}, nullptr, true, false},
        {"an image", {{{"type", "Image"}}}, nullptr, false, true},
        {"a sprite renderer and an image",
         {{{"type", "Image"}}, {{"type", "SpriteRenderer"}}},
         nullptr,
         true,
         false},
        {"nothing, then a sprite renderer", json::array(),
         [](engine::GameObject& light) { light.AddComponent<engine::SpriteRenderer>(); }, true, false},
        {"an image, then a sprite renderer",
         {{{"type", "Image"}}},
         [](engine::GameObject& light) {
             // The first step has already painted the image red, so it is set to blue before the
             // renderer is added. If the image is still not red after the next step, the colour
             // went to the new renderer alone.
             light.GetComponent<engine::Image>()->SetColour({0, 0, 1, 1});
             light.AddComponent<engine::SpriteRenderer>();
         },
         true,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        json paint = {{"name", "Glow"}, {"length", 1}};
        // A single key holds its value for the whole state, so the result does not depend on the
        // length of the step. The channels 255 and 0 become exactly 1 and 0, which allows
        // comparing with == below.
        paint["tracks"] = json::array({{{"target", "Light"},
                                        {"property", "colour"},
                                        {"keys", {{{"time", 0}, {"value", {255, 0, 0, 255}}}}}}});
        Restart();
        Load({{"states", json::array({paint})}}, c.atWake);
        engine::GameObject& light = Find(*engine_, "Unit/Light");
        Step(*engine_);
        if (c.later) {
            c.later(light);
            // A second step is needed because the track is applied during an update, and the new
            // component has not been painted yet.
            Step(*engine_);
        }
        const auto* sprite = light.GetComponent<engine::SpriteRenderer>();
        const auto* image = light.GetComponent<engine::Image>();
        // A missing component counts as not red, so a row can expect false whether the component
        // is absent or has another colour.
        EXPECT_EQ(sprite != nullptr && sprite->colour == red, c.spriteRed);
        EXPECT_EQ(image != nullptr && image->GetColour() == red, c.imageRed);
    }
}

// An animated object that is destroyed drops out of the animation; the animator's other tracks play on.
TEST_F(AnimatorTest, ADestroyedTargetDropsOutAndTheOtherTracksPlayOn) {
    engine::Animator& animator =
        Load({{"states",
               {{{"name", "Fly"},
                 {"length", 1},
                 {"loop", false},
                 {"tracks",
                  {{{"target", "Barrel"},
                    {"property", "sprite"},
                    {"keys", {{{"time", 0}}, {{"time", 0.5}}}},
                    {"frames", {"drone_a.png", "drone_b.png"}}},
                   {{"target", "Barrel"},
                    {"property", "colour"},
                    {"keys", {{{"time", 0}, {"value", {0, 0, 0, 255}}}}}},
                   {{"property", "rotation"},
                    {"keys", {{{"time", 0}, {"value", {0}}}, {{"time", 1}, {"value", {8}}}}}}}}}}}});
    Step(*engine_, 1, 0.25F);
    engine_->GetScene().Destroy(&Find(*engine_, "Unit/Barrel"));
    // The time goes from 0.25 to 0.75 and so passes the sprite key at 0.5 after the barrel is
    // gone. The animator has to get through that key and the colour track without their target.
    Step(*engine_, 2, 0.25F);
    EXPECT_EQ(Find(*engine_, "Unit").FindChild("Barrel"), nullptr);
    EXPECT_EQ(animator.CurrentState(), "Fly");
    // The unit's own track has no target name and turns it by 8 degrees in one second, so 0.75 s
    // gives 6. This shows that the remaining track kept its timing.
    EXPECT_NEAR(Find(*engine_, "Unit").LocalRotation(), 6, 1e-4);
}

}  // namespace
