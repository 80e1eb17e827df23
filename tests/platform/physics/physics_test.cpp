// Trigger contacts on fixed steps: who hears what and when, what the game speed does to them, what a
// disabled or destroyed collider sends, and that handlers may change the world.
#include "support/TestSupport.h"

#include "platform/Probe.h"
#include "platform/content/ContentLibrary.h"
#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/TriggerExit2D.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <limits>
#include <string>
#include <vector>

using engine::GameObject;
using testsupport::Probe;

namespace {

// A change made to the world between frames, named for the failure message.
struct NamedChange {
    const char* name;
    std::function<void()> apply;
};

class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine_ = testsupport::MakeEngine();
        // TriggerBall carries a Probe, so the kind must be known before the first ball is made.
        engine_->Types().Register<Probe>("Probe");
    }

    // A trigger without a rigidbody (a defender's range) and moving balls around it.
    GameObject& Range(const std::string& name, engine::Vec2 at, float radius) {
        GameObject& object = engine_->GetScene().CreateObject(name);
        object.SetPosition(engine::Vec3(at));
        object.AddComponent<Probe>();
        object.AddComponent<engine::CircleCollider2D>().radius = radius;
        return object;
    }
    GameObject& Ball(const std::string& name, engine::Vec2 at) {
        GameObject& ball = engine_->GetScene().Instantiate(*engine_->Content().GetTemplate("TriggerBall"),
                                                           engine::Vec3(at), 0);
        ball.SetName(name);
        return ball;
    }
    static int Count(const Probe& probe, const std::string& event) {
        return static_cast<int>(std::count(probe.events.begin(), probe.events.end(), event));
    }
    // The range's first stay switches the leaving ball's collider off and the arriving ball's on: the
    // arriving collider takes the body the leaving one gave up. swapped tells that it happened.
    static void HandOnBodyAtFirstStay(GameObject& range, GameObject& leaving, GameObject& arriving,
                                      bool& swapped) {
        swapped = false;
        range.GetComponent<Probe>()->onContact = [&](Probe&, const std::string& what, engine::Collider2D&) {
            if (what == "Stay" && !swapped) {
                swapped = true;
                leaving.GetComponent<engine::CircleCollider2D>()->SetEnabled(false);
                arriving.GetComponent<engine::CircleCollider2D>()->SetEnabled(true);
            }
        };
    }

    std::unique_ptr<engine::Engine> engine_;
};

TEST_F(PhysicsTest, EnterOnceThenStayEveryStepForEachTouchingPairThenExit) {
    GameObject& range = Range("Range", {0, 0}, 2);
    Ball("A", {0.5F, 0});
    GameObject& b = Ball("B", {-0.5F, 0});
    // One frame of 0.1 s is five physics steps.
    testsupport::Step(*engine_, 1, 0.1F);
    const Probe& probe = *range.GetComponent<Probe>();
    EXPECT_EQ(Count(probe, "Enter:A"), 1);
    EXPECT_EQ(Count(probe, "Enter:B"), 1);
    EXPECT_EQ(Count(probe, "Stay:A"), 5);
    EXPECT_EQ(Count(probe, "Stay:B"), 5);

    b.SetPosition({10, 0, 0});
    testsupport::Step(*engine_, 1, 0.02F);
    EXPECT_EQ(Count(probe, "Exit:B"), 1);
    // The step that delivers the exit brings no Stay for that pair, so B remains at 5 while A goes
    // on to 6.
    EXPECT_EQ(Count(probe, "Stay:B"), 5);
    EXPECT_EQ(Count(probe, "Stay:A"), 6);
    // The ball hears of the range too.
    EXPECT_EQ(Count(*b.GetComponent<Probe>(), "Exit:Range"), 1);
}

