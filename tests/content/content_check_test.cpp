// `pathguard --check-content`: clean on the shipped content, and on a copy broken in one place per kind
// of problem it lists each one with its file and the JSON pointer of the field at fault.
#include "support/DriverProcess.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

json ReadJson(const fs::path& path) {
    std::ifstream in(path);
    return json::parse(in);
}

void WriteJson(const fs::path& path, const json& document) {
    std::ofstream out(path);
    out << document.dump(1) << '\n';
}

// The pointer of the first component of that kind in a scene document, objects searched depth first.
std::optional<std::string> FindComponent(const json& object, const std::string& pointer,
                                         const std::string& kind) {
    if (object.contains("components")) {
        for (std::size_t i = 0; i < object["components"].size(); ++i) {
            if (object["components"][i].value("type", "") == kind) {
                return pointer + "/components/" + std::to_string(i);
            }
        }
    }
    if (object.contains("children")) {
        for (std::size_t i = 0; i < object["children"].size(); ++i) {
            if (auto found =
                    FindComponent(object["children"][i], pointer + "/children/" + std::to_string(i), kind)) {
                return found;
            }
        }
    }
    return std::nullopt;
}

std::string ComponentIn(const json& scene, const std::string& kind) {
    for (std::size_t i = 0; i < scene["objects"].size(); ++i) {
        if (auto found = FindComponent(scene["objects"][i], "/objects/" + std::to_string(i), kind)) {
            return *found;
        }
    }
    ADD_FAILURE() << "no " << kind << " in the scene";
    return "";
}

std::string ObjectNamed(const json& scene, const std::string& name) {
    for (std::size_t i = 0; i < scene["objects"].size(); ++i) {
        if (scene["objects"][i].value("name", "") == name) {
            return "/objects/" + std::to_string(i);
        }
    }
    ADD_FAILURE() << "no object " << name << " in the scene";
    return "";
}

struct CheckRun {
    int status = 0;
    std::string out;
};

CheckRun CheckContent(const fs::path& content) {
    CheckRun run;
    const fs::path data = testsupport::TempDir("levels-check-data");
    run.status = testsupport::RunBinary(
        {"--check-content", "--content", content.string(), "--data-dir", data.string()}, &run.out);
    return run;
}

bool Lists(const std::string& out, const std::string& prefix) {
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind(prefix, 0) == 0) {
            return true;
        }
    }
    return false;
}

TEST(ContentCheck, TheShippedContentIsClean) {
    const CheckRun run = CheckContent(testsupport::ContentDir());
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("content is clean"), std::string::npos) << run.out;
}

// A copy of the shipped content with one fault of each kind; each case is the line the check must print
// (its beginning: file and pointer).
class BrokenContent : public testing::Test {
protected:
    void SetUp() override {
        root_ = testsupport::TempDir("levels-broken-content");
        const fs::path shipped = testsupport::ContentDir();
        fs::copy(shipped / "scenes", root_ / "scenes", fs::copy_options::recursive);
        fs::copy(shipped / "templates", root_ / "templates", fs::copy_options::recursive);
        fs::create_directory_symlink(shipped / "art", root_ / "art");
        fs::create_directory_symlink(shipped / "sounds", root_ / "sounds");
    }

    // Edits a scene and returns it as edited.
    template <class Edit>
    json EditScene(const std::string& name, Edit edit) {
        const fs::path path = root_ / "scenes" / (name + ".json");
        json scene = ReadJson(path);
        edit(scene);
        WriteJson(path, scene);
        return scene;
    }

    // A copy of a template under another name.
    void CopyTemplate(const std::string& from, const std::string& to) {
        json tmpl = ReadJson(root_ / "templates" / (from + ".json"));
        tmpl["name"] = to;
        WriteJson(root_ / "templates" / (to + ".json"), tmpl);
    }

    fs::path root_;
};

