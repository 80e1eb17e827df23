// Content that once crashed the loader (found by the fuzz targets, their inputs kept in
// tests/fixtures/fuzz/): each is now refused or read with its problems named, and leaves the scene sound.
#include "support/TestSupport.h"

#include "platform/Probe.h"
#include "platform/content/ContentLibrary.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"

#include <gtest/gtest.h>

#include <fstream>

using testsupport::Probe;

namespace {

// Hand-written JSON is given to the content loader, and the tests check which problem is named,
// where its pointer leads and what is left in the scene. LoadText writes one scene file and loads
// it into the engine's scene; an empty result means that it loaded. Templates are written on their
// own and asked for by name, directly or by a scene that places them. Where a test loads several
// good texts, it removes their objects in between, so that lookups by name find the latest ones.
class HostileContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = testsupport::TempDir("hostile-content");
        std::filesystem::create_directories(dir_ / "scenes");
        std::filesystem::create_directories(dir_ / "templates");
        engine_ = testsupport::MakeEngine(dir_);
        // The test contents name this component type, so it is registered before anything is
        // loaded.
        engine_->Types().Register<Probe>("Probe");
    }
    // The temporary stream is closed at the end of the statement, so the text is complete on disk
    // before the loader opens it.
    void Write(const std::string& file, const std::string& text) { std::ofstream(dir_ / file) << text; }
    std::vector<engine::ContentProblem> LoadText(const std::string& text) {
        Write("scenes/Hostile.json", text);
        // A new list for each load, so the counts in the tests cover that load alone.
        std::vector<engine::ContentProblem> problems;
        engine_->Content().LoadScene("Hostile", engine_->GetScene(), problems);
        return problems;
    }

    std::filesystem::path dir_;
    std::unique_ptr<engine::Engine> engine_;
};

TEST_F(HostileContentTest, ABrokenTemplateWithChildrenIsRefusedAndLeavesNothingBehind) {
    // Its children used to be looked at after their root had freed them.
    Write("templates/Broken.json", R"({"components": [{"type": "Probe", "numbr": 1}],
        "children": [{"name": "A", "children": [{"name": "A1"}]}, {"name": "B"}]})");
    // The misspelt field numbr is enough to refuse the whole template, and the problem points at
    // that field.
    EXPECT_EQ(engine_->Content().GetTemplate("Broken"), nullptr);
    ASSERT_EQ(engine_->Content().TemplateProblems("Broken").size(), 1U);
    EXPECT_EQ(engine_->Content().TemplateProblems("Broken")[0].pointer, "/components/0/numbr");
    const auto problems = LoadText(R"({"objects": [{"template": "Broken"}, {"name": "Kept"}]})");
    ASSERT_EQ(problems.size(), 1U);
    EXPECT_EQ(problems[0].pointer, "/objects/0/template");
    // Kept is fine on its own, yet it is not in the scene either: one problem refuses all of the
    // file's objects.
    EXPECT_TRUE(engine_->GetScene().Roots().empty());
}

TEST_F(HostileContentTest, ANumberBeyondTheRangeOfADoubleIsAProblemOfItsFile) {
    // The largest double is about 1.8e308, so 1e400 has no finite value to be read into.
    const auto problems = LoadText(R"({"objects": [{"name": "A", "position": [1e400, 0, 0]}]})");
    ASSERT_EQ(problems.size(), 1U);
    // Nothing stands between the two colons, where the pointer would be: this problem belongs to
    // the file as a whole.
    EXPECT_EQ(problems[0].ToString(), "scenes/Hostile.json: : a number is too large to be read");
    Write("templates/Far.json", R"({"components": [{"type": "Probe", "number": -1e999}]})");
    EXPECT_EQ(engine_->Content().GetTemplate("Far"), nullptr);
    ASSERT_EQ(engine_->Content().TemplateProblems("Far").size(), 1U);
    EXPECT_EQ(engine_->Content().TemplateProblems("Far")[0].file, "templates/Far.json");
}

