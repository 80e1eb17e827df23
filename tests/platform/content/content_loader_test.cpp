// Loading content: every kind of mistake is reported with its file and JSON pointer, nothing loads
// from a broken file, and template instances take their overrides.
#include "support/TestSupport.h"

#include "platform/Probe.h"
#include "platform/content/ContentLibrary.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Scene.h"

#include <gtest/gtest.h>

#include <fstream>

using nlohmann::json;
using testsupport::Probe;

namespace {

// Each test gets its own fixture object, with a content folder and an engine built on it. Tests
// write JSON into that folder and then load it through the engine, so the files must be on disk
// before the load.
class ContentTest : public ::testing::Test {
protected:
    // The folders come first because an output stream does not create missing directories, and
    // Write would then fail without a word.
    void SetUp() override {
        dir_ = testsupport::TempDir("content");
        std::filesystem::create_directories(dir_ / "scenes");
        std::filesystem::create_directories(dir_ / "templates");
        std::filesystem::create_directories(dir_ / "art");
        // Several tests lean on this shape: a root Probe with number 7 and one child, Label, with
        // a Probe of its own.
        Write("templates/Ball.json", R"({"components": [{"type": "Probe", "number": 7}],
                                         "children": [{"name": "Label", "components": [{"type": "Probe"}]}]})");
        std::ofstream(dir_ / "art" / "ball.png") << "png";
        engine_ = testsupport::MakeEngine(dir_);
        // The JSON names component kinds as text, so "Probe" has to be registered before the first
        // load that mentions it.
        engine_->Types().Register<Probe>("Probe");
    }
    // The temporary stream closes at the end of the statement, so the text is written out before
    // the caller goes on. An existing file of that name is replaced.
    void Write(const std::string& file, const std::string& text) { std::ofstream(dir_ / file) << text; }
    // Loads into the engine's live scene without clearing it, so objects from successive calls add
    // up. The result of LoadScene is dropped; callers judge by the problems alone.
    std::vector<engine::ContentProblem> LoadText(const std::string& name, const std::string& text) {
        Write("scenes/" + name + ".json", text);
        std::vector<engine::ContentProblem> problems;
        engine_->Content().LoadScene(name, engine_->GetScene(), problems);
        return problems;
    }

    std::filesystem::path dir_;
    std::unique_ptr<engine::Engine> engine_;
};

TEST_F(ContentTest, EachKindOfMistakeNamesTheFileAndThePointer) {
    struct Case {
        const char* what;
        const char* text;
        // Compared exactly. An empty pointer means the document as a whole, as with bad syntax or
        // a top level that is not an object.
        const char* pointer;
        // Only a part of the reported message, so the wording around it may vary.
        const char* message;
    };
    // Indexes in the pointers count from 0. In the dangling reference B exists but has no child C,
    // so the path fails at its second step; likewise the Ball template has a Label but no Nose.
    const Case cases[] = {
        {"bad syntax", R"({"objects": [ {"name": "A",, } ]})", "", "syntax error at line 1"},
        {"unknown component", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
         "/objects/0/components/0/type", "unknown component kind \"Nope\""},
        {"unknown field", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "speed": 3}]}]})",
         "/objects/0/components/0/speed", "Probe has no field \"speed\""},
        {"wrong type", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "number": "x"}]}]})",
         "/objects/0/components/0/number", "expected a whole number"},
        {"dangling reference",
         R"({"objects": [{"name": "A", "components": [{"type": "Probe", "other": "B/C"}]}, {"name": "B"}]})",
         "/objects/0/components/0/other", "no object at path \"B/C\""},
        {"missing template", R"({"objects": [{"template": "Cube"}]})", "/objects/0/template",
         "no template named \"Cube\""},
        {"missing template field",
         R"({"objects": [{"name": "A", "components": [{"type": "Probe", "spawn": "Cube"}]}]})",
         "/objects/0/components/0/spawn", "no template named \"Cube\""},
        {"unknown object key", R"({"objects": [{"name": "A", "colour": 3}]})", "/objects/0/colour",
         "unknown key of an object"},
        {"bad override path",
         R"({"objects": [{"template": "Ball", "overrides": {"Nose": {"Probe": {"number": 1}}}}]})",
         "/objects/0/overrides/Nose", "the instance has no object at \"Nose\""},
        {"bad binding",
         R"({"objects": [{"name": "A", "components": [{"type": "Button", "onClick": [{"target": "A", "call": "Probe.Fly"}]}]}]})",
         "/objects/0/components/0/onClick/0/call", "Probe has no operation \"Fly\""},
        {"missing picture",
         R"({"objects": [{"name": "A", "components": [{"type": "Image", "sprite": "cube.png"}]}]})",
         "/objects/0/components/0/sprite", "no picture named \"cube.png\""},
        {"not a scene", R"([1, 2])", "", "expected {\"objects\": [...]}"},
    };
    int index = 0;
    for (const Case& c : cases) {
        // A name for each case, Case0, Case1 and so on, ties the reported file to the case that
        // wrote it.
        const std::string name = "Case" + std::to_string(index++);
        const auto problems = LoadText(name, c.text);
        // Must stop the test here: calling front() on an empty vector below would be undefined.
        ASSERT_FALSE(problems.empty()) << c.what;
        EXPECT_EQ(problems.front().file, "scenes/" + name + ".json") << c.what;
        EXPECT_EQ(problems.front().pointer, c.pointer) << c.what;
        EXPECT_NE(problems.front().message.find(c.message), std::string::npos)
            << c.what << ": " << problems.front().message;
    }
    // Nothing of the broken files entered the scene.
    EXPECT_TRUE(engine_->GetScene().Roots().empty());
}

