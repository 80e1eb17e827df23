// Spawning copies a template's tree: every authored field of every component of every shipped template
// must come along, or a spawned enemy, defender or projectile quietly behaves unlike its template.
#include "support/TestSupport.h"

#include "platform/content/ContentLibrary.h"
#include "platform/content/TypeRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

namespace {

// References name objects by path; their ids differ between a template and its copy.
nlohmann::json WithoutIds(nlohmann::json value) {
    if (value.is_object()) {
        value.erase("id");
    }
    if (value.is_structured()) {
        for (auto& element : value) {
            element = WithoutIds(element);
        }
    }
    return value;
}

void ExpectSameAuthoredFields(engine::Engine& engine, const engine::GameObject& original,
                              const engine::GameObject& copy) {
    ASSERT_EQ(original.Components().size(), copy.Components().size()) << original.Path();
    for (std::size_t i = 0; i < original.Components().size(); ++i) {
        const engine::Component& from = *original.Components()[i];
        const engine::Component& to = *copy.Components()[i];
        const engine::TypeInfo* type = engine.Types().Find(from.Kind());
        ASSERT_NE(type, nullptr);
        for (const engine::FieldInfo& field : type->fields) {
            if (field.authored) {
                EXPECT_EQ(WithoutIds(testsupport::Field(engine, to, field.name)),
                          WithoutIds(testsupport::Field(engine, from, field.name)))
                    << original.Path() << " " << type->name << "." << field.name;
            }
        }
    }
    ASSERT_EQ(original.ChildCount(), copy.ChildCount()) << original.Path();
    for (std::size_t i = 0; i < original.ChildCount(); ++i) {
        ExpectSameAuthoredFields(engine, *original.Child(i), *copy.Child(i));
    }
}

TEST(TemplateCopyTest, EveryShippedTemplateCopiesEveryAuthoredField) {
    auto engine = testsupport::MakeEngine(testsupport::ContentDir());
    int templates = 0;
    for (const auto& entry : std::filesystem::directory_iterator(testsupport::ContentDir() / "templates")) {
        if (entry.path().extension() != ".json") {
            continue;
        }
        const std::string name = entry.path().stem().string();
        const engine::Template* source = engine->Content().GetTemplate(name);
        ASSERT_NE(source, nullptr) << name;
        // A copy into template storage: nothing wakes up, so no component changes its fields on waking.
        const engine::GameObject& copy = engine->GetScene().CloneUnder(*source->Root(), nullptr, true);
        ExpectSameAuthoredFields(*engine, *source->Root(), copy);
        ++templates;
    }
    EXPECT_GT(templates, 0);
}

}  // namespace
