// The objects of the loaded scene, their registries (by kind, name and tag) and their lifecycle:
// creation, spawning from templates, deferred destruction, start, update and timed sequences.
#pragma once

#include "platform/core/Math.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/ObjectOwner.h"

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class Engine;
class Services;
class Template;

class Scene final : public ObjectOwner {
public:
    // The services reach the components through their scene; cloning asks them for the ComponentCloner
    // and timed destruction for the Time.
    explicit Scene(Services& services);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    Scene(Scene&&) = delete;
    Scene& operator=(Scene&&) = delete;
    ~Scene() override;

    Engine& GetEngine() const;

    // An empty object at the world origin (or at the parent's origin).
    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    // The first active object of that name, or a new empty one at the world origin (holder objects).
    GameObject& FindOrCreateObject(std::string_view name);
    // Template storage: objects that take no part in the scene until copied.
    GameObject& CreateTemplateObject(std::string name, GameObject* parent = nullptr);
    // Copies a template's tree at a world position and z rotation. References inside the template
    // to its own objects point into the copy. The copy keeps the template's name.
    GameObject& Instantiate(const Template& source, Vec3 position, float rotation,
                            GameObject* parent = nullptr);
    GameObject& Instantiate(const GameObject& source, Vec3 position, float rotation,
                            GameObject* parent = nullptr);
    // A copy that keeps the source's local placement under parent; into template storage when asked
    // (templates built on other templates) or into the scene (template instances of a scene file).
    GameObject& CloneUnder(const GameObject& source, GameObject* parent, bool asTemplate);
    // Removes an object and its children at once, without waiting for the end of the frame (content
    // that failed to load, scratch scenes).
    void DestroyImmediate(GameObject& object);

    // Destruction takes effect at the end of the frame (or after delaySeconds of game time).
    // Asking twice is harmless.
    void Destroy(GameObject* object, float delaySeconds = 0);
    void KeepOnLoad(GameObject& object);

    GameObject* Resolve(std::uint32_t slot, ObjectId id) const {
        return slot < table_.size() && table_[slot].id == id ? table_[slot].object : nullptr;
    }

    // Active objects only, first in creation order.
    GameObject* FindObjectByName(std::string_view name) const;
    GameObject* FindWithTag(std::string_view tag) const;
    // Active or not, in creation order.
    std::vector<GameObject*> FindAllByName(std::string_view name) const;
    std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;
    GameObject* FindByPath(std::string_view path) const;
    const std::vector<GameObject*>& Roots() const { return roots_; }
    // Every live scene object, depth first from the roots in order.
    std::vector<GameObject*> AllObjects() const;

