// The physics step number names the step whose contacts are being delivered; results worked out once
// per step are told apart by it, so it must differ between the steps of one frame and stand still
// while the game is stopped.
#include "support/TestSupport.h"

#include "platform/Probe.h"
#include "platform/content/ContentLibrary.h"
#include "platform/engine/Engine.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

TEST(PhysicsStepNumberTest, EachStepOfAFrameHasItsOwnNumberAndAStoppedGameNone) {
    auto engine = testsupport::MakeEngine();
    engine->Types().Register<testsupport::Probe>("Probe");
    engine::GameObject& range = engine->GetScene().CreateObject("Range");
    auto& probe = range.AddComponent<testsupport::Probe>();
    range.AddComponent<engine::CircleCollider2D>().radius = 2;
    engine->GetScene().Instantiate(*engine->Content().GetTemplate("TriggerBall"), engine::Vec3(0.5F, 0, 0),
                                   0);
    std::vector<std::uint64_t> seen;
    probe.onContact = [&](testsupport::Probe& self, const std::string& what, engine::Collider2D&) {
        if (what == "Stay") {
            seen.push_back(self.GetEngine().GetPhysics().StepNumber());
        }
    };
    // Three steps in one frame.
    testsupport::Step(*engine, 1, 0.06F);
    ASSERT_EQ(seen.size(), 3U);
    EXPECT_LT(seen[0], seen[1]);
    EXPECT_LT(seen[1], seen[2]);
    const std::uint64_t last = engine->GetPhysics().StepNumber();
    EXPECT_EQ(last, seen[2]);

    engine->GetTime().SetTimeScale(0);
    testsupport::Step(*engine, 5, 0.06F);
    EXPECT_EQ(engine->GetPhysics().StepNumber(), last);
    engine->GetTime().SetTimeScale(1);
    testsupport::Step(*engine, 1, 0.02F);
    ASSERT_EQ(seen.size(), 4U);
    EXPECT_GT(seen[3], last);
}

}  // namespace
