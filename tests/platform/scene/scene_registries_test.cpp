// The scene's kept lists: the active components of a kind (ActiveOf, and FindAll through it) must be
// exactly what a walk over the kind's members finds after every kind of change; lists of removed objects
// must not keep them; the quick GetComponent of final kinds finds what a type test would.
#include "support/TestSupport.h"

#include "platform/Probe.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/TypeRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/TriggerExit2D.h"
#include "platform/scene/Scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using engine::GameObject;
using testsupport::Probe;

namespace {

class SceneRegistriesTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine_ = testsupport::MakeEngine();
        engine_->Types().Register<Probe>("Probe");
    }
    engine::Scene& Scene() { return engine_->GetScene(); }

    GameObject& WithProbe(const std::string& name, GameObject* parent = nullptr) {
        GameObject& object = Scene().CreateObject(name, parent);
        object.AddComponent<Probe>();
        return object;
    }
    static std::vector<std::string> Names(const std::vector<Probe*>& probes) {
        std::vector<std::string> names;
        for (const Probe* probe : probes) {
            names.push_back(probe->Object().Name());
        }
        return names;
    }
    // The walk the kept list stands in for.
    std::vector<std::string> Walked() {
        std::vector<std::string> names;
        for (const engine::Component* member : Scene().FindAllOfKind(engine::KindOf<Probe>())) {
            names.push_back(member->Object().Name());
        }
        return names;
    }

    std::unique_ptr<engine::Engine> engine_;
};

TEST_F(SceneRegistriesTest, KeptActiveListFollowsEveryChangeOfItsKind) {
    GameObject& a = WithProbe("A");
    GameObject& holder = Scene().CreateObject("Holder");
    WithProbe("B", &holder);
    GameObject& c = WithProbe("C");
    GameObject* copy = nullptr;
    struct Step {
        const char* what;
        std::function<void()> change;
        std::vector<std::string> expected;
    };
    const std::vector<Step> steps = {
        {"as built", [] {}, {"A", "B", "C"}},
        {"an object switched off", [&] { a.SetActive(false); }, {"B", "C"}},
        {"its parent switched off", [&] { holder.SetActive(false); }, {"C"}},
        {"both on again",
         [&] {
             a.SetActive(true);
             holder.SetActive(true);
         },
         {"A", "B", "C"}},
        {"moved under a switched-off parent",
         [&] {
             holder.SetActive(false);
             c.SetParent(&holder);
         },
         {"A"}},
        {"the parent on again", [&] { holder.SetActive(true); }, {"A", "B", "C"}},
        {"a copy spawned",
         [&] {
             copy = &Scene().Instantiate(a, {1, 1, 0}, 0);
         },
         {"A", "B", "C", "A"}},
        {"a component added later",
         [&] { Scene().CreateObject("D").AddComponent<Probe>(); },
         {"A", "B", "C", "A", "D"}},
        {"destruction asked for: still there this frame",
         [&] { Scene().Destroy(&a); },
         {"A", "B", "C", "A", "D"}},
        {"the end of the frame", [&] { testsupport::Step(*engine_); }, {"B", "C", "A", "D"}},
        {"removed at once with its parent", [&] { Scene().DestroyImmediate(holder); }, {"A", "D"}},
        {"the copy switched off", [&] { copy->SetActive(false); }, {"D"}},
    };
    for (const Step& step : steps) {
        step.change();
        EXPECT_EQ(Names(Scene().ActiveOf<Probe>()), step.expected) << step.what;
        EXPECT_EQ(Walked(), step.expected) << step.what;
        EXPECT_EQ(Names(Scene().FindAll<Probe>()), step.expected) << step.what;
    }
}

TEST_F(SceneRegistriesTest, KindVersionMovesOnlyWithItsOwnKind) {
    GameObject& probe = WithProbe("P");
    GameObject& other = Scene().CreateObject("Circle");
    other.AddComponent<engine::CircleCollider2D>();
    const engine::KindId kind = engine::KindOf<Probe>();
    std::uint64_t version = Scene().KindVersion(kind);
    other.SetActive(false);
    Scene().CreateObject("Box").AddComponent<engine::BoxCollider2D>();
    EXPECT_EQ(Scene().KindVersion(kind), version);
    probe.SetActive(false);
    EXPECT_NE(Scene().KindVersion(kind), version);
    version = Scene().KindVersion(kind);
    WithProbe("Q");
    EXPECT_NE(Scene().KindVersion(kind), version);
}

// A destroyed object's exit contact still names it, by the name it had and a handle that no longer
// leads anywhere, so nothing of the object needs to outlive its destruction: no name or tag list may
// lead to it afterwards (the sanitizer build catches a stale entry).
TEST_F(SceneRegistriesTest, ARemovedObjectsExitNamesItWithoutKeepingItAlive) {
    GameObject& range = WithProbe("Range");
    range.AddComponent<engine::CircleCollider2D>().radius = 2;
    GameObject& ball =
        Scene().Instantiate(*engine_->Content().GetTemplate("TriggerBall"), engine::Vec3(0.5F, 0, 0), 0);
    ball.SetName("Ball");
    ball.SetTag("Round");
    std::vector<std::string> exits;
    range.GetComponent<Probe>()->onExit = [&exits](Probe&, const engine::TriggerExit2D& exit) {
        exits.push_back(std::string(exit.name) + (exit.Object() == nullptr ? " gone" : " here"));
    };
    testsupport::Step(*engine_, 1, 0.02F);
    Scene().Destroy(&ball);
    testsupport::Step(*engine_, 3, 0.02F);
    EXPECT_EQ(exits, std::vector<std::string>{"Ball gone"});
    EXPECT_EQ(Scene().FindObjectByName("Ball"), nullptr);
    EXPECT_TRUE(Scene().FindAllByName("Ball").empty());
    EXPECT_TRUE(Scene().FindAllWithTag("Round").empty());
}