TEST_F(PhysicsTest, AnObjectMovedWhereThePhysicsCannotGoIsSwitchedOffUntilItReturns) {
    GameObject& range = Range("Range", {0, 0}, 2);
    GameObject& ball = Ball("A", {0.5F, 0});
    testsupport::Step(*engine_, 1, 0.02F);
    const Probe& probe = *range.GetComponent<Probe>();
    ASSERT_EQ(Count(probe, "Enter:A"), 1);

    const float infinity = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<NamedChange> moves{
        {"infinite position",
         [&] {
             ball.SetPosition({infinity, 0, 0});
         }},
        {"NaN position",
         [&] {
             ball.SetPosition({nan, 0, 0});
         }},
        {"NaN rotation", [&] { ball.SetRotation(nan); }},
        {"huge scale",
         [&] {
             ball.SetLocalScale({1e38F, 1e38F, 1});
         }},
        {"huge radius", [&] { ball.GetComponent<engine::CircleCollider2D>()->radius = 1e38F; }},
    };
    int exits = 0;
    for (const NamedChange& move : moves) {
        move.apply();
        testsupport::Step(*engine_, 1, 0.02F);  // Box2D would abort here on any of these
        EXPECT_EQ(Count(probe, "Exit:A"), ++exits) << move.name;
        // Back where it was: it touches again.
        ball.SetPosition({0.5F, 0, 0});
        ball.SetRotation(0);
        ball.SetLocalScale({1, 1, 1});
        ball.GetComponent<engine::CircleCollider2D>()->radius = 0.5F;
        testsupport::Step(*engine_, 1, 0.02F);
        EXPECT_EQ(Count(probe, "Enter:A"), exits + 1) << move.name;
    }
}

// Two bodies that stand still keep what their last test found; whatever moves, turns or reshapes either
// of them (or makes their contact anew) is tested again in the same step.
TEST_F(PhysicsTest, TwoStillBodiesKeepTheirContactUntilEitherMovesTurnsOrChangesShape) {
    GameObject& a = Ball("A", {0, 0});
    // Radii 0.5 and centres on a diagonal, 0.92 apart: every change below parts the circles while their
    // boxes still overlap, so only the shape test can tell. B's circle sits off its object's centre.
    GameObject& b = Ball("B", {0.75F, 0.75F});
    auto& circle = *b.GetComponent<engine::CircleCollider2D>();
    circle.offset = {-0.1F, -0.1F};
    const Probe& probe = *a.GetComponent<Probe>();
    const auto restore = [&] {
        b.SetPosition({0.75F, 0.75F, 0});
        b.SetRotation(0);
        circle.radius = 0.5F;
        circle.SetEnabled(true);
    };
    const std::vector<NamedChange> changes{
        {"moved apart",
         [&] {
             b.SetPosition({0.85F, 0.85F, 0});
         }},
        {"turned, so that its circle swings away", [&] { b.SetRotation(180); }},
        {"made smaller", [&] { circle.radius = 0.3F; }},
        {"switched off", [&] { circle.SetEnabled(false); }},
    };
    testsupport::Step(*engine_, 1, 0.1F);
    ASSERT_EQ(Count(probe, "Enter:B"), 1);
    ASSERT_EQ(Count(probe, "Stay:B"), 5);
    int rounds = 0;
    for (const NamedChange& change : changes) {
        ++rounds;
        change.apply();
        testsupport::Step(*engine_, 1, 0.1F);
        EXPECT_EQ(Count(probe, "Exit:B"), rounds) << change.name;
        EXPECT_EQ(Count(probe, "Stay:B"), 5 * rounds) << change.name;
        restore();
        testsupport::Step(*engine_, 1, 0.1F);
        EXPECT_EQ(Count(probe, "Enter:B"), rounds + 1) << change.name;
        EXPECT_EQ(Count(probe, "Stay:B"), 5 * rounds + 5) << change.name;
    }
    // Two still bodies brought within reach of each other by a move of one meet at once.
    b.SetPosition({3, 3, 0});
    testsupport::Step(*engine_, 1, 0.1F);
    b.SetPosition({0.75F, 0.75F, 0});
    testsupport::Step(*engine_, 1, 0.02F);
    EXPECT_EQ(Count(probe, "Enter:B"), rounds + 2);
}

TEST_F(PhysicsTest, TwoCollidersWithoutARigidbodyNeverTouch) {
    // The centres are 1 apart with radii of 2, so the circles clearly overlap and only the missing
    // rigidbodies can keep them silent.
    GameObject& first = Range("First", {0, 0}, 2);
    Range("Second", {1, 0}, 2);
    testsupport::Step(*engine_, 1, 0.1F);
    for (const std::string& event : first.GetComponent<Probe>()->events) {
        // Contact events carry a colon before the other object's name; whatever else the probe
        // records has none and is allowed.
        EXPECT_EQ(event.find(':'), std::string::npos) << event;
    }
}

