// The scene as its objects and their components see it: the table their handles resolve through, the
// roots an object without a parent joins, the frame count and the services, and the bookkeeping an
// object reports to when it is renamed, retagged, activated or given a component. The scene is the one
// owner; objects and components hold it through this class so that they need not know the scene.
#pragma once

#include "platform/scene/Ref.h"

#include <coroutine>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Component;
class GameObject;
class Services;

class ObjectOwner {
public:
    ObjectOwner(const ObjectOwner&) = delete;
    ObjectOwner& operator=(const ObjectOwner&) = delete;
    ObjectOwner(ObjectOwner&&) = delete;
    ObjectOwner& operator=(ObjectOwner&&) = delete;
    virtual ~ObjectOwner() = default;

    Services& GetServices() const { return *services_; }
    std::uint64_t FrameNumber() const { return frameNumber_; }
    const std::vector<ObjectSlot>& Slots() const { return table_; }

protected:
    explicit ObjectOwner(Services& services) : services_(&services) {}

    // Slot i: which object (and id) it holds.
    std::vector<ObjectSlot> table_;
    std::vector<GameObject*> roots_;
    std::uint64_t frameNumber_ = 0;

private:
    friend class Component;
    friend class GameObject;

    virtual void RegisterComponent(Component& component) = 0;
    virtual void OnObjectRenamed(GameObject& object, const std::string& oldName) = 0;
    virtual void OnObjectRetagged(GameObject& object, const std::string& oldTag) = 0;
    virtual void OnActiveChanged(GameObject& object, bool nowActive) = 0;
    virtual void AddSequence(Component& owner, std::coroutine_handle<> handle, double resumeAt) = 0;
    virtual void RemoveSequencesOf(const Component& owner) = 0;

    Services* services_;
};

}  // namespace engine