TEST_F(BrokenContent, EachKindOfProblemIsListedWithFileAndPointer) {
    std::vector<std::string> expected;

    // A jump that lands past the last path node.
    EditScene("Level4", [&](json& scene) {
        const std::string spawner = ComponentIn(scene, "AttackerSpawner");
        scene[json::json_pointer(spawner)]["jumpEndPathIndex"] = 99;
        expected.push_back("scenes/Level4.json: " + spawner + "/jumpEndPathIndex: ");
    });
    // A crossroad whose first branch ends past the last node.
    EditScene("Level7", [&](json& scene) {
        const std::string crossRoads = ComponentIn(scene, "MakeCrossRoads");
        scene[json::json_pointer(crossRoads)]["crossRoadFirstEndPoint"] = 40;
        expected.push_back("scenes/Level7.json: " + crossRoads + "/crossRoadFirstEndPoint: ");
    });
    // A second-path spawn place with no spawner child of its index.
    EditScene("Level5", [&](json& scene) {
        const std::string spawner = ObjectNamed(scene, "Spawner");
        json& children = scene[json::json_pointer(spawner)]["children"];
        children.erase(children.begin() + 1, children.end());
        expected.push_back("scenes/Level5.json: " + ComponentIn(scene, "AttackerSpawner") +
                           "/spawnPlaceIndex: ");
    });
    // A wave without its spawn interval.
    EditScene("Level1", [&](json& scene) {
        const std::string spawner = ComponentIn(scene, "AttackerSpawner");
        scene[json::json_pointer(spawner)]["spawnTimes"].erase(0);
        expected.push_back("scenes/Level1.json: " + spawner + "/spawnTimes: ");
    });
    // Second-path counts that stop before the last wave that spawns on the second path.
    EditScene("Level6", [&](json& scene) {
        const std::string spawner = ComponentIn(scene, "AttackerSpawner");
        json& counts = scene[json::json_pointer(spawner)]["countOfEnemySecondPerWave"];
        counts.erase(counts.begin() + 1, counts.end());
        expected.push_back("scenes/Level6.json: " + spawner + "/countOfEnemySecondPerWave: ");
    });
    // A path node between two build cells.
    EditScene("Level2", [&](json& scene) {
        const std::string paths = ObjectNamed(scene, "Paths");
        scene[json::json_pointer(paths)]["children"][3]["position"][0] = 3.5;
        expected.push_back("scenes/Level2.json: " + paths + "/children/3/position: ");
    });
    // The tutorial's spawner with two enemy templates.
    EditScene("HelpLevel", [&](json& scene) {
        const std::string spawner = ComponentIn(scene, "HelpLevelAtackerSpawner");
        scene[json::json_pointer(spawner)]["enemies"].erase(2);
        expected.push_back("scenes/HelpLevel.json: " + spawner + "/enemies: ");
    });
    // A button bound to an operation its component does not have.
    EditScene("LevelSelection", [&](json& scene) {
        const std::string button = ComponentIn(scene, "Button");
        scene[json::json_pointer(button)]["onClick"][0]["call"] = "SceneLoadManager.NoSuchScreen";
        expected.push_back("scenes/LevelSelection.json: " + button + "/onClick/0");
    });
    // Kind tags: a defender that also carries the fire tag, a toxic cloud that enemies would not know.
    CopyTemplate("ElectricDefender", "ElectricFireDefender");
    expected.push_back("templates/ElectricFireDefender.json: /name: ");
    CopyTemplate("ToxicProjectile", "ToxicSmoke");
    expected.push_back("templates/ToxicSmoke.json: /name: ");
    // A level of the build list that is not there.
    fs::remove(root_ / "scenes" / "Level15.json");
    expected.push_back("scenes/Level15.json: : ");

    const CheckRun run = CheckContent(root_);
    EXPECT_EQ(run.status, 2) << run.out;
    for (const std::string& line : expected) {
        EXPECT_TRUE(Lists(run.out, line)) << "missing a line starting " << line << "\nin:\n" << run.out;
    }
}

TEST_F(BrokenContent, HostileScenesAreListedInsteadOfEndingTheCheck) {
    // A scale that makes a collider's world position infinite, which the physics would abort on.
    std::ofstream(root_ / "scenes" / "Huge.json")
        << R"({"objects":[{"name":"A","scale":[1e38,1e38,1],"children":[{"name":"B","position":[9,9,0],)"
           R"("components":[{"type":"CircleCollider2D","radius":1}]}]}]})";
    // Nesting deep enough to overflow the stack of a recursive loader.
    std::string opens;
    std::string closes;
    for (int i = 0; i < 20'000; ++i) {
        opens += R"({"name":"N","children":[)";
        closes += "]}";
    }
    const std::string deep = opens + R"({"name":"Leaf"})" + closes;
    std::ofstream(root_ / "scenes" / "Deep.json") << R"({"objects":[)" << deep << "]}";

    const CheckRun run = CheckContent(root_);
    EXPECT_EQ(run.status, 2) << run.out.substr(0, 2000);
    for (const std::string line :
         {"scenes/Huge.json: /objects/0: ", "scenes/Deep.json: /objects/0/children/0"}) {
        EXPECT_TRUE(Lists(run.out, line)) << "missing a line starting " << line;
    }
}