TEST_F(PhysicsTest, SpeedZeroRunsNoStepAndDoubleSpeedRunsTwice) {
    GameObject& range = Range("Range", {0, 0}, 2);
    Ball("A", {0, 0});
    engine_->GetTime().SetTimeScale(0);
    testsupport::Step(*engine_, 10, 0.1F);
    EXPECT_EQ(engine_->GetPhysics().StepsRun(), 0);
    EXPECT_EQ(Count(*range.GetComponent<Probe>(), "Stay:A"), 0);
    engine_->GetTime().SetTimeScale(2);
    testsupport::Step(*engine_, 1, 0.1F);
    // At double speed 0.1 s of frame time becomes 0.2 s of game time, which is 10 steps. A larger
    // number would mean that the ten stopped frames had been saved up and caught up on.
    EXPECT_EQ(engine_->GetPhysics().StepsRun(), 10);
    EXPECT_EQ(Count(*range.GetComponent<Probe>(), "Stay:A"), 10);
}

TEST_F(PhysicsTest, FrameTimeInsideAHandlerIsThePhysicsStep) {
    GameObject& range = Range("Range", {0, 0}, 2);
    Ball("A", {0, 0});
    std::vector<float> seen;
    range.GetComponent<Probe>()->onContact = [&](Probe& self, const std::string&, engine::Collider2D&) {
        seen.push_back(self.GetTime().DeltaTime());
    };
    // The frame is worth 0.05 x 2 = 0.1 s of game time. A handler that saw this instead of the
    // 0.02 s of its step would advance too far, as it runs once for every step.
    engine_->GetTime().SetTimeScale(2);
    testsupport::Step(*engine_, 1, 0.05F);
    ASSERT_FALSE(seen.empty());
    for (const float dt : seen) {
        EXPECT_FLOAT_EQ(dt, engine::Time::kPhysicsStep);
    }
}

TEST_F(PhysicsTest, DisablingOrDestroyingAColliderSendsExitWithTheNextDelivery) {
    GameObject& range = Range("Range", {0, 0}, 2);
    GameObject& a = Ball("A", {0, 0});
    GameObject& b = Ball("B", {0, 0});
    testsupport::Step(*engine_, 1, 0.02F);
    const Probe& probe = *range.GetComponent<Probe>();

    a.GetComponent<engine::CircleCollider2D>()->SetEnabled(false);
    std::vector<bool> existed;
    std::vector<bool> inTheWorld;
    // The handler is attached after the first step and notes, for each exit, whether the object
    // and the collider can still be reached at that moment.
    range.GetComponent<Probe>()->onExit = [&](Probe&, const engine::TriggerExit2D& exit) {
        existed.push_back(exit.Object() != nullptr);
        inTheWorld.push_back(exit.collider != nullptr);
    };
    engine_->GetScene().Destroy(&b);
    testsupport::Step(*engine_, 1, 0.02F);  // A's exit arrives; B is removed at the end of this frame
    EXPECT_EQ(Count(probe, "Exit:A"), 1);
    EXPECT_EQ(Count(probe, "Exit:B"), 0);
    testsupport::Step(*engine_, 1, 0.02F);  // B's exit names an object that no longer exists
    EXPECT_EQ(Count(probe, "Exit:B"), 1);
    EXPECT_EQ(existed, (std::vector<bool>{true, false}));
    // The collider is null in both exits, for A because it is disabled and for B because it is
    // gone. A handler must check it before use, even when Object() still gives an object.
    EXPECT_EQ(inTheWorld, (std::vector<bool>{false, false}));
    // The single Stay comes from the first step; a disabled collider gets no more of them.
    EXPECT_EQ(Count(probe, "Stay:A"), 1);
}

TEST_F(PhysicsTest, HandlersMaySpawnAndDestroyDuringDelivery) {
    GameObject& range = Range("Range", {0, 0}, 2);
    Ball("A", {0, 0});
    Ball("B", {0.2F, 0});
    int spawned = 0;
    range.GetComponent<Probe>()->onContact = [&](Probe& self, const std::string& what,
                                                 engine::Collider2D& other) {
        // The limit ends the chain, since every ball spawned here can touch the range and call
        // this handler again. Ten frames of five steps leave ample room to reach 20.
        if (what == "Stay" && spawned < 20) {
            ++spawned;
            self.GetScene().Instantiate(*self.GetEngine().Content().GetTemplate("TriggerBall"), {0.1F, 0, 0},
                                        0);
            self.GetScene().Destroy(&other.Object());
            // The object is used again after Destroy, which works because removal waits until the
            // end of the frame. Switching it off here also changes a collider in the middle of its
            // own delivery.
            other.Object().SetActive(false);
        }
    };
    testsupport::Step(*engine_, 10, 0.1F);
    EXPECT_EQ(spawned, 20);
}

