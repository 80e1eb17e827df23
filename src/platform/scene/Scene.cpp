/*
 * Runs a scene's objects from creation to deletion: it builds and clones them, wakes, starts and
 * updates their components, resumes coroutines and takes objects down again. A new object gets a
 * slot in the table that handles resolve through, joins its parent's children or the roots, and is
 * listed by name, tag and component kind unless it is a template. Destruction has two stages:
 * DestroyNow marks a subtree removed, runs its hooks and frees its slots, and CompactRegistries
 * later takes it off the lists and releases the memory. Component hooks can create or destroy
 * objects during a walk, which is why many loops here work on copies, moved-out batches or
 * indices.
 */
#include "platform/scene/Scene.h"

#include "platform/scene/ComponentCloner.h"
#include "platform/scene/Services.h"
#include "platform/scene/Template.h"
#include "platform/time/Sequence.h"
#include "platform/time/Time.h"

#include <algorithm>
#include <functional>
#include <unordered_set>

namespace engine {

namespace {
// Waits compare game time with a little slack so that frame times summing to the wait count as the wait.
constexpr double kWaitSlack = 1e-6;
// Above this many components of a kind the update walk asks for them a few turns ahead, the component
// sixteen turns ahead and its object eight (choices that leave a fetch time to arrive, not tuned
// figures); fewer stay in the caches from one frame to the next.
constexpr std::size_t kMembersThatStayCached = 2048;
constexpr std::size_t kComponentsAhead = 16;
constexpr std::size_t kObjectsAhead = 8;
}  // namespace

Scene::Scene(Services& services) : ObjectOwner(services) {}

// Here rather than with the rest of Component: only where Scene is known can an owner be taken for it.
Scene& Component::GetScene() const {
    return core_->GetScene();
}

Engine& Scene::GetEngine() const {
    return GetServices().Get<Engine>();
}

Scene::~Scene() {
    // Done in the destructor body, while the scene is still whole: the OnDisable and OnDestroy
    // hooks may call back into it.
    Clear();
}

// A template without a parent joins neither the roots nor a list; Clear finds it through owned_.
GameObject& Scene::NewObject(std::string name, GameObject* parent, bool isTemplate) {
    std::uint32_t slot = 0;
    if (!freeSlots_.empty()) {
        // A reused slot does not revive old handles, because the id is new: a handle to slot 3
        // with id 7 no longer matches once slot 3 carries id 12.
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(table_.size());
        // The two vectors grow together, so that one slot number indexes both.
        table_.emplace_back();
        owned_.emplace_back();
    }
    const ObjectId id = nextId_++;
    // The constructor is private and open to Scene as a friend, which std::make_unique is not.
    owned_[slot].reset(new GameObject(*this, id, slot, std::move(name), isTemplate));
    table_[slot] = {owned_[slot].get(), id};
    GameObject& object = *owned_[slot];
    object.parent_ = parent;
    if (parent != nullptr) {
        parent->children_.push_back(&object);
        object.activeInHierarchy_ = parent->activeInHierarchy_;
    } else if (!isTemplate) {
        roots_.push_back(&object);
    }
    if (!isTemplate) {
        // The newest object has the highest id, so appending keeps the list in id order, which the
        // search in DropFromOrderedList depends on.
        byName_[object.name_].push_back(&object);
    }
    return object;
}

GameObject& Scene::CreateObject(std::string name, GameObject* parent) {
    // A child of a template becomes a template too, so that it stays off the lists and its
    // components do not wake.
    return NewObject(std::move(name), parent, parent != nullptr && parent->IsTemplate());
}

// Only an object active in the hierarchy counts as found; when the name belongs just to inactive
// ones, a new root is created.
GameObject& Scene::FindOrCreateObject(std::string_view name) {
    if (GameObject* found = FindObjectByName(name)) {
        return *found;
    }
    return CreateObject(std::string(name));
}

GameObject& Scene::CreateTemplateObject(std::string name, GameObject* parent) {
    return NewObject(std::move(name), parent, true);
}

// A kind no component has registered under may lie past the end of kinds_; the shared empty list
// lets the result be a reference all the same.
const std::vector<Component*>& Scene::MembersOf(KindId kind) const {
    static const std::vector<Component*> kNone;
    return kind < kinds_.size() ? kinds_[kind] : kNone;
}

// Returns a snapshot in creation order, so the caller's loop is not disturbed when components are
// added meanwhile.
std::vector<Component*> Scene::FindAllOfKind(KindId kind) const {
    std::vector<Component*> found;
    for (Component* member : MembersOf(kind)) {
        if (member != nullptr && member->Object().ActiveInHierarchy()) {
            found.push_back(member);
        }
    }
    return found;
}

void Scene::RegisterComponent(Component& component) {
    if (component.Object().IsTemplate()) {
        return;
    }
    // Numbers rise in the order of the push below, so each kind's list is sorted by
    // creationOrder_, as CompactRegistries requires.
    component.creationOrder_ = nextCreationOrder_++;
    if (component.kind_ >= kinds_.size()) {
        kinds_.resize(component.kind_ + 1);
    }
    kinds_[component.kind_].push_back(&component);
    TouchKind(component.kind_);
    if (constructionDepth_ > 0) {
        // A tree being cloned still lacks children and holds references to its source, so Awake
        // has to wait for EndConstruction.
        constructed_.push_back(&component);
    } else {
        WakeComponent(component);
    }
}

// Takes a component through Awake and, if it is enabled, OnEnable, then queues it for Start. On an
// inactive object it does nothing; OnActiveChanged calls again when the object becomes active.
void Scene::WakeComponent(Component& component) {
    GameObject& object = component.Object();
    if (!object.ActiveInHierarchy() || component.awoken_) {
        return;
    }
    // Set before the call, so that an Awake which switches its own object off and on does not get
    // here a second time.
    component.awoken_ = true;
    // Awake may destroy its own object at once, and the component with it. The handle can be asked
    // about that without touching either.
    const ObjectHandle handle(&object);
    component.Awake();
    if (handle.Resolve() == nullptr) {
        return;
    }
    // Awake may have toggled its object, in which case OnActiveChanged has already called
    // OnEnable; the flag prevents a second call.
    if (component.IsActiveAndEnabled() && !component.enableCalled_) {
        component.enableCalled_ = true;
        component.OnEnable();
    }
    pendingStarts_.push_back(&component);
}

void Scene::BeginConstruction() {
    ++constructionDepth_;
}

void Scene::EndConstruction() {
    // Constructions nest, and only the outermost one wakes components: going from 2 to 1 returns
    // here, going from 1 to 0 carries on.
    if (--constructionDepth_ > 0) {
        return;
    }
    // The depth is 0 again by now, so an Awake that clones something opens a construction of its
    // own and fills constructed_ anew. Moving the list out keeps that from changing the one being
    // walked.
    std::vector<Component*> built = std::move(constructed_);
    constructed_.clear();
    // Each component is still attached: nothing is deleted before the end of the frame.
    for (Component* component : built) {
        // The Awake of an earlier component may have destroyed this one's object.
        if (!component->Object().removed_) {
            WakeComponent(*component);
        }
    }
}

// Expects the object to carry its new name already: oldName leads to the list to leave, Name() to
// the one to join.
void Scene::OnObjectRenamed(GameObject& object, const std::string& oldName) {
    if (object.IsTemplate()) {
        return;
    }
    auto& list = byName_[oldName];
    list.erase(std::remove(list.begin(), list.end(), &object), list.end());
    // A removed object only waits for its last exit contacts: it joins no list (compaction no longer
    // walks every list, so it would stay there after its memory is gone).
    if (object.removed_) {
        return;
    }
    InsertInCreationOrder(byName_, object.Name(), object);
}

void Scene::InsertInCreationOrder(Registry& registry, const std::string& key, GameObject& object) {
    // Ids grow with creation.
    auto& list = registry[key];
    // A renamed object can be older than those already listed: id 5 goes between 3 and 8.
    // Appending it would break the binary search used in compaction and change which object a
    // lookup by name finds first.
    list.insert(std::upper_bound(list.begin(), list.end(), &object,
                                 [](const GameObject* a, const GameObject* b) { return a->Id() < b->Id(); }),
                &object);
}

void Scene::OnObjectRetagged(GameObject& object, const std::string& oldTag) {
    if (object.IsTemplate()) {
        return;
    }
    // An empty tag means no tag and has no list, so there is nothing to leave here and nothing to
    // join below.
    if (!oldTag.empty()) {
        auto& list = byTag_[oldTag];
        list.erase(std::remove(list.begin(), list.end(), &object), list.end());
    }
    if (!object.Tag().empty() && !object.removed_) {
        InsertInCreationOrder(byTag_, object.Tag(), object);
    }
}

void Scene::TouchKind(KindId kind) {
    if (kind >= kindVersions_.size()) {
        kindVersions_.resize(kind + 1, 0);
    }
    // Counts up when a component of the kind is added or its object is activated, deactivated or
    // destroyed. Two equal readings mean that none of this happened in between.
    ++kindVersions_[kind];
}

void Scene::TouchKindsOf(const GameObject& object) {
    for (const auto& component : object.components_) {
        TouchKind(component->kind_);
    }
}

// Handles the object's own components; it does not go down to the children.
void Scene::OnActiveChanged(GameObject& object, bool nowActive) {
    if (object.IsTemplate()) {
        return;
    }
    TouchKindsOf(object);
    if (nowActive && inUpdatePhase_) {
        // RunUpdates skips the object for the rest of this frame. Otherwise its first Update would
        // depend on whether its kind's turn had already passed.
        object.activatedOnFrame_ = frameNumber_;
    }
    for (const auto& component : object.components_) {
        if (nowActive) {
            if (!component->awoken_) {
                // Components of a tree under construction are waiting in constructed_, and
                // EndConstruction wakes them.
                if (constructionDepth_ == 0) {
                    WakeComponent(*component);
                }
            } else if (component->enabled_ && !component->enableCalled_) {
                // enableCalled_ pairs the hooks, so that OnDisable follows only an OnEnable that
                // ran. It changes before the call, so a hook that toggles the object again finds
                // the new state.
                component->enableCalled_ = true;
                component->OnEnable();
            }
        } else {
            if (component->enableCalled_) {
                component->enableCalled_ = false;
                component->OnDisable();
            }
            // Outside the check above, so a component that was disabled beforehand loses its
            // sequences as well.
            component->StopAllSequences();
        }
    }
}

GameObject* Scene::FirstActiveIn(const Registry& registry, std::string_view key) {
    const auto found = registry.find(key);
    if (found == registry.end()) {
        return nullptr;
    }
    for (GameObject* object : found->second) {
        // Both tests are needed: DestroyNow sets removed_ before the OnDisable hooks run but
        // clears activeInHierarchy_ only after them, and a hook may search in between.
        if (object->ActiveInHierarchy() && !object->removed_) {
            return object;
        }
    }
    return nullptr;
}

// Unlike FirstActiveIn, this includes inactive objects.
std::vector<GameObject*> Scene::AllIn(const Registry& registry, std::string_view key) {
    std::vector<GameObject*> result;
    const auto found = registry.find(key);
    if (found != registry.end()) {
        for (GameObject* object : found->second) {
            if (!object->removed_) {
                result.push_back(object);
            }
        }
    }
    return result;
}

GameObject* Scene::FindObjectByName(std::string_view name) const {
    return FirstActiveIn(byName_, name);
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
    return FirstActiveIn(byTag_, tag);
}

std::vector<GameObject*> Scene::FindAllByName(std::string_view name) const {
    return AllIn(byName_, name);
}

std::vector<GameObject*> Scene::FindAllWithTag(std::string_view tag) const {
    return AllIn(byTag_, tag);
}

GameObject* Scene::FindByPath(std::string_view path) const {
    // "a/b/c" is split into the root name "a" and the rest "b/c". Several roots may share a name,
    // so each match is tried until one contains the rest.
    const auto slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    const std::string_view rest =
        slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (GameObject* root : roots_) {
        if (root->Name() == first) {
            if (GameObject* found = root->FindChild(rest)) {
                return found;
            }
        }
    }
    return nullptr;
}

std::vector<GameObject*> Scene::AllObjects() const {
    std::vector<GameObject*> result;
    // Pushing in reverse puts the first sibling on top. With roots A and B, and C and D below A,
    // the result is A, C, D, B: parents come before their children.
    std::vector<GameObject*> stack(roots_.rbegin(), roots_.rend());
    while (!stack.empty()) {
        GameObject* object = stack.back();
        stack.pop_back();
        result.push_back(object);
        stack.insert(stack.end(), object->children_.rbegin(), object->children_.rend());
    }
    return result;
}

GameObject& Scene::Instantiate(const Template& source, Vec3 position, float rotation, GameObject* parent) {
    return Instantiate(*source.Root(), position, rotation, parent);
}

// Copies an object and its descendants and records each source and copy in copies. References
// inside the copied components are left for RemapCopies, so callers keep a construction open until
// that is done.
GameObject& Scene::CloneTree(const GameObject& source, GameObject* parent, bool asTemplate,
                             std::unordered_map<const GameObject*, GameObject*>& copies) {
    GameObject& copy = NewObject(source.name_, parent, asTemplate);
    copies[&source] = &copy;
    copy.activeSelf_ = source.activeSelf_;
    // Worked out afresh, since the copy may hang below a different parent. The parent's own flag
    // is final by now because children are cloned last.
    copy.activeInHierarchy_ = source.activeSelf_ && (parent == nullptr || parent->activeInHierarchy_);
    copy.localPosition_ = source.localPosition_;
    copy.localRotation_ = source.localRotation_;
    copy.localScale_ = source.localScale_;
    if (!source.tag_.empty()) {
        // Goes through SetTag, unlike the plain fields above, because the copy must also enter the
        // tag list.
        copy.SetTag(source.tag_);
    }
    const auto& cloner = GetServices().Get<ComponentCloner>();
    for (const auto& component : source.components_) {
        std::unique_ptr<Component> cloned = cloner.Clone(*component);
        if (cloned == nullptr) {
            continue;
        }
        copy.Attach(std::move(cloned), component->kind_);
    }
    for (const GameObject* child : source.children_) {
        CloneTree(*child, &copy, asTemplate, copies);
    }
    return copy;
}

void Scene::RemapCopies(const std::unordered_map<const GameObject*, GameObject*>& copies) {
    // The component lists of a source and its copy line up one to one.
    RemapTable table;
    // The table has to be complete before the first Remap: a component may refer to an object or
    // component anywhere in the tree, including one that comes later in this walk.
    for (const auto& [from, to] : copies) {
        table[from] = to;
        for (std::size_t i = 0; i < from->components_.size() && i < to->components_.size(); ++i) {
            table[from->components_[i].get()] = to->components_[i].get();
        }
    }
    const auto& cloner = GetServices().Get<ComponentCloner>();
    for (const auto& [from, to] : copies) {
        for (const auto& component : to->components_) {
            cloner.Remap(*component, table);
        }
    }
}

GameObject& Scene::Instantiate(const GameObject& source, Vec3 position, float rotation, GameObject* parent) {
    BeginConstruction();
    std::unordered_map<const GameObject*, GameObject*> copies;
    GameObject& root = CloneTree(source, nullptr, false, copies);
    RemapCopies(copies);
    if (parent != nullptr) {
        // With keepWorld false the scale copied from the source counts as local to the new parent.
        // Position and rotation are given in world terms and so are set after the parent is known.
        root.SetParent(parent, false);
    }
    root.SetPosition(position);
    root.SetRotation(rotation);
    // The components wake only now, so Awake sees the final parent, placement and references.
    EndConstruction();
    return root;
}

// Unlike Instantiate, this keeps the source's local placement under the parent and can produce a
// template.
GameObject& Scene::CloneUnder(const GameObject& source, GameObject* parent, bool asTemplate) {
    BeginConstruction();
    std::unordered_map<const GameObject*, GameObject*> copies;
    GameObject& root = CloneTree(source, parent, asTemplate, copies);
    RemapCopies(copies);
    EndConstruction();
    return root;
}

// The memory is gone on return, along with that of other objects already removed, so plain
// pointers into them must not be used afterwards.
void Scene::DestroyImmediate(GameObject& object) {
    DestroyNow(object);
    CompactRegistries();
}

void Scene::Destroy(GameObject* object, float delaySeconds) {
    if (object == nullptr || object->removed_ || object->IsTemplate()) {
        return;
    }
    if (delaySeconds > 0) {
        // Kept as a handle, so a request whose object goes earlier simply lapses. At game time 10
        // a delay of 2 falls due at 12; of several requests for one object the earliest takes
        // effect.
        delayedDestroy_.push_back(
            {ObjectHandle(object), GetServices().Get<Time>().GameTime() + delaySeconds});
        return;
    }
    if (object->destroying_) {
        return;
    }
    object->destroying_ = true;
    pendingDestroy_.emplace_back(object);
}

void Scene::KeepOnLoad(GameObject& object) {
    GameObject* root = &object;
    while (root->parent_ != nullptr) {
        root = root->parent_;
    }
    // ClearForLoad looks at the flag on roots alone, so marking the root keeps the whole tree.
    root->keepOnLoad_ = true;
}

// Works in passes over the whole subtree: OnDisable everywhere, then activity off, then OnDestroy,
// and last the slots. Handles into the subtree therefore still resolve while these hooks run.
void Scene::DestroyNow(GameObject& object) {
    if (object.removed_) {
        return;
    }
    // Listed before any hook runs, so that a hook which changes the children does not alter the
    // passes below.
    std::vector<GameObject*> subtree;
    std::vector<GameObject*> stack{&object};
    while (!stack.empty()) {
        GameObject* current = stack.back();
        stack.pop_back();
        subtree.push_back(current);
        stack.insert(stack.end(), current->children_.rbegin(), current->children_.rend());
    }
    for (GameObject* current : subtree) {
        current->removed_ = true;
        for (const auto& component : current->components_) {
            if (component->enableCalled_) {
                component->enableCalled_ = false;
                component->OnDisable();
            }
        }
    }
    for (GameObject* current : subtree) {
        current->activeInHierarchy_ = false;
        TouchKindsOf(*current);
    }
    for (GameObject* current : subtree) {
        for (const auto& component : current->components_) {
            // A component that never had its Awake gets no OnDestroy either.
            if (component->awoken_) {
                component->OnDestroy();
            }
            component->StopAllSequences();
        }
    }
    // Only the top object is unlinked; the descendants stay linked to one another and go together.
    auto& siblings = object.parent_ == nullptr ? roots_ : object.parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), &object), siblings.end());
    for (GameObject* current : subtree) {
        // From here on handles resolve to null. The slot may be reused at once, because the object
        // itself moves to removedObjects_.
        table_[current->slot_] = {};
        // Freed by the next compaction, once no registry list can lead to it.
        removedObjects_.push_back(std::move(owned_[current->slot_]));
        freeSlots_.push_back(current->slot_);
    }
    registriesDirty_ = true;
}

