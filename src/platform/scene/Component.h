// The base of every part attached to a scene object: the engine's own (colliders, sprites, labels)
// and the game's behaviours alike. Game classes derive from this one class only.
#pragma once

#include "platform/scene/ObjectCore.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Services.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace engine {

class Engine;
class GameObject;
class ObjectCore;
class Scene;
class Services;
class Collider2D;
struct TriggerExit2D;
class Sequence;
class Time;
class Input;

using KindId = std::uint32_t;
inline constexpr KindId kNoKind = 0;

// The hooks a class of component overrides. The frame loop and the physics call a component's hook only
// when its class overrides it: the base versions do nothing, so leaving them out changes nothing.
using Hooks = std::uint8_t;
inline constexpr Hooks kUpdateHook = 1U;
inline constexpr Hooks kTriggerEnterHook = 2U;
inline constexpr Hooks kTriggerStayHook = 4U;
inline constexpr Hooks kTriggerExitHook = 8U;
inline constexpr Hooks kAllHooks = 0xFFU;

template <class T>
constexpr Hooks HooksOf();

namespace detail {
KindId NextKindId(Hooks hooks);
}
// The hooks of a kind's class (every hook for a number no class was given).
Hooks HooksOfKind(KindId kind);

// A stable number per C++ type, assigned the first time the type is asked for.
template <class T>
KindId KindOf() {
    static const KindId id = detail::NextKindId(HooksOf<T>());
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

    // Defined in GameObject.h, where the object is known to be its core.
    inline GameObject& Object() const;
    Scene& GetScene() const;
    // Inline: behaviours ask for these on every contact and every frame.
    Engine& GetEngine() const { return GetServices().Get<Engine>(); }
    // The engine's subsystems by the type asked for (Services::Get).
    Services& GetServices() const { return core_->owner_->GetServices(); }
    const Time& GetTime() const { return GetServices().Get<Time>(); }
    const Input& GetInput() const { return GetServices().Get<Input>(); }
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

    // The object this is attached to, as much of it as this class can see without including it.
    ObjectCore* core_ = nullptr;
    KindId kind_ = kNoKind;
    std::uint64_t creationOrder_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;
    bool hasSequences_ = false;
};

template <class T>
constexpr Hooks HooksOf() {
    if constexpr (std::is_base_of_v<Component, T>) {
        // A member named through T has T's own type (or a base's between) where it is overridden.
        Hooks hooks = 0;
        if (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) {
            hooks |= kUpdateHook;
        }
        if (!std::is_same_v<decltype(&T::OnTriggerEnter2D), void (Component::*)(Collider2D&)>) {
            hooks |= kTriggerEnterHook;
        }
        if (!std::is_same_v<decltype(&T::OnTriggerStay2D), void (Component::*)(Collider2D&)>) {
            hooks |= kTriggerStayHook;
        }
        if (!std::is_same_v<decltype(&T::OnTriggerExit2D), void (Component::*)(const TriggerExit2D&)>) {
            hooks |= kTriggerExitHook;
        }
        return hooks;
    } else {
        return kAllHooks;
    }
}

}  // namespace engine