TEST_F(PhysicsTest, WhatTheFirstOfSeveralListenersDoesDecidesWhoElseHears) {
    enum class First { kNothing, kDeactivates, kDestroys, kAddsAListener };
    const std::vector<std::string> both{"Enter:A", "Stay:A"};
    const std::vector<std::string> enterOnly{"Enter:A"};
    const std::vector<std::string> none;
    struct Case {
        const char* name;
        int listeners;
        First first;
        std::vector<std::string> firstHears;
        std::vector<std::string> othersHear;
        // Whether the contact ends, so that the ball hears it go with the next step.
        bool ends;
    };
    // An inactive object hears nothing more at once; a destroyed one is a full member of the scene until
    // the end of the frame.
    const std::vector<Case> cases{
        {"one, does nothing", 1, First::kNothing, both, none, false},
        {"two, do nothing", 2, First::kNothing, both, both, false},
        {"three, do nothing", 3, First::kNothing, both, both, false},
        {"one, deactivates", 1, First::kDeactivates, enterOnly, none, true},
        {"two, the first deactivates", 2, First::kDeactivates, enterOnly, none, true},
        {"three, the first deactivates", 3, First::kDeactivates, enterOnly, none, true},
        {"one, destroys", 1, First::kDestroys, both, none, true},
        {"two, the first destroys", 2, First::kDestroys, both, both, true},
        {"three, the first destroys", 3, First::kDestroys, both, both, true},
        {"one, adds a listener", 1, First::kAddsAListener, both, none, false},
        {"two, the first adds a listener", 2, First::kAddsAListener, both, both, false},
        {"three, the first adds a listener", 3, First::kAddsAListener, both, both, false},
    };
    for (const Case& c : cases) {
        SetUp();
        // The collider comes first, so the first listener is not the object's first component.
        GameObject& range = engine_->GetScene().CreateObject("Range");
        range.AddComponent<engine::CircleCollider2D>().radius = 2;
        // What each listener heard, kept here since a destroyed object takes its listeners along.
        std::vector<std::vector<std::string>> heard(static_cast<std::size_t>(c.listeners));
        std::vector<std::string> heardByAdded;
        for (std::size_t i = 0; i < heard.size(); ++i) {
            range.AddComponent<Probe>().onContact = [&c, &heard, &heardByAdded, i](
                                                        Probe& self, const std::string& what,
                                                        engine::Collider2D& other) {
                heard[i].push_back(what + ":" + other.Object().Name());
                if (i != 0 || what != "Enter") {
                    return;
                }
                switch (c.first) {
                    case First::kNothing:
                        break;
                    case First::kDeactivates:
                        self.Object().SetActive(false);
                        break;
                    case First::kDestroys:
                        self.GetScene().Destroy(&self.Object());
                        break;
                    case First::kAddsAListener:
                        self.Object().AddComponent<Probe>().onContact =
                            [&heardByAdded](Probe&, const std::string& addedWhat,
                                            engine::Collider2D& addedOther) {
                                heardByAdded.push_back(addedWhat + ":" + addedOther.Object().Name());
                            };
                        break;
                }
            };
        }
        GameObject& ball = Ball("A", {0.5F, 0});
        // One step: the enter, then the stay.
        testsupport::Step(*engine_, 1, engine::Time::kPhysicsStep);

        EXPECT_EQ(heard.front(), c.firstHears) << c.name;
        for (std::size_t i = 1; i < heard.size(); ++i) {
            EXPECT_EQ(heard[i], c.othersHear) << c.name << ", listener " << i + 1;
        }
        if (c.first == First::kAddsAListener) {
            // A listener added by a handler is not called for the contact being delivered.
            EXPECT_EQ(std::count(heardByAdded.begin(), heardByAdded.end(), "Enter:A"), 0) << c.name;
        }
        // The other side hears the enter whatever the range's handlers did, and the exit once they
        // ended the contact.
        const Probe& ballProbe = *ball.GetComponent<Probe>();
        EXPECT_EQ(Count(ballProbe, "Enter:Range"), 1) << c.name;
        std::vector<std::size_t> heardBefore;
        heardBefore.reserve(heard.size());
        for (const std::vector<std::string>& listener : heard) {
            heardBefore.push_back(listener.size());
        }
        const std::size_t heardByAddedBefore = heardByAdded.size();
        testsupport::Step(*engine_, 1, engine::Time::kPhysicsStep);
        EXPECT_EQ(Count(ballProbe, "Exit:Range"), c.ends ? 1 : 0) << c.name;
        // In the next step every listener still there hears the stay, the one added last step too.
        const std::vector<std::string> nextStep = c.ends ? none : std::vector<std::string>{"Stay:A"};
        for (std::size_t i = 0; i < heard.size(); ++i) {
            const std::vector<std::string> since(
                heard[i].begin() + static_cast<std::ptrdiff_t>(heardBefore[i]), heard[i].end());
            EXPECT_EQ(since, nextStep) << c.name << ", listener " << i + 1 << " in the next step";
        }
        if (c.first == First::kAddsAListener) {
            const std::vector<std::string> since(
                heardByAdded.begin() + static_cast<std::ptrdiff_t>(heardByAddedBefore), heardByAdded.end());
            EXPECT_EQ(since, nextStep) << c.name << ", the added listener in the next step";
        }
    }
}

