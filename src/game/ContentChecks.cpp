/*
 * Registers one check with the content library that reads a scene's loaded objects next to its
 * JSON file and adds a problem, with a JSON pointer, for what would stop the level from working.
 * CheckScene flattens the object tree, finds the path nodes and hands spawners, crossroads and the
 * tutorial spawner to their own checks; these report through a shared SceneFile, which turns an
 * object back into its place in the file. The template names are then checked against the kind
 * tags. Nothing here changes the content: the only output is the list of problems.
 */
#include "game/ContentChecks.h"

#include "battle/AttackerSpawner.h"
#include "battle/Enemy.h"
#include "battle/MakeCrossRoads.h"
#include "defenders/Defender.h"
#include "defenders/KamikazeProjectile.h"
#include "defenders/KindTag.h"
#include "defenders/Projectile.h"
#include "defenders/RotatebleDefender.h"
#include "defenders/StableDefender.h"
#include "defenders/TechnologicDefender.h"
#include "level/Road.h"
#include "level/UIEnvironment.h"
#include "menus/HelpLevelAtackerSpawner.h"
#include "placement/UIManager.h"
#include "platform/content/ContentLibrary.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Template.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace game {

namespace {

using engine::ContentProblem;
using engine::GameObject;

// The message in CheckTutorialSpawner spells this number out as a word, so the two must change
// together.
constexpr int kTutorialEnemies = 3;
// Far beyond any authored wave table (the longest has a few dozen waves).
constexpr std::size_t kMostWaveEntries = 10'000;

// A file that is missing or does not parse gives a null value instead of an exception. The callers
// rely on that: contains() on a null value is false, so they fall back to a shorter pointer.
nlohmann::json ReadJson(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    try {
        // The last two arguments make the parser throw on bad input, which the catch below needs,
        // and accept comments in the file.
        return nlohmann::json::parse(in, nullptr, true, true);
    } catch (const nlohmann::json::exception&) {
        return {};
    }
}

// Only a count of exactly 1 takes the singular: "1 node", but "0 nodes" and "2 nodes".
std::string Plural(std::size_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// One scene file as the checks see it: its loaded objects beside the document they came from, so that
// every problem can point at the field in the file.
class SceneFile {
public:
    // The roots and the problems are kept by reference, so both must outlive this object. The
    // document is read through file_, which has to stay declared before document_ because members
    // are initialised in the order of their declaration.
    SceneFile(engine::ContentLibrary& content, std::string file, const std::vector<GameObject*>& roots,
              std::vector<ContentProblem>& problems)
        : content_(content),
          file_(std::move(file)),
          roots_(roots),
          problems_(problems),
          document_(ReadJson(content.Dir() / file_)) {}

    void Report(const std::string& pointer, const std::string& message) {
        problems_.push_back({file_, pointer, message});
    }

    // The pointer of the object's own definition; an object that comes from a template instance is
    // pointed at through the nearest definition written in this file.
    std::string ObjectPointer(const GameObject& object) const { return Locate(object).pointer; }

    // The pointer of the component's entry in the object's "components", or of the object when the
    // component comes from a template.
    std::string ComponentPointer(const GameObject& object, const std::string& kind) const {
        const Located found = Locate(object);
        // Only an exact find may be searched. Otherwise the definition at hand belongs to an
        // ancestor, and a component of the same kind there would be the wrong one to point at.
        if (found.exact && found.def != nullptr && found.def->contains("components") &&
            (*found.def)["components"].is_array()) {
            const auto& components = (*found.def)["components"];
            for (std::size_t i = 0; i < components.size(); ++i) {
                // The first entry of that kind wins. For an object at /objects/2 whose second
                // component matches, the result is /objects/2/components/1.
                if (components[i].is_object() && components[i].value("type", "") == kind) {
                    return found.pointer + "/components/" + std::to_string(i);
                }
            }
        }
        return found.pointer;
    }

private:
    // The definition points into document_, so it holds only while that document is left
    // unchanged. With exact false, the pointer names the nearest enclosing definition, or is empty
    // when not even the root was found.
    struct Located {
        std::string pointer;
        const nlohmann::json* def = nullptr;
        bool exact = false;
    };

    // Climbs from the object to its root, then walks down again, turning each step into an index
    // in the file. Child 1 of the third root becomes /objects/2/children/1.
    Located Locate(const GameObject& object) const {
        std::vector<const GameObject*> chain;
        for (const GameObject* at = &object; at != nullptr; at = at->Parent()) {
            chain.push_back(at);
        }
        std::reverse(chain.begin(), chain.end());
        Located found;
        // The position among the loaded roots is used as the index in "objects", so the two lists
        // must run in the same order.
        const auto root = std::find(roots_.begin(), roots_.end(), chain.front());
        if (root == roots_.end() || !document_.contains("objects") || !document_["objects"].is_array()) {
            return found;
        }
        const auto rootIndex = static_cast<std::size_t>(root - roots_.begin());
        if (rootIndex >= document_["objects"].size()) {
            return found;
        }
        found.pointer = "/objects/" + std::to_string(rootIndex);
        found.def = &document_["objects"][rootIndex];
        found.exact = true;
        for (std::size_t depth = 1; depth < chain.size(); ++depth) {
            const GameObject& parent = *chain[depth - 1];
            const auto& siblings = parent.Children();
            std::size_t index = static_cast<std::size_t>(
                std::find(siblings.begin(), siblings.end(), chain[depth]) - siblings.begin());
            // A template instance holds the template's children first, then the ones written here.
            if (found.def->contains("template") && (*found.def)["template"].is_string()) {
                const engine::Template* source =
                    content_.GetTemplate((*found.def)["template"].get<std::string>());
                // With three template children, child 4 of the instance is entry 1 of "children"
                // here, while child 1 has no entry in this file and the walk stops at the
                // instance. A template that cannot be found counts as having no children.
                const std::size_t own = source == nullptr ? 0 : source->Root()->ChildCount();
                if (index < own) {
                    found.exact = false;
                    return found;
                }
                index -= own;
            }
            // A child the file does not list is reported at the deepest definition reached so far,
            // so the problem still leads somewhere useful.
            if (!found.def->contains("children") || !(*found.def)["children"].is_array() ||
                index >= (*found.def)["children"].size()) {
                found.exact = false;
                return found;
            }
            // Pointer and definition must move down together, since the next round and both early
            // returns use them as a pair.
            found.pointer += "/children/" + std::to_string(index);
            found.def = &(*found.def)["children"][index];
        }
        return found;
    }

    engine::ContentLibrary& content_;
    std::string file_;
    const std::vector<GameObject*>& roots_;
    std::vector<ContentProblem>& problems_;
    nlohmann::json document_;
};

// Parents come before their children and siblings keep their order, which is what makes "the first
// object tagged" in FindPaths well defined.
void Collect(GameObject& object, std::vector<GameObject*>& all) {
    all.push_back(&object);
    for (GameObject* child : object.Children()) {
        Collect(*child, all);
    }
}

// Allows for float rounding on either side: 2.99995 counts as 3, while 2.01 is refused. NaN fails
// the comparison and so is not whole.
bool IsWhole(float value) {
    return std::fabs(value - std::round(value)) < 1e-4F;
}

// An empty reference gives false just like a template without an Enemy. Callers for which an empty
// entry is acceptable must test the reference first.
bool IsEnemyTemplate(const engine::TemplateRef& ref) {
    return ref && ref->Root() != nullptr && ref->Root()->GetComponent<Enemy>() != nullptr;
}

// The level's path nodes: the first object tagged "Paths", or null.
const GameObject* FindPaths(const std::vector<GameObject*>& all) {
    const auto found = std::find_if(all.begin(), all.end(),
                                    [](const GameObject* object) { return object->Tag() == kPathsTag; });
    return found == all.end() ? nullptr : *found;
}

void CheckPathNodes(SceneFile& scene, const GameObject& paths) {
    for (const GameObject* node : paths.Children()) {
        const engine::Vec3 position = node->Position();
        // A node that is off on both axes is still reported once, and z is not looked at.
        if (!IsWhole(position.x) || !IsWhole(position.y)) {
            scene.Report(scene.ObjectPointer(*node) + "/position",
                         "the path node \"" + node->Name() +
                             "\" must stand on whole numbers (the road bands and "
                             "the build spots are measured from it)");
        }
    }
}

// Checks indices into the path for one component; the component's pointer is the prefix to which
// each field name is added. With zero nodes no index can pass.
class RedirectChecker {
public:
    RedirectChecker(SceneFile& scene, std::string component, int nodes)
        : scene_(scene), component_(std::move(component)), nodes_(nodes) {}

    // True when the index names a path node; otherwise reports it.
    bool Node(const char* field, int index) {
        // Indices count from 0. With four nodes, 3 passes and 4 is reported as "4 names no path
        // node (the path has 4 nodes, 0 to 3)".
        if (index >= 0 && index < nodes_) {
            return true;
        }
        scene_.Report(component_ + "/" + field,
                      std::to_string(index) + " names no path node (the path has " +
                          Plural(static_cast<std::size_t>(nodes_), "node", "nodes") +
                          (nodes_ > 0 ? ", 0 to " + std::to_string(nodes_ - 1) : std::string()) + ")");
        return false;
    }

private:
    SceneFile& scene_;
    std::string component_;
    int nodes_;
};

// The values -1 to -5 stand for "no index"; every negative index is left alone as such.
bool IsSet(int index) {
    return index >= 0;
}

// The length of enemiesPerWave sets the number of waves, and the other tables are measured against
// it. Checking goes on after a problem, so one pass lists everything found wrong with the spawner.
void CheckSpawner(SceneFile& scene, const GameObject& object, const AttackerSpawner& spawner, int nodes) {
    const std::string pointer = scene.ComponentPointer(object, "AttackerSpawner");
    RedirectChecker redirect(scene, pointer, nodes);
    const std::size_t waves = spawner.enemiesPerWave.size();
    if (waves == 0) {
        scene.Report(pointer + "/enemiesPerWave", "the spawner has no wave");
    }
    const auto needWaves = [&](const char* field, std::size_t size, std::size_t need,
                               const std::string& why) {
        // Only a table that is too short is a problem; extra entries at the end are accepted.
        if (size < need) {
            scene.Report(pointer + "/" + field, "has " + Plural(size, "entry", "entries") + "; " + why);
        }
    };
    const std::string everyWave = "the spawner has " + Plural(waves, "wave", "waves") + " and each needs one";
    needWaves("countOfEnemyPerWave", spawner.countOfEnemyPerWave.size(), waves, everyWave);
    needWaves("spawnTimes", spawner.spawnTimes.size(), waves, everyWave);
    needWaves("isCanSpawnFirstPath", spawner.isCanSpawnFirstPath.size(), waves, everyWave);
    needWaves("isCanSpawnSecondPath", spawner.isCanSpawnSecondPath.size(), waves, everyWave);

    for (std::size_t w = 0; w < waves; ++w) {
        // A wave past the end of a short flag table counts as not spawning here. The short table
        // itself has been reported above, and the bounds test keeps the read inside it.
        const bool first = w < spawner.isCanSpawnFirstPath.size() && spawner.isCanSpawnFirstPath[w] != 0;
        const std::string entry = pointer + "/enemiesPerWave/" + std::to_string(w);
        // An empty entry is fine for a wave that does not use the first path. A template that is
        // named must carry an Enemy even if the wave leaves the first path unused.
        if (first && !spawner.enemiesPerWave[w]) {
            scene.Report(entry,
                         "wave " + std::to_string(w + 1) + " spawns on the first path but names no template");
        } else if (spawner.enemiesPerWave[w] && !IsEnemyTemplate(spawner.enemiesPerWave[w])) {
            scene.Report(entry,
                         "the template \"" + spawner.enemiesPerWave[w]->Name() + "\" carries no Enemy");
        }
    }

    // Holds the number of the last wave using the second path, counted from 1, with 0 for none.
    // Flags 0, 1, 0, 1, 0 give 4, so the second tables need four entries, wave 3 included, but not
    // a fifth. Flags beyond the last wave are ignored.
    std::size_t lastSecondWave = 0;
    for (std::size_t w = 0; w < std::min(waves, spawner.isCanSpawnSecondPath.size()); ++w) {
        if (spawner.isCanSpawnSecondPath[w] != 0) {
            lastSecondWave = w + 1;
        }
    }
    if (lastSecondWave > 0) {
        const std::string why = "the second path spawns up to wave " + std::to_string(lastSecondWave);
        needWaves("enemiesSecondPerWave", spawner.enemiesSecondPerWave.size(), lastSecondWave, why);
        needWaves("countOfEnemySecondPerWave", spawner.countOfEnemySecondPerWave.size(), lastSecondWave, why);
        needWaves("spawnTimesSecond", spawner.spawnTimesSecond.size(), lastSecondWave, why);
    }
    // Runs over the whole table, also when no wave uses the second path, so a wrong template is
    // found before someone switches the path on.
    for (std::size_t w = 0; w < spawner.enemiesSecondPerWave.size(); ++w) {
        const engine::TemplateRef& ref = spawner.enemiesSecondPerWave[w];
        if (ref && !IsEnemyTemplate(ref)) {
            scene.Report(pointer + "/enemiesSecondPerWave/" + std::to_string(w),
                         "the template \"" + ref->Name() + "\" carries no Enemy");
        }
    }

    if (waves > 0 && object.ChildCount() == 0) {
        scene.Report(scene.ObjectPointer(object) + "/children",
                     "the spawner needs a child 0, where the first path's enemies appear");
    }
    // This one index is used for two lists, the path nodes and the spawner's children, and must
    // fit both. With five nodes and two children, 3 passes the first test and fails the second.
    // IsSet has ruled out negatives, so the cast to an unsigned type cannot wrap.
    if (IsSet(spawner.spawnPlaceIndex)) {
        redirect.Node("spawnPlaceIndex", spawner.spawnPlaceIndex);
        if (static_cast<std::size_t>(spawner.spawnPlaceIndex) >= object.ChildCount()) {
            scene.Report(pointer + "/spawnPlaceIndex",
                         std::to_string(spawner.spawnPlaceIndex) + " names no child of the spawner (it has " +
                             Plural(object.ChildCount(), "child", "children") + ")");
        }
    } else if (lastSecondWave > 0) {
        // Without a second path an unset index is no problem, which is why this branch depends on
        // lastSecondWave.
        scene.Report(
            pointer + "/spawnPlaceIndex",
            "the second path spawns, so the spawn place must name a path node and a child of the spawner");
    }

    const bool jumpStart = IsSet(spawner.jumpStartPathIndex);
    const bool jumpEnd = IsSet(spawner.jumpEndPathIndex);
    if (jumpStart) {
        redirect.Node("jumpStartPathIndex", spawner.jumpStartPathIndex);
    }
    if (jumpEnd) {
        redirect.Node("jumpEndPathIndex", spawner.jumpEndPathIndex);
    }
    // The report goes to the end that is missing: a start of 2 with an end of -1 is reported at
    // jumpEndPathIndex.
    if (jumpStart != jumpEnd) {
        scene.Report(pointer + (jumpStart ? "/jumpEndPathIndex" : "/jumpStartPathIndex"),
                     "a jump needs both of its ends");
    }
}

// Unlike the spawner's optional indices, these five are all required, so IsSet is not asked and -1
// is reported like an index past the end.
void CheckCrossRoads(SceneFile& scene, const GameObject& object, const MakeCrossRoads& crossRoads,
                     int nodes) {
    RedirectChecker redirect(scene, scene.ComponentPointer(object, "MakeCrossRoads"), nodes);
    redirect.Node("crossRoadStartPoint", crossRoads.crossRoadStartPoint);
    redirect.Node("crossRoadFirstSectionPoint", crossRoads.crossRoadFirstSectionPoint);
    redirect.Node("crossRoadSecondSectionPoint", crossRoads.crossRoadSecondSectionPoint);
    redirect.Node("crossRoadFirstEndPoint", crossRoads.crossRoadFirstEndPoint);
    redirect.Node("crossRoadFirstConnectMainWayIndex", crossRoads.crossRoadFirstConnectMainWayIndex);
}

void CheckTutorialSpawner(SceneFile& scene, const GameObject& object,
                          const HelpLevelAtackerSpawner& spawner) {
    const std::string pointer = scene.ComponentPointer(object, "HelpLevelAtackerSpawner") + "/enemies";
    if (spawner.enemies.size() != kTutorialEnemies) {
        scene.Report(pointer, "the tutorial spawner needs three enemy templates, it has " +
                                  std::to_string(spawner.enemies.size()));
    }
    for (std::size_t i = 0; i < spawner.enemies.size(); ++i) {
        // An empty entry is a problem here, since this spawner has no flags that could leave an
        // entry unused. The entries are examined even when their number is already wrong.
        if (!IsEnemyTemplate(spawner.enemies[i])) {
            scene.Report(pointer + "/" + std::to_string(i), "names no template carrying an Enemy");
        }
    }
}

// What a level needs before it can be played at all: a camera to see and tap through, the head-up
// display that keeps the coins and health and ends the level, a road of at least two nodes, and wave
// tables of sane counts and lengths.
template <class Kind>
bool AnyCarries(const std::vector<GameObject*>& all) {
    return std::any_of(all.begin(), all.end(),
                       [](const GameObject* object) { return object->GetComponent<Kind>() != nullptr; });
}

void CheckPlayable(SceneFile& scene, const std::vector<GameObject*>& all, const GameObject* paths) {
    if (!AnyCarries<engine::Camera>(all)) {
        scene.Report("/objects", "the level has no camera: nothing would be drawn and no tap would reach it");
    }
    if (!AnyCarries<UIEnvironment>(all)) {
        scene.Report(
            "/objects",
            "the level has no head-up display (UIEnvironment): coins, health and its end would never "
            "show");
    }
    // A missing path is left to CheckScene, which reports it at each spawner; only a path that is
    // there but too short is reported here.
    if (paths != nullptr && paths->ChildCount() < 2) {
        scene.Report(scene.ObjectPointer(*paths) + "/children",
                     "the path has " + Plural(paths->ChildCount(), "node", "nodes") +
                         "; enemies need at least two to walk");
    }
    for (const GameObject* object : all) {
        const auto* spawner = object->GetComponent<AttackerSpawner>();
        if (spawner == nullptr) {
            continue;
        }
        const std::string pointer = scene.ComponentPointer(*object, "AttackerSpawner");
        const auto sane = [&](const char* field, std::size_t size) {
            // The limit itself is still accepted: 10000 entries pass and 10001 are reported.
            if (size > kMostWaveEntries) {
                scene.Report(pointer + "/" + field, "has " + Plural(size, "entry", "entries") +
                                                        "; more than " + std::to_string(kMostWaveEntries) +
                                                        " cannot be played");
            }
        };
        sane("enemiesPerWave", spawner->enemiesPerWave.size());
        sane("countOfEnemyPerWave", spawner->countOfEnemyPerWave.size());
        sane("spawnTimes", spawner->spawnTimes.size());
        sane("enemiesSecondPerWave", spawner->enemiesSecondPerWave.size());
        sane("countOfEnemySecondPerWave", spawner->countOfEnemySecondPerWave.size());
        sane("spawnTimesSecond", spawner->spawnTimesSecond.size());
        const auto counts = [&](const char* field, const std::vector<int>& values) {
            // The second bound keeps an absurdly long table, already reported above, from adding a
            // problem for each of its entries. A count of zero is allowed.
            for (std::size_t w = 0; w < values.size() && w < kMostWaveEntries; ++w) {
                if (values[w] < 0) {
                    scene.Report(pointer + "/" + field + "/" + std::to_string(w),
                                 "a count of enemies cannot be negative (" + std::to_string(values[w]) + ")");
                }
            }
        };
        counts("countOfEnemyPerWave", spawner->countOfEnemyPerWave);
        counts("countOfEnemySecondPerWave", spawner->countOfEnemySecondPerWave);
    }
}

void CheckScene(engine::ContentLibrary& content, const std::string& file,
                const std::vector<GameObject*>& roots, std::vector<ContentProblem>& problems) {
    SceneFile scene(content, file, roots, problems);
    std::vector<GameObject*> all;
    for (GameObject* root : roots) {
        Collect(*root, all);
    }
    const GameObject* paths = FindPaths(all);
    // A level without a path gets zero nodes, so each index that is checked is reported as well as
    // the missing path.
    const int nodes = paths == nullptr ? 0 : static_cast<int>(paths->ChildCount());
    if (paths != nullptr) {
        CheckPathNodes(scene, *paths);
    }
    for (const GameObject* object : all) {
        if (const auto* spawner = object->GetComponent<AttackerSpawner>()) {
            if (paths == nullptr) {
                scene.Report(scene.ComponentPointer(*object, "AttackerSpawner"),
                             "the level has no object tagged \"Paths\" for its enemies to walk");
            }
            CheckSpawner(scene, *object, *spawner, nodes);
        }
        if (const auto* crossRoads = object->GetComponent<MakeCrossRoads>()) {
            CheckCrossRoads(scene, *object, *crossRoads, nodes);
        }
        if (const auto* tutorial = object->GetComponent<HelpLevelAtackerSpawner>()) {
            CheckTutorialSpawner(scene, *object, *tutorial);
        }
    }
    // Only a scene with an AttackerSpawner is held to these needs. A menu, or a scene with just
    // the tutorial spawner, may lack a camera or a display without a report.
    if (AnyCarries<AttackerSpawner>(all)) {
        CheckPlayable(scene, all, paths);
    }
}

// Matches the tag anywhere in the name and is case-sensitive, so "fire" does not count as "Fire".
bool Contains(const std::string& name, std::string_view tag) {
    return name.find(tag) != std::string::npos;
}

// The kind tags a template's name carries, of those given.
std::vector<std::string> TagsIn(const std::string& name, const std::vector<std::string_view>& tags) {
    // The result follows the order of the given tags, not their order in the name. NameProblem
    // compares such lists directly and depends on this.
    std::vector<std::string> found;
    for (const std::string_view tag : tags) {
        if (Contains(name, tag)) {
            found.emplace_back(tag);
        }
    }
    return found;
}

std::string Join(const std::vector<std::string>& tags) {
    std::string joined;
    for (const std::string& tag : tags) {
        joined += (joined.empty() ? "\"" : ", \"") + tag + "\"";
    }
    return joined;
}

// "\"A\", \"B\" and \"C\"".
std::string JoinWithAnd(const std::vector<std::string>& tags) {
    std::string joined;
    for (std::size_t i = 0; i < tags.size(); ++i) {
        // The last of several tags is joined by "and", the ones between by commas; a single tag
        // stands alone in its quotes.
        joined += (i == 0 ? "" : i + 1 == tags.size() ? " and " : ", ") + ("\"" + tags[i] + "\"");
    }
    return joined;
}

// The tags of the defender kinds in the table, of one behaviour or of all.
std::vector<std::string_view> DefenderTags(std::optional<DefenderBehaviour> behaviour = std::nullopt) {
    std::vector<std::string_view> tags;
    for (const DefenderKind& kind : UIManager::DefenderKinds()) {
        // Kinds without a tag must be left out, because an empty string is found in every name and
        // would count as carried by all of them.
        if (!kind.tag.empty() && (!behaviour || kind.behaviour == *behaviour)) {
            tags.push_back(kind.tag);
        }
    }
    return tags;
}

// Turns the views into strings so that they can be compared with what TagsIn returns.
std::vector<std::string> Strings(const std::vector<std::string_view>& views) {
    return {views.begin(), views.end()};
}

// What is wrong with the name of a defender or projectile template; empty when nothing is.
std::string NameProblem(const GameObject& root, const std::string& name) {
    // Carrying one of these four components makes the template a defender. That branch always
    // returns, so the projectile rules further down are not applied to it.
    const bool defender =
        root.GetComponent<Defender>() != nullptr || root.GetComponent<RotatebleDefender>() != nullptr ||
        root.GetComponent<StableDefender>() != nullptr || root.GetComponent<TechnologicDefender>() != nullptr;
    if (defender) {
        // Enemies react to the projectile tags on anything they touch, a defender's range included.
        const auto projectileTags = TagsIn(name, {kToxicCloudTag, kDeceleratorBlastTag, kKamikazeTag});
        if (!projectileTags.empty()) {
            return "a defender's name must not carry the projectile tag " + Join(projectileTags);
        }
        const auto tags = TagsIn(name, DefenderTags());
        if (root.GetComponent<RotatebleDefender>() != nullptr) {
            const auto rotating = Strings(DefenderTags(DefenderBehaviour::Rotateble));
            // Both lists follow the order of the kinds table, so plain equality means that the
            // name carries the rotating tags and no others.
            if (tags != rotating) {
                return "the fire defender's name must carry " + Join(rotating) +
                       " and no other kind's tag (it carries " +
                       (tags.empty() ? std::string("none") : Join(tags)) + ")";
            }
        } else if (root.GetComponent<StableDefender>() != nullptr) {
            const auto stable = Strings(DefenderTags(DefenderBehaviour::Stable));
            // The size is tested first, since front() on an empty list is undefined.
            if (tags.size() != 1 || std::find(stable.begin(), stable.end(), tags.front()) == stable.end()) {
                return "a stable defender's name must carry exactly one of " + JoinWithAnd(stable) +
                       " (it carries " + (tags.empty() ? std::string("none") : Join(tags)) + ")";
            }
        } else if (root.GetComponent<TechnologicDefender>() != nullptr && !tags.empty()) {
            return "the technologic defender's name must carry no kind tag (it carries " + Join(tags) + ")";
        }
        return {};
    }
    // A template that is neither a defender nor a projectile may have whatever name it likes.
    if (root.GetComponent<Projectile>() == nullptr) {
        return {};
    }
    const auto kinds = TagsIn(name, {kFireTag, kToxicTag, kDeceTag, kKamikazeTag});
    // The drone is tested before the general rule so that it gets its own message. Comparing with
    // a list of one refuses both a missing tag and an additional one.
    if (root.GetComponent<KamikazeProjectile>() != nullptr &&
        kinds != std::vector<std::string>{std::string(kKamikazeTag)}) {
        return "the drone's name must carry \"Kami\" and no other kind's tag";
    }
    // Past this point exactly one tag is left, which the uses of front() below need.
    if (kinds.size() != 1) {
        return "a projectile's name must carry exactly one of \"Fire\", \"ToxicPro\", \"DeceleratorPro\" and "
               "\"Kami\" (it carries " +
               (kinds.empty() ? std::string("none") : Join(kinds)) + ")";
    }
    // Matching the kind's tag is not enough: the name must also contain the tag that enemies react
    // to.
    if (kinds.front() == kToxicTag && !Contains(name, kToxicCloudTag)) {
        return "the toxic cloud's name must carry \"ToxicPro\", the tag the enemies look for";
    }
    if (kinds.front() == kDeceTag && !Contains(name, kDeceleratorBlastTag)) {
        return "the decelerator shell's name must carry \"DeceleratorPro\", the tag the enemies look for";
    }
    return {};
}

void CheckTemplateNames(engine::ContentLibrary& content, std::vector<ContentProblem>& problems) {
    // The set sorts the names, so problems come out in the same order whatever order the directory
    // is listed in.
    std::set<std::string> names;
    std::error_code error;
    // With the error code, a templates folder that cannot be opened gives an empty listing instead
    // of an exception, and no names are checked.
    for (const auto& entry : std::filesystem::directory_iterator(content.Dir() / "templates", error)) {
        if (entry.path().extension() == ".json") {
            // The file name without its extension is both the key for GetTemplate and the name
            // that is judged.
            names.insert(entry.path().stem().string());
        }
    }
    for (const std::string& name : names) {
        const engine::Template* source = content.GetTemplate(name);
        if (source == nullptr || source->Root() == nullptr) {
            continue;  // the engine reports why
        }
        const std::string message = NameProblem(*source->Root(), name);
        if (message.empty()) {
            continue;
        }
        const std::string file = "templates/" + name + ".json";
        const nlohmann::json document = ReadJson(content.Dir() / file);
        // When the file has no "name" field to point at, the empty pointer stands for the whole
        // document.
        const ContentProblem problem{file, document.is_object() && document.contains("name") ? "/name" : "",
                                     message};
        // The check runs with every scene; each problem is listed once.
        const bool listed = std::any_of(problems.begin(), problems.end(), [&](const ContentProblem& other) {
            return other.file == problem.file && other.pointer == problem.pointer &&
                   other.message == problem.message;
        });
        if (!listed) {
            problems.push_back(problem);
        }
    }
}

}  // namespace

// The check keeps a reference to the library it is registered with, so the library must stay alive
// and in place for as long as the check can run.
void AddContentChecks(engine::ContentLibrary& content) {
    content.AddSceneCheck([&content](const std::string& file, engine::Scene& /*scene*/,
                                     const std::vector<GameObject*>& roots,
                                     std::vector<ContentProblem>& problems) {
        CheckScene(content, file, roots, problems);
        CheckTemplateNames(content, problems);
    });
}

}  // namespace game