    // Components of active objects, in creation order.
    template <class T>
    T* FindFirst() const {
        for (Component* member : MembersOf(KindOf<T>())) {
            if (member != nullptr && member->Object().ActiveInHierarchy()) {
                return static_cast<T*>(member);
            }
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindAll() const {
        return ActiveOf<T>();
    }
    // The list FindAll returns, kept between calls and rebuilt only after a component of the kind was
    // created or removed or its object activated or deactivated, so asking every frame costs no walk.
    // The list is rebuilt in place by the first call after such a change: a caller that may change the
    // scene while it reads the list takes a copy (FindAll) instead.
    template <class T>
    const std::vector<T*>& ActiveOf() const {
        const KindId kind = KindOf<T>();
        if (kind >= activeLists_.size()) {
            activeLists_.resize(kind + 1);
        }
        auto& slot = activeLists_[kind];
        if (!slot) {
            slot = std::make_unique<ActiveList<T>>();
        }
        auto& list = static_cast<ActiveList<T>&>(*slot);
        const std::uint64_t version = KindVersion(kind);
        if (!list.built || list.version != version) {
            list.members.clear();
            for (Component* member : MembersOf(kind)) {
                if (member != nullptr && member->Object().ActiveInHierarchy()) {
                    list.members.push_back(static_cast<T*>(member));
                }
            }
            list.version = version;
            list.built = true;
        }
        return list.members;
    }
    // Changes whenever the active components of the kind may have changed (see ActiveOf).
    std::uint64_t KindVersion(KindId kind) const {
        return kind < kindVersions_.size() ? kindVersions_[kind] : 0;
    }
    template <class T>
    bool AnyActive() const {
        return FindFirst<T>() != nullptr;
    }
    std::vector<Component*> FindAllOfKind(KindId kind) const;

    // Objects built between BeginConstruction and EndConstruction wake up together, after all of
    // their references have been set (scene loading).
    void BeginConstruction();
    void EndConstruction();

    // The frame loop's steps.
    void RunStarts();
    void RunUpdates(const std::vector<KindId>& order);
    void ResumeSequences(double gameTime);
    void FlushDestroyed(double gameTime);
    // Removes every object that is not kept across loads, at once.
    void ClearForLoad();
    // Removes everything, kept objects and templates included.
    void Clear();

    void SetFrameNumber(std::uint64_t frame) { frameNumber_ = frame; }
    bool InUpdatePhase() const { return inUpdatePhase_; }
    // A scene load (or shutdown) is removing everything at once.
    bool IsClearing() const { return clearing_; }

private:
    struct SequenceEntry {
        Component* owner;
        std::coroutine_handle<> handle;
        double resumeAt;
        bool finished = false;
        // Stopped while it was running: its frame is destroyed once it has suspended.
        bool destroyAfterResume = false;
    };
    struct DelayedDestroy {
        ObjectHandle handle;
        double due;
    };
    struct ActiveListBase {
        ActiveListBase() = default;
        ActiveListBase(const ActiveListBase&) = delete;
        ActiveListBase& operator=(const ActiveListBase&) = delete;
        ActiveListBase(ActiveListBase&&) = delete;
        ActiveListBase& operator=(ActiveListBase&&) = delete;
        virtual ~ActiveListBase() = default;
        std::uint64_t version = 0;
        bool built = false;
    };
    template <class T>
    struct ActiveList : ActiveListBase {
        std::vector<T*> members;
    };

    GameObject& NewObject(std::string name, GameObject* parent, bool isTemplate);
    const std::vector<Component*>& MembersOf(KindId kind) const;
    void RegisterComponent(Component& component) override;
    void WakeComponent(Component& component);
    void OnObjectRenamed(GameObject& object, const std::string& oldName) override;
    void OnObjectRetagged(GameObject& object, const std::string& oldTag) override;
    void OnActiveChanged(GameObject& object, bool nowActive) override;
    // Sequences started by components (Component::StartSequence) and stopped with them.
    void AddSequence(Component& owner, std::coroutine_handle<> handle, double resumeAt) override;
    void RemoveSequencesOf(const Component& owner) override;
    void TouchKind(KindId kind);
    void TouchKindsOf(const GameObject& object);
    void DestroyNow(GameObject& object);
    void CompactRegistries();
    GameObject& CloneTree(const GameObject& source, GameObject* parent, bool asTemplate,
                          std::unordered_map<const GameObject*, GameObject*>& copies);
    void RemapCopies(const std::unordered_map<const GameObject*, GameObject*>& copies);

    // owned_[i] owns the object that slot i of the table (table_) holds.
    std::vector<std::unique_ptr<GameObject>> owned_;
    std::vector<std::uint32_t> freeSlots_;
    ObjectId nextId_ = 1;
    std::uint64_t nextCreationOrder_ = 1;
    std::vector<std::vector<Component*>> kinds_;
    std::vector<std::uint64_t> kindVersions_;
    mutable std::vector<std::unique_ptr<ActiveListBase>> activeLists_;
    // The next compaction's working lists, kept so that a frame's compaction allocates nothing.
    std::vector<Component*> goneComponents_;
    std::vector<GameObject*> goneByName_;
    std::vector<GameObject*> goneByTag_;
    // Looked up by string_view without making a string (names longer than the short-string buffer would
    // allocate on every lookup).
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    using Registry = std::unordered_map<std::string, std::vector<GameObject*>, NameHash, std::equal_to<>>;
    static GameObject* FirstActiveIn(const Registry& registry, std::string_view key);
    static std::vector<GameObject*> AllIn(const Registry& registry, std::string_view key);
    // Adds the object to the key's list, keeping the list in creation order.
    static void InsertInCreationOrder(Registry& registry, const std::string& key, GameObject& object);
    Registry byName_;
    Registry byTag_;
    std::vector<Component*> pendingStarts_;
    std::vector<ObjectHandle> pendingDestroy_;
    std::vector<DelayedDestroy> delayedDestroy_;
    std::vector<SequenceEntry> sequences_;
    std::coroutine_handle<> running_;
    bool resumingSequences_ = false;
    std::vector<std::unique_ptr<GameObject>> removedObjects_;
    int constructionDepth_ = 0;
    std::vector<Component*> constructed_;
    bool registriesDirty_ = false;
    bool inUpdatePhase_ = false;
    bool clearing_ = false;
};

// Scene is the only class derived from ObjectOwner, so an object's owner is always its scene.
inline Scene& ObjectCore::GetScene() const {
    return static_cast<Scene&>(*owner_);
}

}  // namespace engine