TEST_F(PhysicsTest, ListenersAddedBetweenStepsHearTheNextStay) {
    GameObject& range = Range("Range", {0, 0}, 2);
    Ball("A", {0.5F, 0});
    testsupport::Step(*engine_, 2, engine::Time::kPhysicsStep);
    // A component that hears nothing, then a second listener.
    range.AddComponent<engine::BoxCollider2D>().SetEnabled(false);
    testsupport::Step(*engine_, 1, engine::Time::kPhysicsStep);
    const Probe& added = range.AddComponent<Probe>();
    testsupport::Step(*engine_, 1, engine::Time::kPhysicsStep);
    EXPECT_EQ(Count(*range.GetComponent<Probe>(), "Stay:A"), 4);
    EXPECT_EQ(Count(added, "Stay:A"), 1);
}

TEST_F(PhysicsTest, AColliderSwitchedOnInAStayHandlerHearsItsOwnStaysInThePlaceOfOneSwitchedOff) {
    // The range's first stay switches the ball's collider off and a waiting ball's on: the new collider
    // takes the body the old one left, while the old ball is still to hear that same stay.
    GameObject& range = Range("Range", {0, 0}, 2);
    GameObject& leaving = Ball("Leaving", {0.5F, 0});
    Range("Far", {20, 0}, 2);
    GameObject& arriving = Ball("Arriving", {20.5F, 0});
    arriving.GetComponent<engine::CircleCollider2D>()->SetEnabled(false);
    bool swapped = false;
    HandOnBodyAtFirstStay(range, leaving, arriving, swapped);
    testsupport::Step(*engine_, 1, engine::Time::kPhysicsStep);
    ASSERT_TRUE(swapped);
    EXPECT_EQ(Count(*leaving.GetComponent<Probe>(), "Stay:Range"), 1);

    testsupport::Step(*engine_, 2, engine::Time::kPhysicsStep);
    EXPECT_EQ(Count(*arriving.GetComponent<Probe>(), "Enter:Far"), 1);
    EXPECT_EQ(Count(*arriving.GetComponent<Probe>(), "Stay:Far"), 2);
    EXPECT_EQ(Count(*leaving.GetComponent<Probe>(), "Stay:Far"), 0);
}

TEST_F(PhysicsTest, AStayLeftToDeliverIsDroppedWhenAHandlerGivesItsBodyToAnotherCollider) {
    GameObject& first = Range("First", {0, 0}, 2);
    Ball("Old", {0.5F, 0});
    GameObject& second = Range("Second", {20, 0}, 2);
    GameObject& leaving = Ball("Leaving", {40, 0});
    GameObject& arriving = Ball("Arriving", {60, 0});
    arriving.GetComponent<engine::CircleCollider2D>()->SetEnabled(false);
    testsupport::Step(*engine_, 1, engine::Time::kPhysicsStep);

    // The leaving ball's contact begins a step after the old ball's, so its stay comes later in the
    // step in which the first range's stay hands its body to the arriving ball's collider.
    leaving.SetPosition({20.5F, 0, 0});
    bool swapped = false;
    HandOnBodyAtFirstStay(first, leaving, arriving, swapped);
    testsupport::Step(*engine_, 1, engine::Time::kPhysicsStep);
    ASSERT_TRUE(swapped);
    const Probe& secondProbe = *second.GetComponent<Probe>();
    EXPECT_EQ(Count(secondProbe, "Enter:Leaving"), 1);
    EXPECT_EQ(Count(secondProbe, "Stay:Leaving"), 0);
    EXPECT_EQ(Count(secondProbe, "Stay:Arriving"), 0);
    EXPECT_EQ(Count(*arriving.GetComponent<Probe>(), "Stay:Second"), 0);
}

