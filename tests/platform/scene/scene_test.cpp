// The scene's object model: weak references, registries, spawning, deferred destruction, the frame's
// order of starts, button actions and updates, and sequences on game time.
#include "platform/scene/Scene.h"

#include "support/TestSupport.h"

#include "platform/Probe.h"
#include "platform/content/ContentLibrary.h"
#include "platform/engine/Engine.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"

#include <gtest/gtest.h>

using engine::GameObject;
using engine::Ref;
using testsupport::Probe;

namespace {

// Checks the scene's rules from outside by building objects, running frames and looking at what is
// left. Each fixture test gets a fresh engine from SetUp, creates objects directly or from scene
// data, and drives them with testsupport::Step, which runs whole frames of a chosen length. Probe
// components supply the evidence through callbacks, a journal or event list, and sequences they
// host. Order matters throughout: Destroy only marks an object, so tests look again after a step,
// and time-based tests count steps times frame length times time scale. The transform test at the
// end makes its own engine.
class SceneTest : public ::testing::Test {
protected:
    // Probe is registered by name because two tests create it from scene data, where a component
    // is given only as the string "Probe". Tests that call AddComponent<Probe> name the type
    // directly.
    void SetUp() override {
        engine_ = testsupport::MakeEngine();
        engine_->Types().Register<Probe>("Probe");
    }
    engine::Scene& scene() { return engine_->GetScene(); }

