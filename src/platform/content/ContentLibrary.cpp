/*
 * Turns JSON content files into live objects and reports what is wrong with them by file and JSON
 * pointer. ReadDocument parses a file, and a Loader made for that one file builds the object tree,
 * then resolves references, then validates components, then checks world placements; the steps
 * need this order because each relies on what the one before has settled. GetTemplate runs this
 * once per name and keeps either the result or the problems, and a Loader calls back into it when
 * an object is built on a template. LoadSceneDocument does the same for scenes and removes what it
 * built if the file added a problem. CheckAll drives both over the content folder, collecting the
 * assets they name in usedAssets_ so that CheckDecoding can try them.
 */
#include "platform/content/ContentLibrary.h"

#include "platform/content/TypeRegistry.h"
#include "platform/core/PathText.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>

namespace engine {

namespace {

// 8 MiB, or 8388608 bytes. ReadDocument compares the size on disk with it before reading, so an
// oversized file is never pulled into memory.
constexpr std::uintmax_t kMaxContentFileBytes = std::uintmax_t{8} * 1024 * 1024;

// Tried in this order, and only after the content's own fonts folder; the first folder that holds
// the file wins.
const std::array<std::filesystem::path, 3> kSystemFontDirs{"/usr/share/fonts/truetype/dejavu",
                                                           "/usr/share/fonts/dejavu", "/usr/share/fonts/TTF"};

// Escapes a key for use as one step of a JSON pointer: "a/b~c" becomes "a~1b~0c". It works in a
// single pass over the input, so the '~' it writes for a '/' is not escaped again.
std::string EscapeToken(const std::string& token) {
    std::string escaped;
    for (const char c : token) {
        if (c == '~') {
            escaped += "~0";
        } else if (c == '/') {
            escaped += "~1";
        } else {
            escaped += c;
        }
    }
    return escaped;
}

// Values nest at most this deep in a content file: deep enough for any tree of objects the loader
// accepts (each object level costs two), shallow enough for every recursive walk of a JSON value.
constexpr int kMaxJsonDepth = 4 * GameObject::kMaxDepth + 64;

// The pointer of the first value nested deeper than kMaxJsonDepth, found without recursion.
std::optional<std::string> TooDeepValue(const nlohmann::json& root) {
    // One visited value. The parent is an index into frames, not a pointer, because the vector
    // moves its elements as it grows; -1 marks the root.
    struct Frame {
        const nlohmann::json* value;
        int parent;
        std::string token;
        int depth;
    };
    // Frames only grows, even when a value is done with, because the path of a later value is read
    // back through its parents. Pending is the stack of indexes still to visit, so among several
    // values that are too deep the one met first in stack order is reported, not the one first in
    // the file.
    std::vector<Frame> frames{{&root, -1, "", 0}};
    std::vector<int> pending{0};
    while (!pending.empty()) {
        const int index = pending.back();
        pending.pop_back();
        // This refers into the document, not into frames, so it stays good while the loops below
        // append to frames. The depth is copied for the same reason.
        const nlohmann::json& value = *frames[static_cast<std::size_t>(index)].value;
        const int depth = frames[static_cast<std::size_t>(index)].depth;
        // The root has depth 0, so a value at exactly kMaxJsonDepth still passes and the next
        // level down is refused.
        if (depth > kMaxJsonDepth) {
            std::vector<std::string> tokens;
            // Climbs from the value to the root, which has no token of its own and ends the loop
            // at index 0. For /objects/0/name it gathers name, 0, objects, hence the reversal
            // afterwards.
            for (int at = index; at > 0; at = frames[static_cast<std::size_t>(at)].parent) {
                tokens.push_back(frames[static_cast<std::size_t>(at)].token);
            }
            std::reverse(tokens.begin(), tokens.end());
            std::string pointer;
            for (const std::string& token : tokens) {
                pointer += "/" + token;
            }
            return pointer;
        }
        if (value.is_object()) {
            for (const auto& [key, item] : value.items()) {
                frames.push_back({&item, index, EscapeToken(key), depth + 1});
                pending.push_back(static_cast<int>(frames.size()) - 1);
            }
        } else if (value.is_array()) {
            for (std::size_t i = 0; i < value.size(); ++i) {
                frames.push_back({&value[i], index, std::to_string(i), depth + 1});
                pending.push_back(static_cast<int>(frames.size()) - 1);
            }
        }
    }
    return std::nullopt;
}

// Returns true when the document must not be used, after adding one problem. It has to run before
// a recursive walk such as Loader::Build starts on the document.
bool RefuseTooDeep(const nlohmann::json& document, const std::string& file,
                   std::vector<ContentProblem>& problems) {
    if (const auto pointer = TooDeepValue(document)) {
        problems.push_back(
            {file, *pointer, "values nest deeper than " + std::to_string(kMaxJsonDepth) + " levels"});
        return true;
    }
    return false;
}

// A safe file name: no folders, no way out of the content folder.
bool IsPlainFileName(const std::string& name) {
    // Both kinds of slash are refused on every platform, so a name that works on one system does
    // not turn into a path on another.
    return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name != "." && name != ".." && !PathTextProblem(name);
}

// Each false return adds exactly one problem, so callers can simply give up. After a depth failure
// the document has already been filled in and must be ignored.
bool ReadDocument(const std::filesystem::path& path, const std::string& file, nlohmann::json& document,
                  std::vector<ContentProblem>& problems) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        problems.push_back({file, "", "no such file"});
        return false;
    }
    // When the size cannot be read, file_size with an error code returns the largest possible
    // value, so such a file is refused here too.
    if (std::filesystem::file_size(path, error) > kMaxContentFileBytes) {
        problems.push_back({file, "", "the file is too large to be content"});
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const std::string contents = text.str();
    try {
        document = nlohmann::json::parse(contents, nullptr, true, true);
    } catch (const nlohmann::json::parse_error& parseError) {
        std::size_t line = 1;
        std::size_t column = 1;
        for (std::size_t i = 0; i + 1 < parseError.byte && i < contents.size(); ++i) {
            if (contents[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        problems.push_back(
            {file, "",
             "syntax error at line " + std::to_string(line) + ", column " + std::to_string(column)});
        return false;
    } catch (const nlohmann::json::exception&) {
        // A number beyond the range of a double (1e400) is refused by the parser with no position.
        problems.push_back({file, "", "a number is too large to be read"});
        return false;
    }
    return !RefuseTooDeep(document, file, problems);
}

}  // namespace

// Reads one content file: builds its objects, resolves their references once all exist, validates.
class ContentLibrary::Loader : public FieldReader {
public:
    // The loader keeps references to the library, the scene and the problem list, so all three
    // must outlive it. With asTemplate set, both new objects and copies of other templates are
    // made as template objects.
    Loader(ContentLibrary& library, Scene& scene, std::string file, std::vector<ContentProblem>& problems,
           bool asTemplate)
        : library_(library),
          scene_(scene),
          file_(std::move(file)),
          problems_(problems),
          asTemplate_(asTemplate) {}

    // Places the problem at the current pointer, so the caller must have entered the key or index
    // at fault before reporting.
    void Error(const std::string& message) override { problems_.push_back({file_, Pointer(), message}); }
    // Tokens are escaped on the way in, which lets Pointer() and the stored copies of the stack
    // join them with slashes and nothing more.
    void Push(const std::string& token) override { pointer_.push_back(EscapeToken(token)); }
    void Pop() override { pointer_.pop_back(); }
    // A reference may name an object that is defined further down the file, so it is only noted
    // here and carried out by ResolveDeferred. The component and field being loaded are noted with
    // it, so that LoadFields can drop the reference if the same field is set again.
    void DeferObject(const std::string& path,
                     std::function<void(GameObject*, FieldReader&)> assign) override {
        deferred_.push_back({pointer_, path, std::move(assign), loadingComponent_, loadingField_});
    }
    // A broken template's own problems are reported in its file; here it is just not there.
    const Template* FindTemplate(const std::string& name) override { return library_.GetTemplate(name); }
    // The asset is recorded only while CheckAll has set usedAssets_, and only if it was found; a
    // missing one is left for the caller to report.
    bool AssetExists(AssetKind kind, const std::string& name) override {
        const bool found = library_.AssetExists(kind, name);
        if (found && library_.usedAssets_ != nullptr) {
            library_.usedAssets_->insert({kind, name});
        }
        return found;
    }
    const TypeRegistry& Types() const override { return library_.types_; }

    // With the stack objects, 0 this gives "/objects/0"; an empty stack gives an empty string,
    // which stands for the whole document.
    std::string Pointer() const {
        std::string pointer;
        for (const std::string& token : pointer_) {
            pointer += "/" + token;
        }
        return pointer;
    }

    // Builds an object definition (and its children) under parent.
    GameObject* Build(const nlohmann::json& def, GameObject* parent, const std::string& unnamed = "Object") {
        if (!def.is_object()) {
            Error("expected an object definition");
            return nullptr;
        }
        // Roots have depth 0, and an object at exactly kMaxDepth is still accepted. As Build calls
        // itself once per level of children, this limit also bounds its recursion.
        const int depth = parent == nullptr ? 0 : parent->Depth() + 1;
        if (depth > GameObject::kMaxDepth) {
            Error("objects nest deeper than " + std::to_string(GameObject::kMaxDepth) + " levels");
            return nullptr;
        }
        static const std::set<std::string> kKeys{"name",  "tag",        "active",   "position", "rotation",
                                                 "scale", "components", "children", "template", "overrides"};
        // An unknown key is reported but does not stop the build, so one load can show several
        // mistakes. The load as a whole still fails, because callers look at the problem list.
        for (const auto& [key, value] : def.items()) {
            if (!kKeys.contains(key)) {
                PointerScope scope(*this, key);
                Error("unknown key of an object");
            }
        }
        GameObject* object = nullptr;
        if (def.contains("template")) {
            PointerScope scope(*this, "template");
            if (!def["template"].is_string()) {
                Error("expected the name of a template");
                return nullptr;
            }
            // This may read and build the other template right now, with a loader of its own,
            // before returning here.
            const Template* source = FindTemplate(def["template"].get<std::string>());
            if (source == nullptr) {
                Error("no template named \"" + def["template"].get<std::string>() + "\"");
                return nullptr;
            }
            // The whole copied tree has to fit: at depth 3, a template of height 2 reaches level
            // 5. The sum is checked before cloning, so nothing has to be undone on failure.
            if (depth + source->Root()->Height() > GameObject::kMaxDepth) {
                Error("with the template \"" + def["template"].get<std::string>() +
                      "\" objects nest deeper than " + std::to_string(GameObject::kMaxDepth) + " levels");
                return nullptr;
            }
            object = &scene_.CloneUnder(*source->Root(), parent, asTemplate_);
            created_.push_back(object);
            // The flag tells CheckPlacements to walk the copy's inner objects as well, since they
            // get no entries of their own from Build.
            placed_.push_back({object, pointer_, true});
        } else {
            std::string name = unnamed;
            if (def.contains("name")) {
                PointerScope scope(*this, "name");
                FieldTraits<std::string>::Load(name, def["name"], *this);
            }
            object =
                asTemplate_ ? &scene_.CreateTemplateObject(name, parent) : &scene_.CreateObject(name, parent);
            created_.push_back(object);
            placed_.push_back({object, pointer_, false});
        }
        // For an instance, these keys change only what the definition mentions, and listed
        // components and children are added to those that came with the copy. Overrides run last,
        // so their paths can also reach children added by this same definition.
        ApplyObjectKeys(def, *object);
        if (def.contains("components")) {
            PointerScope scope(*this, "components");
            if (!def["components"].is_array()) {
                Error("expected a list of components");
            } else {
                for (std::size_t i = 0; i < def["components"].size(); ++i) {
                    PointerScope item(*this, std::to_string(i));
                    AddComponent(def["components"][i], *object);
                }
            }
        }
        if (def.contains("children")) {
            PointerScope scope(*this, "children");
            if (!def["children"].is_array()) {
                Error("expected a list of objects");
            } else {
                for (std::size_t i = 0; i < def["children"].size(); ++i) {
                    PointerScope item(*this, std::to_string(i));
                    // The result is not needed: a child that cannot be built has already reported
                    // why, and its siblings are still tried.
                    Build(def["children"][i], object);
                }
            }
        }
        if (def.contains("overrides")) {
            PointerScope scope(*this, "overrides");
            ApplyOverrides(def["overrides"], *object);
        }
        // A returned object does not mean that all went well; bad keys, components or children
        // below it show only in the problem list.
        return object;
    }

    // Scenes pass their roots and a null templateRoot, templates pass no roots and their own root;
    // Lookup reads paths differently in the two cases. An assign function must not defer another
    // reference, because that would grow the list being walked.
    void ResolveDeferred(const std::vector<GameObject*>& roots, GameObject* templateRoot) {
        for (Deferred& item : deferred_) {
            // The stack is switched to the place where the reference was written, so a missing
            // target, or a complaint from assign, is reported at that field.
            const std::vector<std::string> saved = pointer_;
            pointer_ = item.pointer;
            GameObject* target = Lookup(item.path, roots, templateRoot);
            if (target == nullptr) {
                Error("no object at path \"" + item.path + "\" in this file");
            } else {
                item.assign(target, *this);
            }
            pointer_ = saved;
        }
        deferred_.clear();
    }

    // Must follow ResolveDeferred, so that the checks see references already filled in. Only
    // components that went through LoadFields in this file are checked: one that a template's copy
    // brought along unchanged was checked with the template, and one that is both defined and
    // overridden here is checked at both places.
    void Validate() {
        for (const auto& [component, pointer] : componentPointers_) {
            const TypeInfo* type = Types().Find(component->Kind());
            if (type != nullptr && type->validate) {
                const std::vector<std::string> saved = pointer_;
                pointer_ = pointer;
                type->validate(*component, *this);
                pointer_ = saved;
            }
        }
    }

    // Holds every object that Build made, children included, but for a template's copy only its
    // top object. GetTemplate uses it to remove a failed load.
    const std::vector<GameObject*>& Created() const { return created_; }

    // Every object must sit where the physics and the renderer can take it. Only the topmost object of
    // a bad branch is reported: its children are wrong because of it.
    void CheckPlacements() {
        // This works because a parent is checked before its children: Build records the parent
        // first, and the walk through a copy goes from the top down. A child of a bad object is
        // added to the set without a message, which keeps its own children quiet in turn.
        std::set<const GameObject*> bad;
        const auto check = [&](const GameObject& object, const std::vector<std::string>& pointer) {
            if (bad.contains(&object) || (object.Parent() != nullptr && bad.contains(object.Parent()))) {
                bad.insert(&object);
                return;
            }
            // World values depend on every ancestor, so they are checked only after all positions
            // and overrides of the file have been applied.
            if (const char* what = GameObject::PlacementProblem(object.World())) {
                bad.insert(&object);
                const std::vector<std::string> saved = pointer_;
                pointer_ = pointer;
                Error(std::string("the object's world ") + what +
                      " is not finite or beyond the game's range (coordinates up to 1e6, rotations up to 1e6 "
                      "degrees, scales up to 1e4)");
                pointer_ = saved;
            }
        };
        for (const Placed& item : placed_) {
            check(*item.object, item.pointer);
            if (!item.copied) {
                continue;
            }
            // A template's copy: its inner objects have no definition here, so they are told at its place.
            std::vector<const GameObject*> pending(item.object->Children().begin(),
                                                   item.object->Children().end());
            while (!pending.empty()) {
                const GameObject* inner = pending.back();
                pending.pop_back();
                check(*inner, item.pointer);
                pending.insert(pending.end(), inner->Children().begin(), inner->Children().end());
            }
        }
    }

private:
    // The pointer is a copy of the stack at the time of building, because the stack itself has
    // moved on when the placements are checked.
    struct Placed {
        GameObject* object;
        std::vector<std::string> pointer;
        bool copied;
    };

    struct Deferred {
        std::vector<std::string> pointer;
        std::string path;
        std::function<void(GameObject*, FieldReader&)> assign;
        // The field whose value the assignment writes into.
        const Component* component;
        const FieldInfo* field;
    };

    // Shared by Build and ApplyOverrides. Each value is loaded into a local and set only if
    // loading succeeded, so an absent or bad key leaves the object with what it had, such as its
    // template's value.
    void ApplyObjectKeys(const nlohmann::json& def, GameObject& object) {
        // Without a template, Build has already read the name to create the object; reading it
        // again here would report a bad name twice.
        if (def.contains("name") && def.contains("template")) {
            PointerScope scope(*this, "name");
            std::string name;
            if (FieldTraits<std::string>::Load(name, def["name"], *this)) {
                object.SetName(name);
            }
        }
        // Paths are split at '/', so an object with a slash in its name could not be reached by
        // one. The check looks at the name the object ended up with, wherever it came from.
        if (object.Name().find('/') != std::string::npos || object.Name().empty()) {
            PointerScope scope(*this, "name");
            Error("an object's name must not be empty or contain '/'");
        }
        if (def.contains("tag")) {
            PointerScope scope(*this, "tag");
            std::string tag;
            if (FieldTraits<std::string>::Load(tag, def["tag"], *this)) {
                object.SetTag(tag);
            }
        }
        if (def.contains("position")) {
            PointerScope scope(*this, "position");
            Vec3 position;
            if (FieldTraits<Vec3>::Load(position, def["position"], *this)) {
                object.SetLocalPosition(position);
            }
        }
        if (def.contains("rotation")) {
            PointerScope scope(*this, "rotation");
            float rotation = 0;
            if (FieldTraits<float>::Load(rotation, def["rotation"], *this)) {
                object.SetLocalRotation(rotation);
            }
        }
        if (def.contains("scale")) {
            PointerScope scope(*this, "scale");
            Vec3 scale{1, 1, 1};
            // Two numbers scale the plane and leave z at 1: [2, 3] becomes (2, 3, 1). Any other
            // form must load as a full Vec3.
            if (def["scale"].is_array() && def["scale"].size() == 2) {
                Vec2 xy;
                if (FieldTraits<Vec2>::Load(xy, def["scale"], *this)) {
                    object.SetLocalScale({xy.x, xy.y, 1});
                }
            } else if (FieldTraits<Vec3>::Load(scale, def["scale"], *this)) {
                object.SetLocalScale(scale);
            }
        }
        if (def.contains("active")) {
            PointerScope scope(*this, "active");
            bool active = true;
            if (FieldTraits<bool>::Load(active, def["active"], *this)) {
                object.SetActive(active);
            }
        }
    }

    // With skipType the fields come from a component definition, where "type" sits among them. An
    // override is already keyed by its kind, so there "type" is looked up like any other field.
    // The pointer is recorded even if there are no fields, so that Validate still visits the
    // component.
    void LoadFields(const nlohmann::json& fields, Component& component, const TypeInfo& type, bool skipType) {
        componentPointers_.emplace_back(&component, pointer_);
        for (const auto& [key, value] : fields.items()) {
            if (skipType && key == "type") {
                continue;
            }
            PointerScope scope(*this, key);
            const FieldInfo* field = type.FindField(key);
            if (field == nullptr) {
                Error(type.name + " has no field \"" + key + "\"");
                continue;
            }
            if (!field->authored) {
                Error(type.name + "." + key + " is working state and cannot be set in content");
                continue;
            }
            // A field set again (an override of a value the same file set before) replaces the old value,
            // and with it the storage that the old value's pending references were to be written into.
            deferred_.erase(std::remove_if(deferred_.begin(), deferred_.end(),
                                           [&](const Deferred& item) {
                                               // Both must match: the same field on another
                                               // component of this kind keeps its pending
                                               // references. Fields are compared by address, so the
                                               // registry must hand out the same FieldInfo each
                                               // time.
                                               return item.component == &component && item.field == field;
                                           }),
                            deferred_.end());
            // These are set only around the load, which is when DeferObject reads them to tag a
            // new reference with its owner.
            loadingComponent_ = &component;
            loadingField_ = field;
            field->load(component, value, *this);
            loadingComponent_ = nullptr;
            loadingField_ = nullptr;
        }
    }

    void AddComponent(const nlohmann::json& def, GameObject& object) {
        if (!def.is_object() || !def.contains("type") || !def["type"].is_string()) {
            Error(R"(expected a component: {"type": "Kind", fields...})");
            return;
        }
        const std::string kind = def["type"].get<std::string>();
        const TypeInfo* type = Types().Find(kind);
        if (type == nullptr) {
            PointerScope scope(*this, "type");
            Error("unknown component kind \"" + kind + "\"");
            return;
        }
        // The component is created before its fields are read, and stays on the object even if
        // some of them fail; the problems reported then make the whole load fail.
        Component* component = Types().Create(kind, object);
        LoadFields(def, *component, *type, true);
    }

    // Each key is a path inside the instance, and its value mixes object keys such as "position"
    // with component kinds that hold the fields to change. Paths are looked up one at a time, so a
    // rename counts for the paths handled after it.
    void ApplyOverrides(const nlohmann::json& overrides, GameObject& instance) {
        if (!overrides.is_object()) {
            Error("expected an object of paths inside the instance");
            return;
        }
        for (const auto& [path, changes] : overrides.items()) {
            PointerScope scope(*this, path);
            GameObject* target = path.empty() || path == "." ? &instance : instance.FindChild(path);
            if (target == nullptr) {
                Error("the instance has no object at \"" + path + "\"");
                continue;
            }
            if (!changes.is_object()) {
                Error("expected the changes of that object");
                continue;
            }
            static const std::set<std::string> kObjectKeys{"name",     "tag",      "active",
                                                           "position", "rotation", "scale"};
            // Object keys are put aside and applied in one go after the components. Their names
            // are recognised first, and every other key is taken for a component kind.
            nlohmann::json objectKeys = nlohmann::json::object();
            for (const auto& [key, value] : changes.items()) {
                if (kObjectKeys.contains(key)) {
                    objectKeys[key] = value;
                    continue;
                }
                PointerScope keyScope(*this, key);
                const TypeInfo* type = Types().Find(key);
                if (type == nullptr) {
                    Error("unknown component kind \"" + key + "\"");
                    continue;
                }
                Component* component = nullptr;
                // If the object has several components of this kind, the first one is changed and
                // the others stay as they are.
                for (const auto& candidate : target->Components()) {
                    if (candidate->Kind() == type->kind) {
                        component = candidate.get();
                        break;
                    }
                }
                if (component == nullptr) {
                    Error("object \"" + target->Name() + "\" has no " + key);
                    continue;
                }
                if (!value.is_object()) {
                    Error("expected the fields to change");
                    continue;
                }
                LoadFields(value, *component, *type, false);
            }
            // The name is set here because ApplyObjectKeys reads it only next to a "template" key.
            // It has to come first, as that method then checks the name the object ends up with.
            if (objectKeys.contains("name")) {
                std::string name;
                PointerScope keyScope(*this, "name");
                if (FieldTraits<std::string>::Load(name, objectKeys["name"], *this)) {
                    target->SetName(name);
                }
                objectKeys.erase("name");
            }
            ApplyObjectKeys(objectKeys, *target);
        }
    }

    // In a template, a path starts below the root, and an empty path or "." means the root itself.
    // In a scene, the first step names a root: "Town/Gate/Lamp" looks for Gate/Lamp inside Town.
    static GameObject* Lookup(const std::string& path, const std::vector<GameObject*>& roots,
                              GameObject* templateRoot) {
        if (templateRoot != nullptr) {
            return path.empty() || path == "." ? templateRoot : templateRoot->FindChild(path);
        }
        const auto slash = path.find('/');
        const std::string first = path.substr(0, slash);
        const std::string rest = slash == std::string::npos ? std::string() : path.substr(slash + 1);
        // Roots may share a name, so a root that lacks the rest of the path does not end the
        // search; the first one in file order that has it wins.
        for (GameObject* root : roots) {
            if (root->Name() == first) {
                if (GameObject* found = root->FindChild(rest)) {
                    return found;
                }
            }
        }
        return nullptr;
    }

    ContentLibrary& library_;
    Scene& scene_;
    std::string file_;
    std::vector<ContentProblem>& problems_;
    bool asTemplate_;
    std::vector<std::string> pointer_;
    std::vector<Deferred> deferred_;
    const Component* loadingComponent_ = nullptr;
    const FieldInfo* loadingField_ = nullptr;
    std::vector<GameObject*> created_;
    std::vector<Placed> placed_;
    std::vector<std::pair<Component*, std::vector<std::string>>> componentPointers_;
};

// Reads nothing from disk; templates are loaded when first asked for, and their objects live in
// the scene given here.
ContentLibrary::ContentLibrary(const TypeRegistry& types, Scene& scene, std::filesystem::path contentDir)
    : types_(types), scene_(scene), dir_(std::move(contentDir)) {}

ContentLibrary::~ContentLibrary() = default;

// The shared empty list allows returning a reference for a name without problems, which includes
// one never asked for. A reference to a real entry lasts only until ForgetTemplate removes it.
const std::vector<ContentProblem>& ContentLibrary::TemplateProblems(const std::string& name) const {
    static const std::vector<ContentProblem> kNone;
    const auto found = templateProblems_.find(name);
    return found == templateProblems_.end() ? kNone : found->second;
}

// Dropping the problems as well lets a broken template be read again at the next GetTemplate.
// Pointers handed out for this template are dead afterwards, and templates built on it are not
// forgotten with it.
void ContentLibrary::ForgetTemplate(const std::string& name) {
    templateProblems_.erase(name);
    const auto found = templates_.find(name);
    if (found == templates_.end()) {
        return;
    }
    if (GameObject* root = found->second->Root()) {
        scene_.DestroyImmediate(*root);
    }
    templates_.erase(found);
}

// Returns the kept template, or loads it on first use; null means it failed, with the reasons in
// TemplateProblems. Failures are remembered too, so a broken file is read once however many
// objects name it. The library keeps ownership.
const Template* ContentLibrary::GetTemplate(const std::string& name) {
    if (const auto found = templates_.find(name); found != templates_.end()) {
        return found->second.get();
    }
    const std::string file = "templates/" + name + ".json";
    // If A is built on B and B on A, the list holds A and B when A is asked for again. This test
    // must come before the one for known problems, because a template being loaded already has an
    // entry there and the cycle would go unnamed.
    if (std::find(loadingTemplates_.begin(), loadingTemplates_.end(), name) != loadingTemplates_.end()) {
        templateProblems_[name].push_back({file, "", "the template is built on itself"});
        return nullptr;
    }
    if (templateProblems_.contains(name)) {
        return nullptr;
    }
    // Each template built on another nests one level deeper; the chain must stop before the stack does.
    if (loadingTemplates_.size() >= static_cast<std::size_t>(GameObject::kMaxDepth)) {
        templateProblems_[name].push_back({file, "",
                                           "templates are built on each other more than " +
                                               std::to_string(GameObject::kMaxDepth) + " deep"});
        return nullptr;
    }
    // Creates an entry that stays until the load succeeds, so an entry means failed or still
    // loading. The reference is used again after nested loads have added entries of their own, so
    // the map must not move its elements.
    std::vector<ContentProblem>& problems = templateProblems_[name];
    if (!IsPlainFileName(name + ".json")) {
        problems.push_back({file, "", "no such file"});
        return nullptr;
    }
    nlohmann::json document;
    if (!ReadDocument(dir_ / "templates" / (name + ".json"), file, document, problems)) {
        return nullptr;
    }
    loadingTemplates_.push_back(name);
    Scene& scene = scene_;
    // The loader gets a list of its own because a cycle leading back here adds to this template's
    // entry in the meantime. The two are joined once the load is over.
    std::vector<ContentProblem> found;
    Loader loader(*this, scene, file, found, true);
    GameObject* root = nullptr;
    if (!document.is_object()) {
        found.push_back({file, "", "expected an object definition"});
    } else {
        if (document.contains("name") && document["name"] != name) {
            found.push_back({file, "/name", "the root's name must be the template's name \"" + name + "\""});
        }
        // A root without a name takes the template's (the document is not copied: it may be large).
        root = loader.Build(document, nullptr, name);
        if (root != nullptr) {
            // Build uses the default name only for an object without a template, so a root that is
            // itself an instance could still carry the other template's name.
            root->SetName(name);
            loader.ResolveDeferred({}, root);
            loader.Validate();
            loader.CheckPlacements();
        }
    }
    loadingTemplates_.pop_back();
    // A problem in a template this one is built on is already reported in that template's own file.
    problems.insert(problems.end(), found.begin(), found.end());
    if (!problems.empty()) {
        // Destroying a root frees its children at once, so the roots are picked out before any goes.
        std::vector<GameObject*> roots;
        for (GameObject* object : loader.Created()) {
            if (object->Parent() == nullptr) {
                roots.push_back(object);
            }
        }
        for (GameObject* object : roots) {
            scene.DestroyImmediate(*object);
        }
        return nullptr;
    }
    // From here on the name is in templates_ and no longer among the problems. The reference taken
    // above is dead after this line.
    templateProblems_.erase(name);
    auto stored = std::make_unique<Template>(name, dir_ / "templates" / (name + ".json"), root);
    const Template* result = stored.get();
    templates_[name] = std::move(stored);
    return result;
}

bool ContentLibrary::SceneExists(const std::string& name) const {
    std::error_code error;
    return IsPlainFileName(name + ".json") &&
           std::filesystem::is_regular_file(dir_ / "scenes" / (name + ".json"), error);
}

// With keepSceneDocuments_ set, a scene's parsed file is kept and reused, so later changes on disk
// are not seen. A failed read is not kept and is tried again next time.
bool ContentLibrary::LoadScene(const std::string& name, Scene& scene, std::vector<ContentProblem>& problems) {
    const std::string file = "scenes/" + name + ".json";
    if (!IsPlainFileName(name + ".json")) {
        problems.push_back({file, "", "no such file"});
        return false;
    }
    if (keepSceneDocuments_) {
        auto kept = keptSceneDocuments_.find(name);
        if (kept == keptSceneDocuments_.end()) {
            nlohmann::json document;
            if (!ReadDocument(dir_ / "scenes" / (name + ".json"), file, document, problems)) {
                return false;
            }
            kept = keptSceneDocuments_.emplace(name, std::move(document)).first;
        }
        return LoadSceneDocument(kept->second, file, scene, problems);
    }
    nlohmann::json document;
    if (!ReadDocument(dir_ / "scenes" / (name + ".json"), file, document, problems)) {
        return false;
    }
    return LoadSceneDocument(document, file, scene, problems);
}

// All or nothing: if this file adds even one problem, the objects built from it are destroyed and
// false is returned. The roots are written only on success.
bool ContentLibrary::LoadSceneDocument(const nlohmann::json& document, const std::string& file, Scene& scene,
                                       std::vector<ContentProblem>& problems,
                                       std::vector<GameObject*>* roots) {
    // The list may already hold problems of other files, as it does in CheckAll, so success is
    // judged by growth: 3 before and 3 after is fine, 4 is a failure.
    const std::size_t before = problems.size();
    if (!document.is_object()) {
        problems.push_back({file, "", R"(expected {"objects": [...]})"});
        return false;
    }
    for (const auto& [key, value] : document.items()) {
        if (key != "objects" && key != "description") {
            problems.push_back({file, "/" + EscapeToken(key), "unknown key of a scene"});
        }
    }
    if (!document.contains("objects") || !document["objects"].is_array()) {
        problems.push_back({file, "/objects", "expected a list of objects"});
        return false;
    }
    // ReadDocument has done this for files, but a document can also be handed in directly, and
    // Build below is recursive.
    if (RefuseTooDeep(document, file, problems)) {
        return false;
    }
    // Each return below must call EndConstruction. CheckAll has already begun construction on its
    // scratch scene when it calls this, so the pairs nest.
    scene.BeginConstruction();
    Loader loader(*this, scene, file, problems, false);
    std::vector<GameObject*> built;
    {
        PointerScope scope(loader, "objects");
        for (std::size_t i = 0; i < document["objects"].size(); ++i) {
            PointerScope item(loader, std::to_string(i));
            if (GameObject* object = loader.Build(document["objects"][i], nullptr)) {
                built.push_back(object);
            }
        }
    }
    // Only this file's roots are searched, so a reference cannot reach objects that were in the
    // scene before.
    loader.ResolveDeferred(built, nullptr);
    loader.Validate();
    loader.CheckPlacements();
    if (problems.size() > before) {
        for (GameObject* object : built) {
            scene.DestroyImmediate(*object);
        }
        scene.EndConstruction();
        return false;
    }
    if (roots != nullptr) {
        *roots = built;
    }
    scene.EndConstruction();
    return true;
}

// A font found in one of the system folders counts as existing, because AssetPath looks there too.
bool ContentLibrary::AssetExists(AssetKind kind, const std::string& name) const {
    std::error_code error;
    return IsPlainFileName(name) && std::filesystem::is_regular_file(AssetPath(kind, name), error);
}

// Gives an empty path for a name that is not a plain file name. Otherwise the path says where the
// asset belongs, not that it is there.
std::filesystem::path ContentLibrary::AssetPath(AssetKind kind, const std::string& name) const {
    if (!IsPlainFileName(name)) {
        return {};
    }
    switch (kind) {
        case AssetKind::Picture:
            return dir_ / "art" / name;
        case AssetKind::Sound:
            return dir_ / "sounds" / name;
        case AssetKind::Font: {
            std::error_code error;
            std::filesystem::path own = dir_ / "fonts" / name;
            if (std::filesystem::is_regular_file(own, error)) {
                return own;
            }
            for (const auto& folder : kSystemFontDirs) {
                if (std::filesystem::is_regular_file(folder / name, error)) {
                    return folder / name;
                }
            }
            // Found nowhere: the content folder's path is returned all the same, so callers must
            // test for the file themselves.
            return own;
        }
    }
    return {};
}

// Templates go first, so the scenes then find them loaded, and a template's own problems are
// listed once rather than for every scene that uses it.
std::vector<ContentProblem> ContentLibrary::CheckAll(const std::vector<std::string>& requiredScenes) {
    std::vector<ContentProblem> problems;
    std::error_code error;
    std::set<AssetUse> used;
    usedAssets_ = &used;
    // Cleared on every way out: a throwing check must not leave the library pointing at this frame.
    struct ForgetUsedAssets {
        explicit ForgetUsedAssets(std::set<AssetUse>*& tracked) : uses(tracked) {}
        ForgetUsedAssets(const ForgetUsedAssets&) = delete;
        ForgetUsedAssets& operator=(const ForgetUsedAssets&) = delete;
        ~ForgetUsedAssets() { uses = nullptr; }
        std::set<AssetUse>*& uses;
    } forgetUsedAssets{usedAssets_};
    // Directories are listed in no fixed order; the sorted set makes the problems come out in the
    // same order on each run. A missing folder only sets the error code and yields no entries.
    std::set<std::string> templateNames;
    for (const auto& entry : std::filesystem::directory_iterator(dir_ / "templates", error)) {
        if (entry.path().extension() == ".json") {
            templateNames.insert(entry.path().stem().string());
        }
    }
    for (const std::string& name : templateNames) {
        GetTemplate(name);
        const auto& found = TemplateProblems(name);
        problems.insert(problems.end(), found.begin(), found.end());
    }
    std::set<std::string> sceneNames;
    for (const auto& entry : std::filesystem::directory_iterator(dir_ / "scenes", error)) {
        if (entry.path().extension() == ".json") {
            sceneNames.insert(entry.path().stem().string());
        }
    }
    for (const std::string& required : requiredScenes) {
        if (!sceneNames.contains(required)) {
            problems.push_back(
                {"scenes/" + required + ".json", "", "the scene of the build list is missing"});
        }
    }
    for (const std::string& name : sceneNames) {
        const std::string file = "scenes/" + name + ".json";
        // Read afresh instead of through LoadScene, so the check sees the file as it is now and
        // leaves the kept documents alone.
        nlohmann::json document;
        if (!ReadDocument(dir_ / "scenes" / (name + ".json"), file, document, problems)) {
            continue;
        }
        // A scratch scene: the objects are looked at, never woken, and removed again.
        Scene scratch(scene_.GetServices());
        // Stays open until the objects are gone, so the EndConstruction inside LoadSceneDocument
        // is never the outermost one.
        scratch.BeginConstruction();
        std::vector<GameObject*> roots;
        // The scene checks run only on scenes that loaded without a problem, so they can count on
        // complete objects.
        if (LoadSceneDocument(document, file, scratch, problems, &roots)) {
            for (const SceneCheck& check : sceneChecks_) {
                check(file, scratch, roots, problems);
            }
        }
        // Walks a copy of the list, since destroying a root changes the scene's own.
        for (GameObject* root : std::vector<GameObject*>(scratch.Roots())) {
            scratch.DestroyImmediate(*root);
        }
        scratch.EndConstruction();
    }
    if (decoder_) {
        CheckDecoding(used, problems);
    }
    return problems;
}

void ContentLibrary::CheckDecoding(const std::set<AssetUse>& used,
                                   std::vector<ContentProblem>& problems) const {
    // The folders' own pictures and fonts too: a template read before the check (and so not seen
    // naming its assets) or a picture named only by code must not hide a damaged file.
    std::set<AssetUse> assets = used;
    std::error_code error;
    for (const auto& [kind, folder] :
         {std::pair{AssetKind::Picture, "art"}, std::pair{AssetKind::Font, "fonts"}}) {
        for (const auto& entry : std::filesystem::directory_iterator(dir_ / folder, error)) {
            const std::string extension = entry.path().extension().string();
            // The comparison is case-sensitive, so "a.PNG" is not picked up by this scan; it is
            // still tried if content names it and it was recorded as used.
            const bool ofKind =
                kind == AssetKind::Picture ? extension == ".png" : extension == ".ttf" || extension == ".otf";
            if (ofKind && entry.is_regular_file(error)) {
                assets.insert({kind, entry.path().filename().string()});
            }
        }
    }
    std::set<std::filesystem::path> decoded;
    for (const auto& [kind, name] : assets) {
        // Sounds are not decoded; for them the check ends with the file's existence, tested while
        // loading.
        if (kind == AssetKind::Sound) {
            continue;
        }
        const std::filesystem::path path = AssetPath(kind, name);
        // Each file is tried once, by path, even if it turns up again. An empty path means the
        // name was refused.
        if (path.empty() || !decoded.insert(path).second) {
            continue;
        }
        // An empty string from the decoder means success; anything else is the reason, and it goes
        // into the problem's text.
        const std::string failure = decoder_(kind, path);
        if (!failure.empty()) {
            // A file in the content folder is reported relative to it, such as "art/hero.png". A
            // system font lies outside, where the relative path would be empty or start with "..",
            // so its full path is shown.
            const std::filesystem::path relative = path.lexically_relative(dir_);
            const bool inside = !relative.empty() && *relative.begin() != "..";
            problems.push_back(
                {inside ? relative.generic_string() : path.string(), "",
                 std::string("the ") + AssetKindDescription(kind) + " cannot be used: " + failure});
        }
    }
}

}  // namespace engine
