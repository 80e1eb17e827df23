// Weak handles to scene objects and their components. A handle remembers the object's slot and its
// run-wide id; once the object's destruction has taken effect the slot no longer carries that id and
// the handle resolves to null, so "a reference to a destroyed object counts as none" is built in.
#pragma once

#include <cstdint>
#include <type_traits>
#include <vector>

namespace engine {

class GameObject;

using ObjectId = std::uint64_t;

// An entry of a scene's object table: the object in a slot and the id it carries (0 for a free slot).
struct ObjectSlot {
    GameObject* object = nullptr;
    ObjectId id = 0;
};

// The part of a handle that does not depend on its target type.
class ObjectHandle {
public:
    ObjectHandle() = default;
    // Names the slot of a table; the objects make their own handles (GameObject::Handle).
    ObjectHandle(const std::vector<ObjectSlot>& table, std::uint32_t slot, ObjectId id)
        : table_(&table), slot_(slot), id_(id) {}
    // The handle of an object, or none for nullptr. A template only so that this header needs no
    // GameObject: it accepts nothing else.
    template <class Object, std::enable_if_t<std::is_same_v<Object, GameObject>, int> = 0>
    explicit ObjectHandle(const Object* object) {
        if (object != nullptr) {
            *this = object->Handle();
        }
    }

    // Inline, straight from the scene's table: every Ref goes through it.
    GameObject* Resolve() const {
        if (id_ == 0 || slot_ >= table_->size()) {
            return nullptr;
        }
        const ObjectSlot& entry = (*table_)[slot_];
        return entry.id == id_ ? entry.object : nullptr;
    }
    bool IsSet() const { return id_ != 0; }
    ObjectId Id() const { return id_; }
    bool operator==(const ObjectHandle& other) const { return id_ == other.id_; }

private:
    const std::vector<ObjectSlot>* table_ = nullptr;
    std::uint32_t slot_ = 0;
    ObjectId id_ = 0;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}             // NOLINT(google-explicit-constructor): `ref = nullptr` reads naturally
    Ref(T* target) { Reset(target); }  // NOLINT(google-explicit-constructor)

    void Reset(T* target = nullptr) {
        target_ = target;
        handle_ = ObjectHandle(target == nullptr ? nullptr : ObjectOf(target));
    }

    // Null when unset or once the object's destruction has taken effect.
    T* Get() const { return handle_.Resolve() != nullptr ? target_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsSet() const { return handle_.IsSet(); }
    const ObjectHandle& Handle() const { return handle_; }
    bool operator==(const Ref& other) const { return handle_ == other.handle_ && target_ == other.target_; }
    bool operator==(const T* other) const { return Get() == other; }

    // The stored pointer even when stale; only for remapping template copies, never dereferenced.
    T* RawTarget() const { return target_; }

private:
    static const GameObject* ObjectOf(const T* target) {
        if constexpr (std::is_same_v<T, GameObject>) {
            return target;
        } else {
            return &target->Object();
        }
    }

    T* target_ = nullptr;
    ObjectHandle handle_;
};

}  // namespace engine