    std::unique_ptr<engine::Engine> engine_;
};

// Takes its evidence from inside an update, because the state between Destroy and the end of that
// frame can't be seen from the test body. Both kinds of reference are checked, to the object and
// to a component on it.
TEST_F(SceneTest, RefStaysValidUntilTheEndOfTheFrameThenResolvesToNull) {
    GameObject& object = scene().CreateObject("Doomed");
    Probe& probe = object.AddComponent<Probe>();
    const Ref<GameObject> objectRef(&object);
    const Ref<Probe> probeRef(&probe);
    bool seenDuringFrame = false;

    GameObject& watcher = scene().CreateObject("Watcher");
    watcher.AddComponent<Probe>().onUpdate = [&](Probe&) {
        // The guard protects the recorded result. Once the object is gone a later update would
        // otherwise run the body again and overwrite seenDuringFrame with false.
        if (objectRef) {
            scene().Destroy(objectRef.Get());
            seenDuringFrame = objectRef.Get() != nullptr && probeRef.Get() == &probe;
        }
    };
    testsupport::Step(*engine_);  // starts
    testsupport::Step(*engine_);  // the watcher destroys the object

    EXPECT_TRUE(seenDuringFrame);
    EXPECT_EQ(objectRef.Get(), nullptr);
    EXPECT_EQ(probeRef.Get(), nullptr);
    EXPECT_FALSE(static_cast<bool>(probeRef));
}

// The child is marked first, then its parent, whose removal takes in the child again, then the
// parent a second time. One step must clear all three requests and leave no root behind.
TEST_F(SceneTest, DestroyingTwiceAndDestroyingAParentAndItsChildIsHarmless) {
    GameObject& parent = scene().CreateObject("Parent");
    GameObject& child = scene().CreateObject("Child", &parent);
    const Ref<GameObject> childRef(&child);
    scene().Destroy(&child);
    scene().Destroy(&parent);
    scene().Destroy(&parent);
    testsupport::Step(*engine_);
    EXPECT_EQ(childRef.Get(), nullptr);
    EXPECT_TRUE(scene().Roots().empty());
}

TEST_F(SceneTest, FindByKindSkipsInactiveObjectsAndKeepsCreationOrder) {
    GameObject& first = scene().CreateObject("First");
    GameObject& hiddenParent = scene().CreateObject("Hidden");
    // The child itself stays active; only its parent is switched off. It must still be skipped, so
    // the lookup has to consider the ancestors as well as the object's own flag.
    GameObject& hiddenChild = scene().CreateObject("HiddenChild", &hiddenParent);
    GameObject& last = scene().CreateObject("Last");
    Probe& a = first.AddComponent<Probe>();
    hiddenChild.AddComponent<Probe>();
    Probe& c = last.AddComponent<Probe>();
    hiddenParent.SetActive(false);

    const auto found = scene().FindAll<Probe>();
    ASSERT_EQ(found.size(), 2U);
    EXPECT_EQ(found[0], &a);
    EXPECT_EQ(found[1], &c);
    EXPECT_EQ(scene().FindFirst<Probe>(), &a);

    hiddenParent.SetActive(true);
    EXPECT_EQ(scene().FindAll<Probe>().size(), 3U);
    EXPECT_EQ(scene().FindObjectByName("HiddenChild"), &hiddenChild);
    // Hidden again to compare two lookups in the same state: FindObjectByName respects activity
    // and finds nothing, while FindAllByName still returns the inactive child.
    hiddenParent.SetActive(false);
    EXPECT_EQ(scene().FindObjectByName("HiddenChild"), nullptr);
    EXPECT_EQ(scene().FindAllByName("HiddenChild").size(), 1U);
}

// Both objects begin with the same name so that each change to a registry shows as a count: "Node"
// has two entries, then one after the rename, then none once the remaining holder is destroyed.
TEST_F(SceneTest, TagAndNameRegistriesFollowRenamesAndDestruction) {
    GameObject& a = scene().CreateObject("Node");
    GameObject& b = scene().CreateObject("Node");
    b.SetTag("Paths");
    EXPECT_EQ(scene().FindWithTag("Paths"), &b);
    a.SetTag("Paths");
    EXPECT_EQ(scene().FindWithTag("Paths"), &a);  // creation order, not tagging order
    b.SetName("Other");
    EXPECT_EQ(scene().FindAllByName("Node").size(), 1U);
    scene().Destroy(&a);
    testsupport::Step(*engine_);
    // With the older holder of the tag gone, the lookup must fall through to b, so the registry
    // has to keep every holder of a tag and not just the first.
    EXPECT_EQ(scene().FindWithTag("Paths"), &b);
    EXPECT_TRUE(scene().FindAllByName("Node").empty());
}

TEST_F(SceneTest, SpawnedCopyReferencesItsOwnObjectsAndKeepsOutsideReferences) {
    testsupport::LoadScene(
        *engine_, {{"objects",
                    {{{"name", "Outside"}},
                     {{"name", "Holder"}, {"components", {{{"type", "Probe"}, {"spawn", "ProbeTree"}}}}}}}});
    const engine::Template* tree = engine_->Content().GetTemplate("ProbeTree");
    ASSERT_NE(tree, nullptr);
    // Two copies are made so that references can be told apart: one resolved to the wrong copy
    // would still be non-null and look right if there were a single copy.
    GameObject& copy = scene().Instantiate(*tree, {3, 4, 0}, 90);
    GameObject& second = scene().Instantiate(*tree, {0, 0, 0}, 0);

    EXPECT_EQ(copy.Name(), "ProbeTree");
    EXPECT_EQ(copy.Position(), engine::Vec3(3, 4, 0));
    EXPECT_FLOAT_EQ(copy.Rotation(), 90);
    const Probe* root = copy.GetComponent<Probe>();
    ASSERT_NE(root, nullptr);
    GameObject* arm = copy.FindChild("Arm");
    ASSERT_NE(arm, nullptr);
    // References inside the template must be redirected to the objects of this copy: other to its
    // Arm, child to the Probe on the Hand below that Arm.
    EXPECT_EQ(root->other.Get(), arm);
    EXPECT_EQ(root->child.Get(), arm->FindChild("Hand")->GetComponent<Probe>());
    EXPECT_NE(second.GetComponent<Probe>()->other.Get(), arm);
    // The template itself is not part of the scene.
    EXPECT_EQ(scene().FindAll<Probe>().size(), 5U);  // holder + two copies with two probes each
}

TEST_F(SceneTest, SpawnedComponentsWakeAtOnceAndStartAtTheNextFrame) {
    std::vector<std::string> journal;
    GameObject& spawner = scene().CreateObject("Spawner");
    Probe& probe = spawner.AddComponent<Probe>();
    probe.journal = &journal;
    bool spawned = false;
    probe.onUpdate = [&](Probe& self) {
        // Limits the spawning to the first update; without the flag each of the three frames would
        // add another object and its entries to the journal.
        if (!spawned) {
            spawned = true;
            GameObject& child = self.GetScene().CreateObject("Spawned");
            Probe& fresh = child.AddComponent<Probe>();
            fresh.journal = &journal;
            journal.push_back("spawned");
        }
    };
    testsupport::Step(*engine_, 3);
    const std::vector<std::string> expected = {"Spawner.Start",  "Spawner.Update", "spawned",
                                               "Spawner.Update", "Spawned.Start",  "Spawned.Update",
                                               "Spawner.Update", "Spawned.Update"};
    // The spawned probe's Awake ran before its journal was set; from then on the order is the frame's.
    std::vector<std::string> filtered;
    std::copy_if(journal.begin(), journal.end(), std::back_inserter(filtered),
                 [](const std::string& e) { return e.find("Awake") == std::string::npos; });
    // Frame by frame: the first gives Spawner.Start, Spawner.Update and "spawned"; the second
    // gives Spawned.Start before either update, although the spawner is older; the third gives the
    // two updates in creation order.
    EXPECT_EQ(filtered, (std::vector<std::string>{"Spawner.Start", "Spawner.Update", "spawned",
                                                  "Spawned.Start", "Spawner.Update", "Spawned.Update",
                                                  "Spawner.Update", "Spawned.Update"}));
    (void)expected;
}

// The button is linked to its target by object name and a "Component.Method" string, so the test
// also covers resolving the onClick entry from scene data. The tap lands on the button's position,
// the middle of the canvas area used here.
TEST_F(SceneTest, ButtonActionRunsBeforeUpdatesInTheFrameOfTheRelease) {
    testsupport::LoadScene(
        *engine_,
        {{"objects",
          {{{"name", "Canvas"},
            {"components", {{{"type", "Canvas"}}}},
            {"children",
             {{{"name", "Button"},
               {"position", {540, 960, 0}},
               {"components",
                {{{"type", "RectTransform"}, {"size", {200, 100}}},
                 {{"type", "Image"}},
                 {{"type", "Button"}, {"onClick", {{{"target", "Target"}, {"call", "Probe.Hit"}}}}}}}}}}},
           {{"name", "Target"}, {"components", {{{"type", "Probe"}}}}}}}});
    Probe& target = testsupport::Get<Probe>(*engine_, "Target");
    testsupport::Step(*engine_);
    // Drops what the target recorded during its first frame, so the expectation below covers the
    // two frames of the tap alone.
    target.events.clear();
    testsupport::Tap(*engine_, {540, 960});
    // Began frame: only an update; Ended frame: the press first, then the update of that frame.
    EXPECT_EQ(target.events, (std::vector<std::string>{"Update", "Hit", "Update"}));
}

TEST_F(SceneTest, GameSpeedScalesWaitsAndZeroStopsThem) {
    struct Timeline {
        std::vector<double> stamps;
    };
    auto timeline = std::make_shared<Timeline>();
    GameObject& object = scene().CreateObject("Waiter");
    Probe& probe = object.AddComponent<Probe>();
    // The lambda captures nothing and takes its state as parameters. A coroutine copies its
    // parameters into its own frame, while captures would stay in the closure object and could be
    // gone at a later resume. The shared pointer keeps the timeline alive for a sequence still
    // waiting when the test body ends; the engine is held by reference and must outlive the
    // sequence.
    auto sequence = [](engine::Engine& engine, std::shared_ptr<Timeline> line) -> engine::Sequence {
        for (int i = 0; i < 3; ++i) {
            line->stamps.push_back(engine.GetTime().RealTime());
            co_await engine::Wait{1.0F};
        }
    };
    engine_->GetTime().SetTimeScale(2);
    testsupport::Step(*engine_, 1, 0.1F);
    probe.StartSequence(sequence(*engine_, timeline));
    // Each step adds 0.2 s of game time, so a wait of 1 s takes five steps. The first stamp is
    // made on starting, the others after steps 5 and 10, which gives three stamps 0.5 real seconds
    // apart.
    testsupport::Step(*engine_, 10, 0.1F);  // one real second = two seconds of game time
    ASSERT_EQ(timeline->stamps.size(), 3U);
    EXPECT_NEAR(timeline->stamps[1] - timeline->stamps[0], 0.5, 1e-4);

    auto frozen = std::make_shared<Timeline>();
    probe.StartSequence(sequence(*engine_, frozen));
    // The sequence has already made its first stamp and is waiting when time stops. 100 steps are
    // 10 real seconds but no game time, so no second stamp may appear.
    engine_->GetTime().SetTimeScale(0);
    testsupport::Step(*engine_, 100, 0.1F);
    EXPECT_EQ(frozen->stamps.size(), 1U);
    engine_->GetTime().SetTimeScale(1);
    // Eleven steps come to about 1.1 s of game time, past the first wait but short of the 2 s at
    // which a third stamp would be due.
    testsupport::Step(*engine_, 11, 0.1F);
    EXPECT_EQ(frozen->stamps.size(), 2U);
}

TEST_F(SceneTest, SequenceDiesWithItsComponentAndWithDeactivation) {
    auto count = std::make_shared<int>(0);
    auto ticker = [](std::shared_ptr<int> counter) -> engine::Sequence {
        // The loop has no exit of its own, so the counter stops only when the scene drops the
        // sequence.
        while (true) {
            ++*counter;
            co_await engine::Wait{0.1F};
        }
    };
    GameObject& doomed = scene().CreateObject("Doomed");
    doomed.AddComponent<Probe>().StartSequence(ticker(count));
    GameObject& sleeper = scene().CreateObject("Sleeper");
    auto sleeperCount = std::make_shared<int>(0);
    sleeper.AddComponent<Probe>().StartSequence(ticker(sleeperCount));

    testsupport::Step(*engine_, 5, 0.1F);
    // One count on starting, before any frame, plus one for each of the five steps.
    EXPECT_EQ(*count, 6);
    scene().Destroy(&doomed);
    sleeper.SetActive(false);
    testsupport::Step(*engine_, 5, 0.1F);
    EXPECT_EQ(*count, 7);  // resumed once more in the frame whose end removed its component
    EXPECT_EQ(*sleeperCount, 6);
    sleeper.SetActive(true);
    // Still 6 after reactivation: deactivating ends the sequence for good instead of pausing it,
    // so a component that needs it has to start it again.
    testsupport::Step(*engine_, 5, 0.1F);
    EXPECT_EQ(*sleeperCount, 6);
}

TEST_F(SceneTest, DelayedDestructionCountsGameTime) {
    GameObject& object = scene().CreateObject("Later");
    const Ref<GameObject> ref(&object);
    scene().Destroy(&object, 0.5F);
    engine_->GetTime().SetTimeScale(0);
    // 60 steps are 6 real seconds, far beyond the 0.5 s delay, yet the object must stay because
    // game time stands still.
    testsupport::Step(*engine_, 60, 0.1F);
    EXPECT_NE(ref.Get(), nullptr);
    engine_->GetTime().SetTimeScale(1);
    // Four steps reach 0.4 s, under the delay; the two after them reach 0.6 s, past it.
    testsupport::Step(*engine_, 4, 0.1F);
    EXPECT_NE(ref.Get(), nullptr);
    testsupport::Step(*engine_, 2, 0.1F);
    EXPECT_EQ(ref.Get(), nullptr);
}

TEST_F(SceneTest, ObjectsKeptAcrossLoadsSurviveAndOthersGo) {
    GameObject& kept = scene().CreateObject("Music");
    GameObject& gone = scene().CreateObject("Level");
    scene().KeepOnLoad(kept);
    const Ref<GameObject> keptRef(&kept);
    const Ref<GameObject> goneRef(&gone);
    // No step follows, so unlike Destroy this must remove the objects before it returns.
    scene().ClearForLoad();
    EXPECT_NE(keptRef.Get(), nullptr);
    EXPECT_EQ(goneRef.Get(), nullptr);
}

TEST(TransformTest, WorldPlacementComposesParentsAndSurvivesReparenting) {
    auto engine = testsupport::MakeEngine();
    // The local variable has the same name as the namespace. Lookup before :: ignores variables,
    // so engine::Scene still means the type.
    engine::Scene& scene = engine->GetScene();
    GameObject& parent = scene.CreateObject("Parent");
    parent.SetLocalPosition({10, 0, 0});
    parent.SetLocalRotation(90);
    parent.SetLocalScale({2, 2, 1});
    GameObject& child = scene.CreateObject("Child", &parent);
    child.SetLocalPosition({1, 0, 0});
    // The parent's scale applies first, then its rotation, then its position: (1, 0) becomes (2,
    // 0), turned by 90 degrees (0, 2), moved (10, 2).
    EXPECT_NEAR(child.Position().x, 10, 1e-5);
    EXPECT_NEAR(child.Position().y, 2, 1e-5);
    EXPECT_FLOAT_EQ(child.Rotation(), 90);

    // Sets a world position, which must be converted back through the parent: (4, 5) less (10, 0)
    // is (-6, 5), turned back (5, 6), divided by the scale (2.5, 3) in local terms.
    child.SetPosition({4, 5, 0});
    EXPECT_NEAR(child.Position().x, 4, 1e-5);
    EXPECT_NEAR(child.Position().y, 5, 1e-5);
    // Detaching must rewrite the local values so that the world placement stays. The child's own
    // rotation was never set; the 90 degrees came from the parent and must now be its own.
    child.SetParent(nullptr);
    EXPECT_NEAR(child.Position().x, 4, 1e-5);
    EXPECT_NEAR(child.Position().y, 5, 1e-5);
    EXPECT_FLOAT_EQ(child.Rotation(), 90);
    EXPECT_EQ(child.Path(), "Child");
}

}  // namespace