TEST_F(HostileContentTest, AReferenceFieldSetAgainInTheSameFileTakesOnlyTheLaterValue) {
    // The first list's references used to be written into the storage the second list had replaced.
    const auto problems = LoadText(R"({"objects": [
        {"name": "Target", "components": [{"type": "Probe"}]},
        {"name": "Other", "components": [{"type": "Probe"}]},
        {"name": "Go",
         "components": [{"type": "Button", "onClick": [{"target": "Target", "call": "Probe.Hit"}]},
                        {"type": "Probe", "other": "Nowhere"}],
         "overrides": {"": {"Button": {"onClick": [{"target": "Other", "call": "Probe.Hit"},
                                                  {"target": "Target", "call": "Probe.Hit"},
                                                  {"target": "Other", "call": "Probe.Hit"}]},
                            "Probe": {"other": "Other"}}}}]})");
    // Nowhere names no object in this scene. That no problem is reported shows that the replaced
    // reference is not looked up any more.
    ASSERT_TRUE(problems.empty()) << problems.front().ToString();
    engine::GameObject& go = testsupport::Find(*engine_, "Go");
    engine::GameObject* target = &testsupport::Find(*engine_, "Target");
    engine::GameObject* other = &testsupport::Find(*engine_, "Other");
    const auto& onClick = go.GetComponent<engine::Button>()->onClick;
    // The override's three entries replace the component's single one; they are not added to it,
    // which would make four.
    ASSERT_EQ(onClick.size(), 3U);
    EXPECT_EQ(onClick[0].target.Get(), other);
    EXPECT_EQ(onClick[1].target.Get(), target);
    EXPECT_EQ(onClick[2].target.Get(), other);
    EXPECT_EQ(go.GetComponent<Probe>()->other.Get(), other);
}

TEST_F(HostileContentTest, AWholeNumberBeyondTheIntRangeIsAProblemAndNeverConverted) {
    // A double that large was turned into a 64-bit integer before its range was checked: undefined.
    for (const char* number : {"1e300", "-1e300", "2147483648.0", "2.5"}) {
        // 2147483648.0 is one more than the largest 32-bit integer, and 2.5 is in range but not
        // whole. Both are refused with the same message as the huge values.
        const auto problems = LoadText(
            std::string(R"({"objects": [{"name": "A", "components": [{"type": "Probe", "number": )") +
            number + "}]}]}");
        ASSERT_EQ(problems.size(), 1U) << number;
        EXPECT_EQ(problems[0].pointer, "/objects/0/components/0/number") << number;
        EXPECT_EQ(problems[0].message, "expected a whole number") << number;
        EXPECT_TRUE(engine_->GetScene().Roots().empty());
    }
    // The lowest 32-bit integer is still accepted, even written with a decimal point: the value
    // decides, not the notation.
    ASSERT_TRUE(
        LoadText(
            R"({"objects": [{"name": "A", "components": [{"type": "Probe", "number": -2147483648.0}]}]})")
            .empty());
    EXPECT_EQ(testsupport::Get<Probe>(*engine_, "A").number, INT32_MIN);
}

TEST_F(HostileContentTest, ANumberBeyondTheRangeOfAFloatIsAProblemAndNeverConverted) {
    // Such a double was converted to a float, which is undefined.
    const struct {
        const char* object;
        const char* pointer;
    } cases[] = {{R"("position": [1e39, 0, 0])", "/objects/0/position"},
                 {R"("scale": [1, -1e300])", "/objects/0/scale"},
                 {R"("rotation": -3.5e38)", "/objects/0/rotation"}};
    // The largest float is about 3.4e38. All three values are beyond it, though a double holds
    // them, so they get past the reading of the JSON and have to be caught field by field.
    for (const auto& c : cases) {
        const auto problems = LoadText(std::string(R"({"objects": [{"name": "A", )") + c.object + "}]}");
        ASSERT_EQ(problems.size(), 1U) << c.object;
        EXPECT_EQ(problems[0].pointer, c.pointer) << c.object;
        EXPECT_EQ(problems[0].message, "a number is too large to be read") << c.object;
    }
    // Numbers a float holds are read, and then refused as a place no level reaches.
    const auto problems =
        LoadText(R"({"objects": [{"name": "A", "position": [3e38, -3e38, 18446744073709551615]}]})");
    ASSERT_EQ(problems.size(), 1U);
    // The pointer names the object and not its position field, because the numbers were read and
    // the resulting place was refused.
    EXPECT_EQ(problems[0].pointer, "/objects/0");
    EXPECT_NE(problems[0].message.find("world position"), std::string::npos) << problems[0].message;
    // A million each way is still an allowed place, so the refusal above is not just a matter of
    // large numbers.
    ASSERT_TRUE(LoadText(R"({"objects": [{"name": "A", "position": [1e6, -1e6, 0.1]}]})").empty());
    EXPECT_EQ(testsupport::Find(*engine_, "A").LocalPosition(), engine::Vec3(1e6F, -1e6F, 0.1F));
}