namespace {

// Drops the gone members from a list kept in the order of key, finding each by a search rather than by
// reading every member: a kind's list runs to thousands of components, and reading each one's object
// to see whether it went would fetch all of them from memory for the few that did. gone must be in the
// order of key too.
template <class T, class Gone, class Key>
void DropFromOrderedList(std::vector<T*>& list, Gone first, Gone last, Key key) {
    // kept ends the part already closed up, and next starts the part not yet looked at. Dropping 2
    // and 4 from 1 2 3 4 5: the first find sets kept to index 1 and next to 2, the second moves 3
    // to index 1, the tail moves 5 to index 2, and 1 3 5 remains.
    auto kept = list.begin();
    auto next = list.begin();
    for (; first != last; ++first) {
        T* member = *first;
        const auto at = std::lower_bound(next, list.end(), key(member),
                                         [&key](const T* listed, auto value) { return key(listed) < value; });
        // A gone member need not be listed: an object renamed after its removal has left its old
        // list and joined no new one.
        if (at == list.end() || *at != member) {
            continue;
        }
        // The two are equal only until the first drop; up to then the members are already in place
        // and nothing has to move.
        kept = kept == next ? at : std::move(next, at, kept);
        next = at + 1;
    }
    kept = kept == next ? list.end() : std::move(next, list.end(), kept);
    list.erase(kept, list.end());
}

// Calls drop(first, last) for each run of neighbours of gone with the same key.
template <class T, class Key, class Drop>
void ForEachRun(std::vector<T*>& gone, Key key, Drop drop) {
    // Neighbours are compared, so gone must be sorted by key: kinds 1 1 3 give two calls, one for
    // both 1s and one for the 3.
    for (auto first = gone.begin(); first != gone.end();) {
        const auto& value = key(*first);
        auto last = first;
        while (last != gone.end() && key(*last) == value) {
            ++last;
        }
        drop(first, last);
        first = last;
    }
}

}  // namespace

