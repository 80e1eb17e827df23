// A crowd of trigger contacts where a good share is replaced on every step, so the contacts are laid out
// afresh again and again: every range and every ball must still hear exactly the pairs that touch, in
// the order the physics promises (enters, then stays oldest contact first, then exits).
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
#include <array>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

using engine::GameObject;
using testsupport::Probe;

namespace {

// Parked balls sit far from every range: a contact exists exactly while its ball is inside its range
// (TriggerGrid.h), so which pairs touch, and since which step, is known without the physics.
constexpr int kColumns = 8;
constexpr int kRows = 6;
constexpr int kBalls = 1000;
constexpr int kPlacedAtStart = 780;
constexpr int kSteps = 12;

struct Ball {
    GameObject* object = nullptr;
    std::string name;
    int range = -1;  // -1: parked
    bool enabled = true;
};

// What a component heard in one step, and the event's place in the order: enters first, then stays
// by the step their contact began, then exits; a collider switched off hears its exits newest contact
// first. Events whose place is the same (pairs that began in the same step, exits of pairs that ended
// one by one) have no order among themselves that the game relies on, so they are compared as a set.
struct Heard {
    int kind;  // 0 enter, 1 stay, 2 exit
    int place;
    std::string name;
    bool operator<(const Heard& other) const {
        return std::tie(kind, place, name) < std::tie(other.kind, other.place, other.name);
    }
    bool operator==(const Heard& other) const {
        return kind == other.kind && place == other.place && name == other.name;
    }
};

std::ostream& operator<<(std::ostream& out, const Heard& heard) {
    static const std::array<const char*, 3> kKinds{"Enter", "Stay", "Exit"};
    return out << kKinds.at(static_cast<std::size_t>(heard.kind)) << ":" << heard.name << " (place "
               << heard.place << ")";
}

std::vector<std::string> TakeContactEvents(Probe& probe) {
    std::vector<std::string> taken;
    for (const std::string& event : probe.events) {
        if (event.find(':') != std::string::npos) {
            taken.push_back(event);
        }
    }
    probe.events.clear();
    return taken;
}

class TriggerContactChurnTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine_ = testsupport::MakeEngine();
        engine_->Types().Register<Probe>("Probe");
        ranges_ = triggergrid::MakeRanges(*engine_, kColumns, kRows);
        rangeOn_.assign(ranges_.size(), true);
        for (int i = 0; i < kBalls; ++i) {
            AddBall(i < kPlacedAtStart ? random_.Range(0, kColumns * kRows) : -1);
        }
    }

    void AddBall(int range) {
        Ball ball;
        ball.name = "B" + std::to_string(made_++);
        ball.object = &triggergrid::MakeBall(*engine_, ball.name);
        balls_.push_back(ball);
        Place(balls_.back(), range);
    }

    // Inside a range, up to 0.7 from its centre along each axis, or parked in a row far below them all.
    void Place(Ball& ball, int range) {
        ball.range = range;
        if (range < 0) {
            ball.object->SetPosition({static_cast<float>(made_ * 3), -100, 0});
            return;
        }
        const engine::Vec3 centre = ranges_[static_cast<std::size_t>(range)]->Position();
        const auto offset = [this] { return static_cast<float>(random_.Range(0, 201)) / 100.0F - 1.0F; };
        const float dx = offset();
        const float dy = offset();
        ball.object->SetPosition({centre.x + dx * 0.7F, centre.y + dy * 0.7F, 0});
    }

    // About a third of the pairs change each step: a few ranges are switched off and on, balls leave
    // their range, are switched off and on, come back into another range, and parked ones are destroyed
    // while new ones are made.
    void Churn() {
        switchedOff_.assign(ranges_.size(), false);
        for (std::size_t i = 0; i < ranges_.size(); ++i) {
            const int roll = random_.Range(0, 100);
            if (rangeOn_[i] ? roll < 6 : roll < 50) {
                rangeOn_[i] = !rangeOn_[i];
                switchedOff_[i] = !rangeOn_[i];
                ranges_[i]->GetComponent<engine::CircleCollider2D>()->SetEnabled(rangeOn_[i]);
            }
        }
        std::vector<Ball> kept;
        for (Ball& ball : balls_) {
            const int roll = random_.Range(0, 100);
            if (!ball.enabled) {
                if (roll < 50) {
                    ball.object->GetComponent<engine::CircleCollider2D>()->SetEnabled(true);
                    ball.enabled = true;
                }
            } else if (ball.range >= 0) {
                if (roll < 15) {
                    Place(ball, -1);
                } else if (roll < 25) {
                    ball.object->GetComponent<engine::CircleCollider2D>()->SetEnabled(false);
                    ball.enabled = false;
                } else if (roll < 30) {
                    Place(ball, random_.Range(0, kColumns * kRows));
                }
            } else if (roll < 8) {
                engine_->GetScene().Destroy(ball.object);
                continue;
            } else if (roll < 50) {
                Place(ball, random_.Range(0, kColumns * kRows));
            }
            kept.push_back(ball);
        }
        balls_ = std::move(kept);
        for (int i = 0; i < 20; ++i) {
            AddBall(random_.Range(0, kColumns * kRows));
        }
    }

    std::unique_ptr<engine::Engine> engine_;
    std::vector<GameObject*> ranges_;
    std::vector<bool> rangeOn_;
    std::vector<bool> switchedOff_;  // in this step's churn
    std::vector<Ball> balls_;
    int made_ = 0;
    engine::Random random_{12345};
};

