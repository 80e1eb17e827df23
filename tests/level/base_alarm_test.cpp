// The base reacts when it loses health: it shakes sideways and flashes for a moment on game time, then
// stands exactly where the level put it, in its own colour.
#include "support/TestSupport.h"

#include "level/UIEnvironment.h"
#include "platform/engine/Engine.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scenes/SceneManager.h"
#include "platform/time/Time.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(BaseAlarmShake, TheBaseShakesAndFlashesOnALossThenRestsWhereItWas) {
    auto engine = testsupport::MakeEngine(testsupport::ContentDir());
    ASSERT_TRUE(engine->GetSceneManager().LoadNow("Level1"));
    testsupport::Step(*engine, 2);
    engine::GameObject& base = testsupport::Find(*engine, "Base");
    const auto* sprite = base.GetComponent<engine::SpriteRenderer>();
    const engine::Vec3 rest = base.LocalPosition();
    const engine::Color colour = sprite->colour;

    engine->GetScene().FindFirst<game::UIEnvironment>()->SetHealthText(1);
    float widest = 0;
    bool flashed = false;
    for (int frame = 0; frame < 10; ++frame) {
        testsupport::Step(*engine);
        widest = std::max(widest, std::abs(base.LocalPosition().x - rest.x));
        flashed = flashed || !(sprite->colour == colour);
        EXPECT_EQ(base.LocalPosition().y, rest.y);
    }
    EXPECT_GT(widest, 0.02F);
    EXPECT_TRUE(flashed);

    // Paused mid-shake, the base holds still.
    engine->GetScene().FindFirst<game::UIEnvironment>()->SetHealthText(1);
    testsupport::Step(*engine, 3);
    engine->GetTime().SetTimeScale(0);
    const engine::Vec3 frozen = base.LocalPosition();
    testsupport::StepSeconds(*engine, 1);
    EXPECT_EQ(base.LocalPosition().x, frozen.x);

    engine->GetTime().SetTimeScale(1);
    testsupport::StepSeconds(*engine, 1);
    EXPECT_EQ(base.LocalPosition().x, rest.x);
    EXPECT_EQ(sprite->colour, colour);
}

}  // namespace