// Destruction drops exactly the removed objects from the lists of their name, their tag and their
// components' kinds, whichever of a crowd sharing all three go, and the survivors keep creation order
// (two of them were renamed away and back, so they were filed again by their ids). The searches skip
// removed objects, so a stale entry shows only in the sanitizer build, as a read of freed memory.
TEST_F(SceneRegistriesTest, RemovalsLeaveExactlyTheSurvivorsInEveryList) {
    struct Case {
        const char* what;
        std::vector<int> destroyed;
    };
    const std::vector<Case> cases = {
        {"nothing", {}},
        {"the first", {0}},
        {"the last", {11}},
        {"a refiled one", {3}},
        {"every other", {0, 2, 4, 6, 8, 10}},
        {"a run", {4, 5, 6, 7}},
        {"all but one", {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11}},
        {"all", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        std::vector<GameObject*> crowd;
        for (int i = 0; i < 12; ++i) {
            GameObject& object = WithProbe("Crowd");
            object.SetTag("Many");
            object.GetComponent<Probe>()->number = i;
            crowd.push_back(&object);
            // Another kind's and name's objects in between, which stay.
            WithProbe("Bystander");
        }
        for (const int refiled : {3, 7}) {
            crowd[refiled]->SetName("Away");
            crowd[refiled]->SetName("Crowd");
            crowd[refiled]->SetTag("Elsewhere");
            crowd[refiled]->SetTag("Many");
        }
        // A parent and its child go together: the child is one of the crowd when its parent goes.
        GameObject& parent = Scene().CreateObject("Parent");
        crowd[9]->SetParent(&parent);
        std::vector<int> survivors;
        for (int i = 0; i < 12; ++i) {
            if (std::find(c.destroyed.begin(), c.destroyed.end(), i) == c.destroyed.end()) {
                survivors.push_back(i);
            }
        }
        for (const int i : c.destroyed) {
            Scene().Destroy(i == 9 ? &parent : crowd[static_cast<std::size_t>(i)]);
        }
        testsupport::Step(*engine_);
        const auto numbers = [](const std::vector<GameObject*>& objects) {
            std::vector<int> found;
            for (const GameObject* object : objects) {
                found.push_back(object->GetComponent<Probe>()->number);
            }
            return found;
        };
        EXPECT_EQ(numbers(Scene().FindAllByName("Crowd")), survivors);
        EXPECT_EQ(numbers(Scene().FindAllWithTag("Many")), survivors);
        std::vector<int> ofKind;
        for (const engine::Component* member : Scene().FindAllOfKind(engine::KindOf<Probe>())) {
            if (member->Object().Name() == "Crowd") {
                ofKind.push_back(static_cast<const Probe*>(member)->number);
            }
        }
        EXPECT_EQ(ofKind, survivors);
        EXPECT_EQ(Scene().FindAllByName("Bystander").size(), 12U);
        const bool parentGone = std::find(c.destroyed.begin(), c.destroyed.end(), 9) != c.destroyed.end();
        EXPECT_EQ(Scene().FindAllByName("Parent").size(), parentGone ? 0U : 1U);
    }
}

// Final kinds are found by their kind number; they must be found whichever way they were made.
TEST_F(SceneRegistriesTest, GetComponentFindsFinalKindsMadeEveryWay) {
    GameObject& made = Scene().CreateObject("Made");
    auto& circle = made.AddComponent<engine::CircleCollider2D>();
    auto& box = made.AddComponent<engine::BoxCollider2D>();
    EXPECT_EQ(made.GetComponent<engine::CircleCollider2D>(), &circle);
    EXPECT_EQ(made.GetComponent<engine::BoxCollider2D>(), &box);
    // A base kind is still found by its type: the first collider.
    EXPECT_EQ(made.GetComponent<engine::Collider2D>(), &circle);

    GameObject& copy = Scene().Instantiate(made, {}, 0);
    EXPECT_NE(copy.GetComponent<engine::CircleCollider2D>(), nullptr);
    EXPECT_NE(copy.GetComponent<engine::BoxCollider2D>(), nullptr);
    EXPECT_NE(copy.GetComponent<engine::CircleCollider2D>(), made.GetComponent<engine::CircleCollider2D>());

    GameObject& authored = Scene().CreateObject("Authored");
    engine::Component* created = engine_->Types().Create("BoxCollider2D", authored);
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(authored.GetComponent<engine::BoxCollider2D>(), created);
    EXPECT_EQ(authored.GetComponent<engine::CircleCollider2D>(), nullptr);
}

TEST_F(SceneRegistriesTest, FindOrCreateObjectTakesTheFirstActiveOneOrMakesOneAtTheOrigin) {
    GameObject& hidden = Scene().CreateObject("Holder");
    hidden.SetPosition({3, 4, 0});
    hidden.SetActive(false);
    GameObject& made = Scene().FindOrCreateObject("Holder");
    EXPECT_NE(&made, &hidden);
    EXPECT_EQ(made.Parent(), nullptr);
    EXPECT_EQ(made.Position(), engine::Vec3());
    EXPECT_EQ(&Scene().FindOrCreateObject("Holder"), &made);
    EXPECT_EQ(Scene().FindAllByName("Holder").size(), 2U);
}

}  // namespace