void Scene::CompactRegistries() {
    if (!registriesDirty_) {
        return;
    }
    registriesDirty_ = false;
    // What to drop, list by list: each kind's components and each name's and tag's objects, in the
    // order their lists keep (components by creation, objects by id). Templates are on no list.
    goneComponents_.clear();
    goneByName_.clear();
    goneByTag_.clear();
    for (const std::unique_ptr<GameObject>& object : removedObjects_) {
        if (object->IsTemplate()) {
            continue;
        }
        for (const auto& component : object->components_) {
            goneComponents_.push_back(component.get());
        }
        goneByName_.push_back(object.get());
        if (!object->tag_.empty()) {
            goneByTag_.push_back(object.get());
        }
    }
    // Sorting by kind gives ForEachRun one run per kind, and creation order within a run matches
    // the kind's list.
    std::sort(goneComponents_.begin(), goneComponents_.end(), [](const Component* a, const Component* b) {
        return a->kind_ != b->kind_ ? a->kind_ < b->kind_ : a->creationOrder_ < b->creationOrder_;
    });
    const auto creation = [](const Component* c) { return c->creationOrder_; };
    ForEachRun(
        goneComponents_, [](const Component* c) { return c->kind_; },
        [&](auto first, auto last) {
            const KindId kind = (*first)->kind_;
            if (kind < kinds_.size()) {
                DropFromOrderedList(kinds_[kind], first, last, creation);
            }
        });
    const auto compact = [](Registry& registry, std::vector<GameObject*>& gone, const auto& keyOf) {
        std::sort(gone.begin(), gone.end(), [&keyOf](const GameObject* a, const GameObject* b) {
            const std::string& keyA = keyOf(*a);
            const std::string& keyB = keyOf(*b);
            return keyA != keyB ? keyA < keyB : a->Id() < b->Id();
        });
        const auto id = [](const GameObject* o) { return o->Id(); };
        ForEachRun(
            gone, [&keyOf](const GameObject* o) -> const std::string& { return keyOf(*o); },
            [&](auto first, auto last) {
                const auto found = registry.find(keyOf(**first));
                if (found != registry.end()) {
                    DropFromOrderedList(found->second, first, last, id);
                    // Without this, names and tags that no object here uses any more would pile up
                    // as empty lists.
                    if (found->second.empty()) {
                        registry.erase(found);
                    }
                }
            });
    };
    compact(byName_, goneByName_, [](const GameObject& o) -> const std::string& { return o.name_; });
    compact(byTag_, goneByTag_, [](const GameObject& o) -> const std::string& { return o.tag_; });
    const auto removedComponent = [](const Component* c) { return c == nullptr || c->Object().removed_; };
    // These two lists are not kept in key order, so they are read through instead of searched.
    pendingStarts_.erase(std::remove_if(pendingStarts_.begin(), pendingStarts_.end(), removedComponent),
                         pendingStarts_.end());
    constructed_.erase(std::remove_if(constructed_.begin(), constructed_.end(), removedComponent),
                       constructed_.end());
    // Must come last: the steps above still read the names, tags, kinds and removed_ flags of
    // these objects.
    removedObjects_.clear();
}