// Expects three problems: number is not a whole number, speed is no field of Probe, and Ghost is
// no known kind. The first two share one component, so checking has to go on after a bad field.
TEST_F(ContentTest, EveryProblemOfAFileIsListed) {
    const auto problems = LoadText("Many", R"({"objects": [
        {"name": "A", "components": [{"type": "Probe", "number": true, "speed": 1}]},
        {"name": "B", "components": [{"type": "Ghost"}]}]})");
    EXPECT_EQ(problems.size(), 3U);
}

TEST_F(ContentTest, InstancesTakeOverridesAndKeepTheirOwnReferences) {
    // In the overrides the key "" stands for the instance's root and "Label" for its child. The
    // reference "Red/Label" uses the name given to the instance, not the template's.
    const auto problems = LoadText("Good", R"({"objects": [
        {"template": "Ball", "name": "Red", "position": [1, 2, 0],
         "overrides": {"": {"Probe": {"number": 3, "other": "Red/Label"}}, "Label": {"active": false}}},
        {"template": "Ball"}]})");
    ASSERT_TRUE(problems.empty()) << problems.front().ToString();
    engine::GameObject& red = testsupport::Find(*engine_, "Red");
    EXPECT_EQ(red.GetComponent<Probe>()->number, 3);
    EXPECT_EQ(red.GetComponent<Probe>()->other.Get(), red.FindChild("Label"));
    EXPECT_FALSE(red.FindChild("Label")->ActiveSelf());
    EXPECT_EQ(red.Position(), engine::Vec3(1, 2, 0));
    // The second instance has no name of its own and is found under the template's. Its 7 shows
    // that Red's override to 3 did not reach the shared template.
    EXPECT_EQ(testsupport::Find(*engine_, "Ball").GetComponent<Probe>()->number, 7);
}

TEST_F(ContentTest, BrokenTemplatesAreReportedInTheirOwnFileAndCheckAllFindsEverything) {
    // 1.5 is a number but not a whole one, so the template is refused, and the scene Uses that
    // builds on it then gets a problem of its own.
    Write("templates/Broken.json", R"({"components": [{"type": "Probe", "number": 1.5}]})");
    Write("templates/Loop.json", R"({"template": "Loop"})");
    Write("scenes/Uses.json", R"({"objects": [{"template": "Broken"}]})");
    Write("scenes/Fine.json", R"({"objects": [{"template": "Ball"}]})");
    // Uses is not in the list passed here, yet its problem is expected below, so the check also
    // covers scenes found in the folder. The list adds those that must exist, such as Absent.
    const auto problems = engine_->Content().CheckAll({"Fine", "Absent"});
    std::vector<std::string> lines;
    for (const auto& p : problems) {
        lines.push_back(p.ToString());
    }
    // Looks for the text anywhere in any line, so neither the order of the problems nor extra ones
    // matter. An empty pointer shows up as ": :" in the expected lines.
    const auto has = [&](const std::string& text) {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.find(text) != std::string::npos; });
    };
    EXPECT_TRUE(has("templates/Broken.json: /components/0/number: expected a whole number"));
    EXPECT_TRUE(has("templates/Loop.json: : the template is built on itself"));
    EXPECT_TRUE(has("scenes/Uses.json: /objects/0/template: no template named \"Broken\""));
    EXPECT_TRUE(has("scenes/Absent.json: : the scene of the build list is missing"));
    EXPECT_FALSE(has("Fine.json"));
    // The check leaves the live scene alone.
    EXPECT_TRUE(engine_->GetScene().Roots().empty());
}

// The names climb out with "..". A refusal looks different at each entry point: false from
// LoadScene and AssetExists, null from GetTemplate.
TEST_F(ContentTest, NamesCannotEscapeTheContentFolder) {
    std::vector<engine::ContentProblem> problems;
    EXPECT_FALSE(engine_->Content().LoadScene("../secret", engine_->GetScene(), problems));
    EXPECT_EQ(engine_->Content().GetTemplate("../../etc/passwd"), nullptr);
    EXPECT_FALSE(engine_->Content().AssetExists(engine::AssetKind::Picture, "../scenes/Good.json"));
}

TEST_F(ContentTest, AKeptSceneIsLoadedAsFirstReadAndOneThatDidNotReadIsReadAgain) {
    engine_->Content().KeepSceneDocuments();
    EXPECT_TRUE(LoadText("Kept", R"({"objects": [{"name": "First"}]})").empty());
    // The file now says Second, but the document kept from the first load is used, so a second
    // First joins the scene.
    EXPECT_TRUE(LoadText("Kept", R"({"objects": [{"name": "Second"}]})").empty());
    EXPECT_EQ(engine_->GetScene().FindAllByName("First").size(), 2U);
    EXPECT_TRUE(engine_->GetScene().FindAllByName("Second").empty());

    // The text is cut off and does not parse, so nothing is kept under this name and the next call
    // reads the corrected file. The failed load adds no object, hence the count of 1.
    EXPECT_FALSE(LoadText("Mended", R"({"objects": [)").empty());
    EXPECT_TRUE(LoadText("Mended", R"({"objects": [{"name": "Mended"}]})").empty());
    EXPECT_EQ(engine_->GetScene().FindAllByName("Mended").size(), 1U);
}

}  // namespace
