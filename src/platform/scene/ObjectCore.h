// The part of a scene object that its components read without knowing the whole object: which scene
// owns it, its identity (and so its handle) and whether it takes part in the scene.
#pragma once

#include "platform/scene/ObjectOwner.h"
#include "platform/scene/Ref.h"

#include <cstdint>

namespace engine {

class Scene;

class ObjectCore {
public:
    ObjectCore(const ObjectCore&) = delete;
    ObjectCore& operator=(const ObjectCore&) = delete;
    ObjectCore(ObjectCore&&) = delete;
    ObjectCore& operator=(ObjectCore&&) = delete;

    ObjectId Id() const { return id_; }
    // Defined in Scene.h: the one owner there is, is the scene.
    inline Scene& GetScene() const;
    // A handle that resolves to this object until its destruction takes effect.
    ObjectHandle Handle() const { return {owner_->Slots(), slot_, id_}; }

    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    bool IsTemplate() const { return template_; }

protected:
    ObjectCore(ObjectOwner& owner, ObjectId id, std::uint32_t slot, bool isTemplate)
        : owner_(&owner), id_(id), slot_(slot), template_(isTemplate) {}
    ~ObjectCore() = default;

private:
    friend class Component;
    friend class GameObject;
    friend class Scene;

    ObjectOwner* owner_;
    ObjectId id_;
    std::uint32_t slot_;
    bool activeInHierarchy_ = true;
    bool template_ = false;
};

}  // namespace engine