void Scene::FlushDestroyed(double gameTime) {
    for (auto it = delayedDestroy_.begin(); it != delayedDestroy_.end();) {
        GameObject* object = it->handle.Resolve();
        if (object == nullptr) {
            // The slack lets a request due at 12 go through at 11.9999995.
            it = delayedDestroy_.erase(it);
        } else if (gameTime + kWaitSlack >= it->due) {
            // Without a delay this only adds to pendingDestroy_, so the iterator into
            // delayedDestroy_ stays valid.
            Destroy(object);
            it = delayedDestroy_.erase(it);
        } else {
            ++it;
        }
    }
    // OnDestroy handlers may ask for more destruction; those go in this same flush.
    while (!pendingDestroy_.empty()) {
        // Moved out because hooks called by DestroyNow may append to pendingDestroy_; the outer
        // loop picks those up next.
        std::vector<ObjectHandle> batch = std::move(pendingDestroy_);
        pendingDestroy_.clear();
        for (const ObjectHandle& handle : batch) {
            // Null when an ancestor earlier in the batch has already taken the object with it.
            if (GameObject* object = handle.Resolve()) {
                DestroyNow(*object);
            }
        }
    }
    CompactRegistries();
}

void Scene::ClearForLoad() {
    clearing_ = true;
    // A copy, because DestroyNow erases each root from roots_.
    const std::vector<GameObject*> roots = roots_;
    for (GameObject* root : roots) {
        if (!root->keepOnLoad_) {
            DestroyNow(*root);
        }
    }
    // Requests for objects that survive the load stay pending.
    pendingDestroy_.erase(std::remove_if(pendingDestroy_.begin(), pendingDestroy_.end(),
                                         [](const ObjectHandle& h) { return h.Resolve() == nullptr; }),
                          pendingDestroy_.end());
    CompactRegistries();
    clearing_ = false;
}