TEST_F(TriggerContactChurnTest, EveryComponentHearsExactlyThePairsThatTouchInOrder) {
    // Pair (range, ball name) -> the step its contact began.
    std::map<std::pair<int, std::string>, int> touching;
    std::size_t fewestContacts = SIZE_MAX;
    for (int step = 1; step <= kSteps; ++step) {
        switchedOff_.assign(ranges_.size(), false);
        if (step > 1) {
            Churn();
        }
        std::map<std::pair<int, std::string>, int> now;
        for (const Ball& ball : balls_) {
            if (ball.enabled && ball.range >= 0 && rangeOn_[static_cast<std::size_t>(ball.range)]) {
                const auto pair = std::make_pair(ball.range, ball.name);
                const auto was = touching.find(pair);
                now[pair] = was != touching.end() ? was->second : step;
            }
        }
        std::map<std::string, std::vector<Heard>> expected;
        const auto expect = [&expected, this](int range, const std::string& ball, int kind, int since) {
            const std::string& rangeName = ranges_[static_cast<std::size_t>(range)]->Name();
            const bool gone = kind == 2 && switchedOff_[static_cast<std::size_t>(range)];
            expected[rangeName].push_back({kind, kind == 1 ? since : gone ? -since : 0, ball});
            expected[ball].push_back({kind, kind == 1 ? since : 0, rangeName});
        };
        for (const auto& [pair, since] : now) {
            if (since == step) {
                expect(pair.first, pair.second, 0, since);
            }
            expect(pair.first, pair.second, 1, since);
        }
        for (const auto& [pair, since] : touching) {
            if (!now.contains(pair)) {
                expect(pair.first, pair.second, 2, since);
            }
        }
        touching = std::move(now);

        testsupport::Step(*engine_, 1, engine::Time::kPhysicsStep);
        ASSERT_EQ(engine_->GetPhysics().StepsRun(), 1);
        fewestContacts = std::min(fewestContacts, engine_->GetPhysics().ContactCount());

        std::vector<Probe*> listeners;
        for (GameObject* range : ranges_) {
            listeners.push_back(range->GetComponent<Probe>());
        }
        for (const Ball& ball : balls_) {
            listeners.push_back(ball.object->GetComponent<Probe>());
        }
        for (Probe* probe : listeners) {
            const std::string& name = probe->Object().Name();
            std::vector<Heard>& wanted = expected[name];
            std::map<std::pair<int, std::string>, int> placeOf;
            for (const Heard& heard : wanted) {
                placeOf[{heard.kind, heard.name}] = heard.place;
            }
            std::vector<Heard> heard;
            for (const std::string& event : TakeContactEvents(*probe)) {
                const std::size_t colon = event.find(':');
                const std::string word = event.substr(0, colon);
                const int kind = word == "Enter" ? 0 : word == "Stay" ? 1 : 2;
                const std::string other = event.substr(colon + 1);
                const auto place = placeOf.find({kind, other});
                heard.push_back({kind, place != placeOf.end() ? place->second : 0, other});
            }
            const auto later =
                std::is_sorted_until(heard.begin(), heard.end(), [](const Heard& a, const Heard& b) {
                    return std::tie(a.kind, a.place) < std::tie(b.kind, b.place);
                });
            EXPECT_TRUE(later == heard.end())
                << name << " at step " << step << " heard " << *later << " out of order";
            std::sort(heard.begin(), heard.end());
            std::sort(wanted.begin(), wanted.end());
            ASSERT_EQ(heard, wanted) << name << " at step " << step;
        }
    }
    // The crowd stays large enough that the contacts are laid out again as they are replaced.
    EXPECT_GE(fewestContacts, 512U);
}

}  // namespace