TEST_F(BrokenContent, LevelsTheGameCannotPlayAreListed) {
    std::vector<std::string> expected;
    const auto removeObject = [](json& scene, const std::string& name) {
        auto& objects = scene["objects"];
        objects.erase(std::remove_if(objects.begin(), objects.end(),
                                     [&](const json& object) { return object.value("name", "") == name; }),
                      objects.end());
    };
    EditScene("Level3", [&](json& scene) {
        removeObject(scene, "Main Camera");
        expected.push_back("scenes/Level3.json: /objects: the level has no camera");
    });
    EditScene("Level8", [&](json& scene) {
        // A plain object in the head-up display's place, so that what points into it still resolves.
        for (json& object : scene["objects"]) {
            if (object.value("name", "") == "HUD") {
                object = {{"name", "HUD"}, {"children", {{{"name", "TopBar"}}}}};
            }
        }
        expected.push_back("scenes/Level8.json: /objects: the level has no head-up display");
    });
    EditScene("Level9", [&](json& scene) {
        const std::string paths = ObjectNamed(scene, "Paths");
        json& nodes = scene[json::json_pointer(paths)]["children"];
        nodes.erase(nodes.begin() + 1, nodes.end());
        expected.push_back("scenes/Level9.json: " + paths + "/children: the path has 1 node");
    });
    EditScene("Level10", [&](json& scene) {
        const std::string spawner = ComponentIn(scene, "AttackerSpawner");
        scene[json::json_pointer(spawner)]["countOfEnemyPerWave"][1] = -4;
        expected.push_back("scenes/Level10.json: " + spawner + "/countOfEnemyPerWave/1: ");
    });
    EditScene("Level11", [&](json& scene) {
        const std::string spawner = ComponentIn(scene, "AttackerSpawner");
        scene[json::json_pointer(spawner)]["spawnTimes"] = json(std::vector<float>(20'000, 1.0F));
        expected.push_back("scenes/Level11.json: " + spawner + "/spawnTimes: has 20000 entries");
    });
    const CheckRun run = CheckContent(root_);
    EXPECT_EQ(run.status, 2) << run.out;
    for (const std::string& line : expected) {
        EXPECT_TRUE(Lists(run.out, line)) << "missing a line starting " << line << "\nin:\n" << run.out;
    }
}

// A real TrueType font that holds only a space, "A" and "g" (each a plain square): it opens and draws
// "Ag", so only asking for each Turkish letter finds what it lacks.
std::string FontWithoutTurkishLetters() {
    std::string out;
    const auto u16 = [](std::string& to, int value) {
        to += static_cast<char>((value >> 8) & 0xFF);
        to += static_cast<char>(value & 0xFF);
    };
    const auto u32 = [&](std::string& to, std::uint32_t value) {
        u16(to, static_cast<int>(value >> 16));
        u16(to, static_cast<int>(value & 0xFFFF));
    };
    std::string head;
    u32(head, 0x00010000);
    u32(head, 0x00010000);
    u32(head, 0);
    u32(head, 0x5F0F3CF5);
    u16(head, 0);
    u16(head, 1000);
    head.append(16, '\0');
    for (const int bound : {0, 0, 500, 700}) {
        u16(head, bound);
    }
    for (const int field : {0, 8, 2, 0, 0}) {  // style, smallest size, direction, short offsets, format
        u16(head, field);
    }
    std::string hhea;
    u32(hhea, 0x00010000);
    for (const int field : {800, -200, 0, 600, 0, 0, 500, 1, 0, 0, 0, 0, 0, 0, 0, 2}) {
        u16(hhea, field);
    }
    std::string maxp;
    u32(maxp, 0x00010000);
    for (const int field : {2, 4, 1, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0}) {
        u16(maxp, field);
    }
    std::string hmtx;
    for (const int field : {600, 0, 600, 50}) {
        u16(hmtx, field);
    }
    // Glyph 0 is empty; glyph 1 a square of four points on the curve, stored as 16-bit deltas.
    std::string glyf;
    for (const int field : {1, 50, 0, 550, 500, 3, 0}) {
        u16(glyf, field);
    }
    glyf.append(4, '\x01');
    for (const int delta : {50, 500, 0, -500, 0, 0, 500, 0}) {
        u16(glyf, delta);
    }
    std::string loca;
    for (const int offset : {0, 0, static_cast<int>(glyf.size() / 2)}) {
        u16(loca, offset);
    }
    // One Windows Unicode subtable of format 4: a segment per letter, each mapped to the square.
    const std::vector<int> letters{' ', 'A', 'g', 0xFFFF};
    const int segments = static_cast<int>(letters.size());
    std::string map;
    u16(map, 4);
    u16(map, 16 + segments * 8);
    u16(map, 0);
    u16(map, segments * 2);
    for (const int field : {8, 2, segments * 2 - 8}) {
        u16(map, field);
    }
    for (const int letter : letters) {
        u16(map, letter);
    }
    u16(map, 0);
    for (const int letter : letters) {
        u16(map, letter);
    }
    for (const int letter : letters) {
        u16(map, letter == 0xFFFF ? 1 : (1 - letter) & 0xFFFF);
    }
    for (std::size_t i = 0; i < letters.size(); ++i) {
        u16(map, 0);
    }
    std::string cmap;
    for (const int field : {0, 1, 3, 1}) {
        u16(cmap, field);
    }
    u32(cmap, 12);
    cmap += map;

    const std::vector<std::pair<std::string, std::string>> tables{
        {"cmap", cmap}, {"glyf", glyf}, {"head", head}, {"hhea", hhea},
        {"hmtx", hmtx}, {"loca", loca}, {"maxp", maxp}};
    u32(out, 0x00010000);
    for (const int field : {7, 64, 2, 48}) {
        u16(out, field);
    }
    std::uint32_t offset = 12 + 16 * static_cast<std::uint32_t>(tables.size());
    std::string data;
    for (const auto& [tag, bytes] : tables) {
        out += tag;
        u32(out, 0);
        u32(out, offset + static_cast<std::uint32_t>(data.size()));
        u32(out, static_cast<std::uint32_t>(bytes.size()));
        data += bytes;
        data.append((4 - data.size() % 4) % 4, '\0');
    }
    return out + data;
}

}  // namespace

TEST_F(BrokenContent, PicturesAndFontsThatDoNotOpenAreListed) {
    const fs::path shipped = testsupport::ContentDir();
    fs::remove(root_ / "art");
    fs::create_directory(root_ / "art");
    for (const auto& entry : fs::directory_iterator(shipped / "art")) {
        fs::create_symlink(entry.path(), root_ / "art" / entry.path().filename());
    }
    std::string png;
    {
        std::ifstream in(shipped / "art" / "button_green.png", std::ios::binary);
        png.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // A picture cut short after its header, one that is not a picture at all, and a font of the
    // content's own (which is used before the system's) that is not a font, and one that is a font but
    // lacks the Turkish letters.
    struct Damaged {
        std::string file;
        std::string bytes;
    };
    const std::vector<Damaged> damaged{{"art/button_green.png", png.substr(0, 120)},
                                       {"art/coin.png", "not a picture"},
                                       {"fonts/DejaVuSans.ttf", std::string(4096, 'x')},
                                       {"fonts/DejaVuSans-Bold.ttf", FontWithoutTurkishLetters()}};
    fs::create_directory(root_ / "fonts");
    for (const Damaged& file : damaged) {
        fs::remove(root_ / file.file);
        std::ofstream(root_ / file.file, std::ios::binary) << file.bytes;
    }

    const CheckRun run = CheckContent(root_);
    EXPECT_EQ(run.status, 2) << run.out;
    for (const Damaged& file : damaged) {
        EXPECT_TRUE(Lists(run.out, file.file + ": : the ")) << "missing " << file.file << " in:\n" << run.out;
    }
    // The intact pictures and the system's fonts are not listed.
    std::istringstream lines(run.out);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.find("cannot be used") != std::string::npos) {
            EXPECT_TRUE(std::any_of(damaged.begin(), damaged.end(), [&](const Damaged& file) {
                return line.rfind(file.file, 0) == 0;
            })) << line;
        }
    }
}
