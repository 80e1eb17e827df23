// Every reflected field of every shipped scene, in play, streams into the state digest exactly the JSON
// text it saves: a field type whose digest bytes differ from its text would change every digest of the
// game, and no stored replay or trace would play again.
#include "support/TestSupport.h"

#include "platform/content/TypeRegistry.h"
#include "platform/scene/Scene.h"
#include "platform/scenes/SceneManager.h"
#include "platform/state/StateHasher.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class StateFields : public testing::TestWithParam<std::string> {};

TEST_P(StateFields, EveryFieldStreamsTheTextItSaves) {
    auto engine = testsupport::MakeEngine(testsupport::ContentDir());
    ASSERT_TRUE(engine->GetSceneManager().LoadNow(GetParam()));
    // Enemies on the road, spawned objects and running animations by then.
    testsupport::StepSeconds(*engine, 20);
    engine::StateHasher hasher;
    std::string text;
    int fields = 0;
    for (const engine::GameObject* object : engine->GetScene().AllObjects()) {
        for (const auto& component : object->Components()) {
            const engine::TypeInfo* type = engine->Types().Find(component->Kind());
            ASSERT_NE(type, nullptr) << object->Path();
            for (const engine::FieldInfo& field : type->fields) {
                hasher.Start(engine::StateHasher::kFnvOffset, &text);
                field.hash(*component, hasher);
                const std::string saved = field.save(*component, hasher.References())
                                              .dump(-1, ' ', false, engine::json::error_handler_t::replace);
                ASSERT_EQ(text, saved) << object->Path() << ": " << type->name << "." << field.name;
                ++fields;
            }
        }
    }
    EXPECT_GT(fields, 0);
}

INSTANTIATE_TEST_SUITE_P(Scenes, StateFields,
                         testing::Values("MainMenu", "LevelSelection", "HelpLevel", "Level5", "Level15"),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