TEST_F(PhysicsTest, PointQueryPrefersTheLowestZAndSkipsTheIgnoredLayer) {
    GameObject& low = Range("Low", {0, 0}, 1);
    // Low and High share the same centre and radius, so z alone, -1 against 0, decides which one
    // is found.
    low.SetPosition({0, 0, -1});
    GameObject& high = Range("High", {0, 0}, 1);
    GameObject& ignored = Range("Ignored", {3, 0}, 1);
    ignored.GetComponent<engine::CircleCollider2D>()->layer = engine::Collider2D::kIgnoreQueriesLayer;
    testsupport::Step(*engine_);
    const engine::Physics2D& physics = engine_->GetPhysics();
    EXPECT_EQ(physics.OverlapPoint({0.5F, 0}), low.GetComponent<engine::Collider2D>());
    // This point is the very centre of Ignored, so the null result comes from its layer. The next
    // point lies outside all the circles.
    EXPECT_EQ(physics.OverlapPoint({3, 0}), nullptr);
    EXPECT_EQ(physics.OverlapPoint({5, 5}), nullptr);
    (void)high;
}

TEST_F(PhysicsTest, LayersThatDoNotTouchExchangeNoContacts) {
    GameObject& a = Ball("A", {0, 0});
    GameObject& b = Ball("B", {0.2F, 0});
    GameObject& c = Ball("C", {-0.2F, 0});
    a.GetComponent<engine::CircleCollider2D>()->layer = 8;
    b.GetComponent<engine::CircleCollider2D>()->layer = 8;
    // The layers and this rule are set before the first step, so no contact between A and B can
    // have begun. C overlaps A just as B does but stays on layer 0, which shows that only the pair
    // 8 and 8 is cut off.
    engine_->GetPhysics().SetLayerCollision(8, 8, false);
    testsupport::Step(*engine_, 1, 0.02F);
    const Probe& probe = *a.GetComponent<Probe>();
    EXPECT_EQ(Count(probe, "Enter:B"), 0);
    EXPECT_EQ(Count(probe, "Enter:C"), 1);  // layer 0 still touches layer 8
    (void)c;
}

TEST(BoxColliderTest, PointOverlapHonoursOffsetSizeScaleAndRotation) {
    auto engine = testsupport::MakeEngine();
    GameObject& object = engine->GetScene().CreateObject("Box");
    object.SetPosition({10, 10, 0});
    // The scale stretches the offset as well as the size, so the box centre lies 2 to the right of
    // the object, not 1.
    object.SetLocalScale({2, 1, 1});
    auto& box = object.AddComponent<engine::BoxCollider2D>();
    box.size = {2, 4};
    box.offset = {1, 0};
    struct Case {
        engine::Vec2 point;
        bool inside;
    };
    // Width 2 x scale 2 = 4 around x = 10 + 1 x 2 = 12; height 4 around y = 10.
    for (const Case& c : {Case{{12, 10}, true}, Case{{10, 10}, true}, Case{{14, 12}, true},
                          Case{{9.9F, 10}, false}, Case{{14.1F, 10}, false}, Case{{12, 12.1F}, false}}) {
        // Edges count as inside: (10, 10) lies on the left side and (14, 12) is a corner.
        EXPECT_EQ(box.OverlapPoint(c.point), c.inside) << c.point.x << "," << c.point.y;
    }
    // The box turns around the object's position, not its own centre. The scaled offset (2, 0)
    // becomes (0, 2), which moves the centre from (12, 10) to (10, 12). The point (12.5, 10) was
    // inside before the turn and is now outside.
    object.SetRotation(90);
    EXPECT_TRUE(box.OverlapPoint({10, 12}));
    EXPECT_FALSE(box.OverlapPoint({12.5F, 10}));  // turned: x from 8 to 12, y from 10 to 14
}

}  // namespace