void Scene::Clear() {
    clearing_ = true;
    const std::vector<GameObject*> roots = roots_;
    for (GameObject* root : roots) {
        DestroyNow(*root);
    }
    // Template roots are not in roots_, so they are found through their slots; their children go
    // with them.
    for (const std::unique_ptr<GameObject>& slot : owned_) {
        if (slot && slot->IsTemplate() && slot->parent_ == nullptr) {
            DestroyNow(*slot);
        }
    }
    pendingDestroy_.clear();
    delayedDestroy_.clear();
    CompactRegistries();
    clearing_ = false;
}

void Scene::RunStarts() {
    // Components that a Start brings to life queue in the emptied list and wait for the next call.
    std::vector<Component*> starting = std::move(pendingStarts_);
    pendingStarts_.clear();
    for (Component* component : starting) {
        if (component->Object().removed_ || component->started_) {
            continue;
        }
        if (!component->IsActiveAndEnabled()) {
            // Still disabled or inactive: it goes back in the queue and is tried again at the next
            // call.
            pendingStarts_.push_back(component);
            continue;
        }
        component->started_ = true;
        component->Start();
    }
}

// Updates kind by kind in the given order and, within a kind, in creation order.
void Scene::RunUpdates(const std::vector<KindId>& order) {
    inUpdatePhase_ = true;
    for (const KindId kind : order) {
        if (kind >= kinds_.size() || (HooksOfKind(kind) & kUpdateHook) == 0) {
            continue;
        }
        // Spawned components join the list but have not started, so they wait for the next frame.
        // Updates may spawn and so grow the list: an index stays valid where an iterator would not.
        const bool fetchAhead = kinds_[kind].size() > kMembersThatStayCached;
        for (std::size_t i = 0; i < kinds_[kind].size(); ++i) {  // NOLINT(modernize-loop-convert)
            // Looked up again on each turn: an Update may register a component of a new kind,
            // which can resize kinds_ and move the lists.
            const std::vector<Component*>& members = kinds_[kind];
            if (fetchAhead) {
                // A crowd's components and objects lie all over memory: each is asked for a few
                // turns before its own, the component first, then its object (the list holds only
                // live components, so reading one ahead is safe).
                if (i + kComponentsAhead < members.size()) {
                    __builtin_prefetch(members[i + kComponentsAhead]);
                }
                if (i + kObjectsAhead < members.size()) {
                    // Reads core_ from a component that was asked for eight turns earlier: number
                    // 16 is fetched at turn 0 and its object at turn 8.
                    __builtin_prefetch(members[i + kObjectsAhead]->core_);
                }
            }
            Component* component = members[i];
            const auto* object = static_cast<const GameObject*>(component->core_);
            // IsActiveAndEnabled, read in place: this loop runs for every component every frame.
            if (component->started_ && component->enabled_ && object != nullptr &&
                object->activeInHierarchy_ && !object->removed_ &&
                object->activatedOnFrame_ != frameNumber_) {
                component->Update();
            }
        }
    }
    inUpdatePhase_ = false;
}

