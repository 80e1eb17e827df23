// A crowd of touching trigger pairs, more than fit the caches, so delivery takes the loops that fetch
// ahead: every pair must still hear its stay exactly once per step, oldest contact first, after the
// enters and before the exits, and a stay whose body a handler gives to another collider is dropped,
// just as with a few pairs.
#include "support/TestSupport.h"

#include "platform/Probe.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Random.h"
#include "platform/engine/Engine.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/TriggerGrid.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

using engine::GameObject;
using testsupport::Probe;

namespace {

// A ball touches exactly the range it is placed in (TriggerGrid.h), so which pairs touch, and since
// which step, is known without the physics.
constexpr int kColumns = 8;
constexpr int kRows = 8;
// Balls placed in the first steps, one batch a step, so the stays of a step have several ages.
constexpr int kBatch = 1100;
constexpr int kBatches = 4;
constexpr int kSteps = 7;
// The step in which a range's first stay hands a newer ball's body to a waiting collider.
constexpr int kSwapStep = 6;

struct Ball {
    GameObject* object = nullptr;
    int range = -1;  // -1: parked, far from every range
    int since = 0;   // the step its contact began
};

// A journal entry: "listener.Kind:other".
std::string Entry(const std::string& listener, const char* kind, const std::string& other) {
    return listener + "." + kind + ":" + other;
}

class TriggerCrowdDeliveryTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine_ = testsupport::MakeEngine();
        engine_->Types().Register<Probe>("Probe");
        ranges_ = triggergrid::MakeRanges(*engine_, kColumns, kRows, &journal_);
    }

    Ball& AddBall() {
        GameObject& object = triggergrid::MakeBall(*engine_, "B" + std::to_string(balls_.size()));
        object.GetComponent<Probe>()->journal = &journal_;
        balls_.push_back({&object, -1, 0});
        Park(balls_.back());
        return balls_.back();
    }

    void Park(Ball& ball) {
        ball.range = -1;
        ball.object->SetPosition({static_cast<float>(parked_++) * 3, -100, 0});
    }

    // Anywhere up to 0.7 from the range's centre along each axis: a ball kept in its range still moves
    // out of its fattened box most steps, so the broad phase finds its pair again.
    void Place(Ball& ball, int range, int step) {
        if (ball.range != range) {
            ball.since = step;
        }
        ball.range = range;
        const engine::Vec3 centre = ranges_[static_cast<std::size_t>(range)]->Position();
        const auto offset = [this] { return random_.Range(-0.7F, 0.7F); };
        const float dx = offset();
        const float dy = offset();
        ball.object->SetPosition({centre.x + dx, centre.y + dy, 0});
    }

    int AnyRange() { return random_.Range(0, kColumns * kRows); }

    std::unique_ptr<engine::Engine> engine_;
    std::vector<GameObject*> ranges_;
    std::vector<Ball> balls_;
    std::vector<std::string> journal_;
    int parked_ = 0;
    engine::Random random_{2027};
};

