// The base of every part attached to a scene object: the engine's own (colliders, sprites, labels)
// and the game's behaviours alike. Game classes derive from this one class only.
#pragma once

#include "platform/scene/Ref.h"

#include <cstddef>
#include <cstdint>

namespace engine {

class Engine;
class Collider2D;
struct TriggerExit2D;
class Sequence;
class Time;
class Input;

using KindId = std::uint32_t;
inline constexpr KindId kNoKind = 0;

namespace detail {
KindId NextKindId();
}

// A stable number per C++ type, assigned the first time the type is asked for.
template <class T>
KindId KindOf() {
    static const KindId id = detail::NextKindId();
    return id;
}

class Component {
public:
    Component() = default;
    // Copies (template spawning) take the authored and working values, never the attachment.
    Component(const Component& other) : enabled_(other.enabled_) {}
    Component& operator=(const Component&) = delete;
    Component(Component&&) = delete;
    Component& operator=(Component&&) = delete;
    virtual ~Component() = default;

    GameObject& Object() const { return *object_; }
    Scene& GetScene() const;
    Engine& GetEngine() const;
    const Time& GetTime() const;
    const Input& GetInput() const;
    KindId Kind() const { return kind_; }

    // Enabled and on an object that is active in the hierarchy.
    bool IsActiveAndEnabled() const;
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool HasStarted() const { return started_; }

    // Runs the sequence's first step now (it already ran when the coroutine was called) and resumes it
    // after each wait; the sequence dies with this component or when its object is deactivated.
    void StartSequence(Sequence sequence);
    void StopAllSequences();

    virtual void Awake() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
    virtual void OnTriggerStay2D(Collider2D& /*other*/) {}
    virtual void OnTriggerExit2D(const TriggerExit2D& /*exit*/) {}

protected:
    // Called when the component becomes active and enabled, and when it stops being so.
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class GameObject;
    friend class Scene;

    GameObject* object_ = nullptr;
    KindId kind_ = kNoKind;
    std::uint64_t creationOrder_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;
    bool hasSequences_ = false;
};

}  // namespace engine