TEST_F(HostileContentTest, AWholeNumberArgumentBeyondTheIntRangeIsHeldAtItsEnd) {
    // The argument was converted with no range check, which is undefined for a number that large.
    const struct {
        const char* argument;
        int received;
    } cases[] = {{"1e300", INT32_MAX},
                 {"-1e300", INT32_MIN},
                 {"18446744073709551615", INT32_MAX},
                 {"-9223372036854775808", INT32_MIN},
                 {"2.9", 2},
                 {"-7", -7}};
    // Other than a component's number field, a call's argument is not refused when out of range:
    // it is held at the nearest end of the int range, and 2.9 loses its fraction to become 2.
    for (const auto& c : cases) {
        const auto problems =
            LoadText(std::string(R"({"objects": [{"name": "Go", "components": [{"type": "Probe"},
            {"type": "Button", "onClick": [{"target": "Go", "call": "Probe.Add", "arg": )") +
                     c.argument + "}]}]}]}");
        ASSERT_TRUE(problems.empty()) << problems.front().ToString();
        engine::GameObject& go = testsupport::Find(*engine_, "Go");
        ASSERT_TRUE(go.GetComponent<engine::Button>()->onClick.front().Invoke(engine_->Types()));
        EXPECT_EQ(go.GetComponent<Probe>()->number, c.received) << c.argument;
        // Each round loads another object called Go; the old one has to be gone for Find to return
        // the new one with its own Probe.
        engine_->GetScene().DestroyImmediate(go);
    }
}

// An object definition nested `levels` deep below one root, innermost object carrying `inner`.
std::string Nested(int levels, const std::string& inner = "") {
    // Built with loops rather than recursion, so 20,000 levels cost this helper no stack.
    // Nested(1) is one object N with Leaf as its child, so Leaf always lies `levels` below the
    // outermost object.
    std::string text;
    for (int i = 0; i < levels; ++i) {
        text += R"({"name": "N", "children": [)";
    }
    text += "{\"name\": \"Leaf\"" + inner + "}";
    for (int i = 0; i < levels; ++i) {
        text += "]}";
    }
    return text;
}

TEST_F(HostileContentTest, NestingBeyondTheDepthLimitIsAProblemAtItsPointerInScenesAndTemplates) {
    const int limit = engine::GameObject::kMaxDepth;
    // The pointer of the object `levels` below the scene's first root.
    const auto below = [](int levels) {
        // below(2) gives /objects/0/children/0/children/0.
        std::string pointer = "/objects/0";
        for (int i = 0; i < levels; ++i) {
            pointer += "/children/0";
        }
        return pointer;
    };
    struct Case {
        int levels;
        // Just the beginning is fixed. For the very deep text the test asks that the pointer lead
        // at least 500 objects down, without settling the exact level at which reading stops.
        std::string pointerStart;
        const char* message;
    };
    // Just past the limit of objects; and deep enough to overflow any recursive walk of the JSON itself.
    for (const Case& item : {Case{limit + 40, below(limit + 1), "objects nest deeper than 256 levels"},
                             Case{20'000, below(500), "values nest deeper than"}}) {
        // The outermost object has depth 0, so with a limit of 256 the first one too deep is 257
        // steps down, which is below(limit + 1). The remaining levels add no problems of their
        // own.
        const auto problems = LoadText(R"({"objects": [)" + Nested(item.levels) + "]}");
        ASSERT_EQ(problems.size(), 1U) << item.levels;
        EXPECT_EQ(problems[0].file, "scenes/Hostile.json");
        // rfind with position 0 tests for a prefix. The printed pointer is cut to 80 characters,
        // as it can run to thousands.
        EXPECT_EQ(problems[0].pointer.rfind(item.pointerStart, 0), 0U) << problems[0].pointer.substr(0, 80);
        EXPECT_NE(problems[0].message.find(item.message), std::string::npos) << problems[0].message;
        EXPECT_TRUE(engine_->GetScene().Roots().empty());

        // The level count is part of the name, so each case asks for a template that has not been
        // loaded before.
        const std::string name = "Deep" + std::to_string(item.levels);
        Write("templates/" + name + ".json", R"({"children": [)" + Nested(item.levels) + "]}");
        EXPECT_EQ(engine_->Content().GetTemplate(name), nullptr);
        ASSERT_EQ(engine_->Content().TemplateProblems(name).size(), 1U);
        EXPECT_EQ(engine_->Content().TemplateProblems(name)[0].file, "templates/" + name + ".json");
        EXPECT_NE(engine_->Content().TemplateProblems(name)[0].message.find(item.message), std::string::npos);
    }
    // Exactly at the limit is still content.
    EXPECT_TRUE(LoadText(R"({"objects": [)" + Nested(engine::GameObject::kMaxDepth) + "]}").empty());
    // Removes the 257 nested objects before the next scene is loaded.
    engine_->GetScene().Clear();

    // A template that fits on its own but not where it is placed.
    Write("templates/Tall.json", R"({"children": [)" + Nested(200) + "]}");
    // Its leaf lies 201 below the template's root, within the limit of 256.
    ASSERT_NE(engine_->Content().GetTemplate("Tall"), nullptr);
    // The template's root is placed at depth 101, under a leaf at 100, which would put its own
    // leaf at 302. The message has to name the template, since neither file is too deep alone.
    const auto problems =
        LoadText(R"({"objects": [)" + Nested(100, R"(, "children": [{"template": "Tall"}])") + "]}");
    ASSERT_EQ(problems.size(), 1U);
    EXPECT_NE(problems[0].message.find("Tall"), std::string::npos) << problems[0].message;

    // Templates built on each other, one per level, end at the limit too.
    for (int i = 0; i < 400; ++i) {
        // Chain0 has Chain1 as its child and so on up to the empty Chain400, so the depth comes
        // from 400 small files, none of which nests deeply itself.
        Write("templates/Chain" + std::to_string(i) + ".json",
              R"({"children": [{"template": "Chain)" + std::to_string(i + 1) + R"("}]})");
    }
    Write("templates/Chain400.json", "{}");
    EXPECT_EQ(engine_->Content().GetTemplate("Chain0"), nullptr);
}

TEST_F(HostileContentTest, ObjectsCannotBeMovedBelowTheDepthLimitWhileTheGameRuns) {
    engine::Scene& scene = engine_->GetScene();
    // Starts as the root at depth 0 and moves down one level per round, ending exactly at
    // kMaxDepth.
    engine::GameObject* deepest = &scene.CreateObject("Root");
    for (int i = 0; i < engine::GameObject::kMaxDepth; ++i) {
        deepest = &scene.CreateObject("Level", deepest);
    }
    engine::GameObject& loose = scene.CreateObject("Loose");
    scene.CreateObject("Child", &loose);
    // Loose would land one below the limit. The refused move must leave it a root, as the next
    // line checks.
    EXPECT_FALSE(loose.SetParent(deepest));
    EXPECT_EQ(loose.Parent(), nullptr);
    // Two levels up is depth kMaxDepth - 2, which puts Loose at kMaxDepth - 1 and its child
    // exactly at the limit. One level lower, Loose itself would still fit but its child would not.
    EXPECT_TRUE(loose.SetParent(deepest->Parent()->Parent()));
    EXPECT_EQ(loose.Depth(), engine::GameObject::kMaxDepth - 1);
}

TEST_F(HostileContentTest, PlacementsThePhysicsCannotTakeAreProblemsOfTheirObject) {
    struct Case {
        const char* name;
        std::string objects;
        const char* pointer;
        const char* what;
    };
    // World values are what counts, not the numbers in the file: 9e5 is allowed for the parent,
    // but the child's 9e5 on top of it makes 1.8e6 and is refused at the child. In the first case
    // 5 times 1e38 is more than a float holds, and the problem names the scaled object rather than
    // the collider below it.
    const std::vector<Case> cases{
        // A huge scale above a collider makes its world position infinite.
        {"scale above a collider",
         R"({"name": "Big", "scale": [1e38, 1e38, 1], "children": [{"name": "C", "position": [5, 5, 0],
             "components": [{"type": "CircleCollider2D", "radius": 1}]}]})",
         "/objects/0", "world scale"},
        {"far position", R"({"name": "Far", "position": [1e30, 0, 0]})", "/objects/0", "world position"},
        {"child pushed out by its parent",
         R"({"name": "P", "position": [9e5, 0, 0], "children": [{"name": "C", "position": [9e5, 0, 0]}]})",
         "/objects/0/children/0", "world position"},
        {"endless turns", R"({"name": "Spun", "rotation": 1e30})", "/objects/0", "world rotation"},
    };
    for (const Case& item : cases) {
        const auto problems = LoadText(R"({"objects": [)" + item.objects + "]}");
        // One problem per case: objects below a refused one do not add more.
        ASSERT_EQ(problems.size(), 1U) << item.name;
        EXPECT_EQ(problems[0].pointer, item.pointer) << item.name;
        EXPECT_NE(problems[0].message.find(item.what), std::string::npos)
            << item.name << ": " << problems[0].message;
        EXPECT_TRUE(engine_->GetScene().Roots().empty()) << item.name;
    }
    // Inside a template the copy is named where it is placed.
    Write("templates/Huge.json", R"({"children": [{"name": "In", "scale": [1e38, 1, 1],
        "children": [{"name": "Deeper", "position": [1, 0, 0]}]}]})");
    // Refused when it is asked for, with no scene placing it; the problem points at In, which has
    // the huge scale, and not at Deeper.
    EXPECT_EQ(engine_->Content().GetTemplate("Huge"), nullptr);
    ASSERT_EQ(engine_->Content().TemplateProblems("Huge").size(), 1U);
    EXPECT_EQ(engine_->Content().TemplateProblems("Huge")[0].pointer, "/children/0");
}

}  // namespace