TEST_F(TriggerCrowdDeliveryTest, EachPairHearsOneStayPerStepOldestFirstBetweenEntersAndExits) {
    balls_.reserve(kBatch * kBatches + 1);
    for (int i = 0; i < kBatch * kBatches; ++i) {
        AddBall();
    }
    // Waits switched off, far from every range, for the body the swap frees.
    Ball& arriving = AddBall();
    arriving.object->GetComponent<engine::CircleCollider2D>()->SetEnabled(false);
    Ball* leaving = nullptr;
    bool swapped = false;
    std::size_t fewestTouching = SIZE_MAX;

    for (int step = 1; step <= kSteps; ++step) {
        std::map<std::string, int> exits;  // ball -> the range it left
        for (std::size_t i = 0; i + 1 < balls_.size(); ++i) {
            Ball& ball = balls_[i];
            if (step <= kBatches) {
                if (i / kBatch == static_cast<std::size_t>(step - 1)) {
                    Place(ball, AnyRange(), step);
                } else if (ball.range >= 0) {
                    Place(ball, ball.range, step);
                }
                continue;
            }
            if (&ball == leaving) {
                continue;
            }
            const int roll = random_.Range(0, 100);
            if (ball.range >= 0 && roll < 3) {
                exits[ball.object->Name()] = ball.range;
                Park(ball);
            } else if (ball.range >= 0 && roll < 6) {
                exits[ball.object->Name()] = ball.range;
                Place(ball, (ball.range + 1) % (kColumns * kRows), step);
            } else if (ball.range >= 0) {
                Place(ball, ball.range, step);
            } else if (roll < 30) {
                Place(ball, AnyRange(), step);
            }
        }

        // The swap's stay handler runs on the oldest pair's range, which hears its stay first; the
        // leaving ball's contact is among the newest, so its stay would come late in the crowd's loop.
        if (step == kSwapStep) {
            for (Ball& ball : balls_) {
                if (ball.range >= 0 && ball.since == step - 1) {
                    leaving = &ball;
                }
            }
            ASSERT_NE(leaving, nullptr);
            int oldest = kSteps;
            for (const Ball& ball : balls_) {
                if (ball.range >= 0 && &ball != leaving) {
                    oldest = std::min(oldest, ball.since);
                }
            }
            for (GameObject* range : ranges_) {
                range->GetComponent<Probe>()->onContact = [&, oldest](Probe&, const std::string& what,
                                                                      engine::Collider2D& other) {
                    if (swapped || what != "Stay") {
                        return;
                    }
                    const auto ball = std::find_if(balls_.begin(), balls_.end(), [&other](const Ball& b) {
                        return b.object == &other.Object();
                    });
                    ASSERT_NE(ball, balls_.end());
                    EXPECT_EQ(ball->since, oldest) << "the first stay is not of the oldest contact";
                    swapped = true;
                    leaving->object->GetComponent<engine::CircleCollider2D>()->SetEnabled(false);
                    arriving.object->GetComponent<engine::CircleCollider2D>()->SetEnabled(true);
                };
            }
        }

        // What each side should hear: enters of new contacts, one stay per touching pair and exits of
        // contacts that ended. The leaving ball's contact still touches this step, but its stay goes
        // with its body, and it leaves at the next delivery. Owed: how many more times each entry should
        // be heard than it was; age: the step a stay's contact began.
        std::unordered_map<std::string, int> owed;
        std::unordered_map<std::string, int> age;
        const auto both = [&owed](const std::string& range, const std::string& ball, const char* kind) {
            ++owed[Entry(range, kind, ball)];
            ++owed[Entry(ball, kind, range)];
        };
        if (step == kSwapStep + 1) {
            both(ranges_[static_cast<std::size_t>(leaving->range)]->Name(), leaving->object->Name(), "Exit");
            leaving->range = -1;
        }
        for (const Ball& ball : balls_) {
            if (ball.range < 0) {
                continue;
            }
            const std::string& name = ball.object->Name();
            const std::string& range = ranges_[static_cast<std::size_t>(ball.range)]->Name();
            if (ball.since == step) {
                both(range, name, "Enter");
            }
            if (step != kSwapStep || &ball != leaving) {
                both(range, name, "Stay");
            }
            age[Entry(range, "Stay", name)] = ball.since;
            age[Entry(name, "Stay", range)] = ball.since;
        }
        for (const auto& [ball, range] : exits) {
            both(ranges_[static_cast<std::size_t>(range)]->Name(), ball, "Exit");
        }

        journal_.clear();
        testsupport::Step(*engine_, 1, engine::Time::kPhysicsStep);
        ASSERT_EQ(engine_->GetPhysics().StepsRun(), 1);
        if (step >= kBatches) {
            fewestTouching = std::min(fewestTouching, engine_->GetPhysics().ContactCount());
        }

        // Enters, then stays by the step their contact began, then exits; each as often as owed, so a
        // stay heard twice or not at all shows.
        std::vector<std::pair<int, int>> places;
        std::vector<const std::string*> heard;
        for (const std::string& entry : journal_) {
            const std::size_t dot = entry.find('.');
            if (entry.find(':', dot) == std::string::npos) {
                continue;
            }
            const int kind = entry.compare(dot + 1, 6, "Enter:") == 0  ? 0
                             : entry.compare(dot + 1, 5, "Stay:") == 0 ? 1
                                                                       : 2;
            const auto since = kind == 1 ? age.find(entry) : age.end();
            places.emplace_back(kind, since != age.end() ? since->second : 0);
            heard.push_back(&entry);
            --owed[entry];
        }
        const auto later = std::is_sorted_until(places.begin(), places.end());
        EXPECT_TRUE(later == places.end())
            << "step " << step << ": " << *heard[static_cast<std::size_t>(later - places.begin())]
            << " out of order";
        for (const auto& [entry, count] : owed) {
            ASSERT_EQ(count, 0) << "step " << step << ": " << entry
                                << (count > 0 ? " not heard" : " heard too often");
        }
        if (step == kSwapStep) {
            ASSERT_TRUE(swapped);
        }
    }
    // From the last batch on, the crowd is beyond what the caches hold.
    EXPECT_GT(fewestTouching, 4096U);
}

}  // namespace