void Scene::AddSequence(Component& owner, std::coroutine_handle<> handle, double resumeAt) {
    // The scene takes over the coroutine and destroys it when it finishes or is stopped; resumeAt
    // is in game time.
    sequences_.push_back({&owner, handle, resumeAt});
}

void Scene::RemoveSequencesOf(const Component& owner) {
    for (SequenceEntry& entry : sequences_) {
        if (entry.owner == &owner && !entry.finished) {
            entry.finished = true;
            if (entry.handle == running_) {
                // A coroutine may stop its own owner's sequences. Its frame cannot be destroyed
                // while it runs, so ResumeSequences does that once it has returned.
                entry.destroyAfterResume = true;
            } else {
                entry.handle.destroy();
            }
        }
    }
    // ResumeSequences goes by index, so during its pass finished entries stay in place and it
    // erases them at the end.
    if (!resumingSequences_) {
        sequences_.erase(std::remove_if(sequences_.begin(), sequences_.end(),
                                        [](const SequenceEntry& e) { return e.finished; }),
                         sequences_.end());
    }
}

void Scene::ResumeSequences(double gameTime) {
    resumingSequences_ = true;
    // Fixed beforehand, so sequences started during this pass are first resumed in a later call.
    const std::size_t count = sequences_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (sequences_[i].finished || gameTime + kWaitSlack < sequences_[i].resumeAt) {
            continue;
        }
        // The stored handle has no promise type; the typed one is needed to read pendingWait.
        auto handle =
            std::coroutine_handle<Sequence::promise_type>::from_address(sequences_[i].handle.address());
        running_ = handle;
        handle.resume();
        running_ = nullptr;
        // Resuming may have started other sequences: the vector may have moved.
        SequenceEntry& entry = sequences_[i];
        if (entry.finished) {
            if (entry.destroyAfterResume) {
                entry.destroyAfterResume = false;
                handle.destroy();
            }
            continue;
        }
        if (handle.done()) {
            entry.finished = true;
            handle.destroy();
        } else {
            // The next wait counts from this call, not from the time that was due: due at 5,
            // resumed at 5.01 with a wait of 1, it continues at 6.01.
            entry.resumeAt = gameTime + handle.promise().pendingWait;
        }
    }
    resumingSequences_ = false;
    sequences_.erase(std::remove_if(sequences_.begin(), sequences_.end(),
                                    [](const SequenceEntry& e) { return e.finished; }),
                     sequences_.end());
}

}  // namespace engine
