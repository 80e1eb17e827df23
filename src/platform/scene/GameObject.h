// A scene object: name, tag, active flag, transform (local position, z rotation in degrees, scale,
// parent, ordered children) and components. World placement is derived from the parents.
#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/ObjectCore.h"
#include "platform/scene/Ref.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class GameObject : public ObjectCore {
public:
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    GameObject(GameObject&&) = delete;
    GameObject& operator=(GameObject&&) = delete;
    ~GameObject();

    const std::string& Name() const { return name_; }
    void SetName(std::string name);
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag);
    // Names from the root joined by '/'.
    std::string Path() const;

    bool ActiveSelf() const { return activeSelf_; }
    void SetActive(bool active);
    // Destruction has been asked for and takes effect at the end of the frame.
    bool IsDestroying() const { return destroying_; }
    // False once the destruction has taken effect (an exit contact may still name such an object).
    bool Exists() const { return !removed_; }

    // Transform, local to the parent.
    Vec3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 position) { localPosition_ = position; }
    float LocalRotation() const { return localRotation_; }
    void SetLocalRotation(float degrees) { localRotation_ = degrees; }
    Vec3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vec3 scale) { localScale_ = scale; }

    // Transform in the world.
    struct WorldTransform {
        Vec3 position;
        float rotation = 0;
        Vec3 scale;
    };
    // The range the game's levels live in, with room to spare; beyond it (or not finite) a placement can
    // only come from broken content or arithmetic, and must not reach the physics or the renderer.
    static constexpr float kMaxCoordinate = 1e6F;
    static constexpr float kMaxRotation = 1e6F;
    static constexpr float kMaxScale = 1e4F;
    // What is wrong with a world placement ("position", "rotation", "scale"), or nullptr when nothing is.
    static const char* PlacementProblem(const WorldTransform& world);
    // Position, rotation and scale in the world at once, in one walk up the parents (inline for a root,
    // where most walks end).
    WorldTransform World() const {
        return parent_ == nullptr ? WorldTransform{localPosition_, localRotation_, localScale_}
                                  : WorldBelowParent();
    }
    Vec3 Position() const { return parent_ == nullptr ? localPosition_ : PositionBelowParent(); }
    void SetPosition(Vec3 position);
    float Rotation() const;
    void SetRotation(float degrees);
    Vec3 LossyScale() const;
    Vec2 TransformPoint(Vec2 local) const;
    Vec2 InverseTransformPoint(Vec2 world) const;

    // Objects nest at most this deep (a root is at depth 0): every walk of a tree (copying, destroying,
    // world placement, drawing) recurses once per level, so content cannot drive it past the stack.
    static constexpr int kMaxDepth = 256;

    GameObject* Parent() const { return parent_; }
    // Keeps the world placement when keepWorld is true. Refused (false, nothing changes) when the object
    // would end up below itself or deeper than kMaxDepth.
    bool SetParent(GameObject* parent, bool keepWorld = true);
    // The number of parents above this object.
    int Depth() const;
    // The number of levels below this object (0 without children).
    int Height() const;
    const std::vector<GameObject*>& Children() const { return children_; }
    std::size_t ChildCount() const { return children_.size(); }
    GameObject* Child(std::size_t index) const {
        return index < children_.size() ? children_[index] : nullptr;
    }
    GameObject* FindChild(std::string_view path) const;
    bool IsDescendantOf(const GameObject& ancestor) const;

    template <class T>
    T* GetComponent() const {
        if constexpr (std::is_final_v<T>) {
            // Nothing derives from a final kind, so its components are exactly those attached as it.
            const KindId kind = KindOf<T>();
            for (const auto& component : components_) {
                if (component->Kind() == kind) {
                    return static_cast<T*>(component.get());
                }
            }
        } else {
            for (const auto& component : components_) {
                if (auto* typed = dynamic_cast<T*>(component.get())) {
                    return typed;
                }
            }
        }
        return nullptr;
    }
    // This object first, then its descendants depth first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) {
            return nullptr;
        }
        if (T* own = GetComponent<T>()) {
            return own;
        }
        for (const GameObject* child : children_) {
            if (T* found = child->GetComponentInChildren<T>(includeInactive)) {
                return found;
            }
        }
        return nullptr;
    }
    template <class T>
    T& AddComponent() {
        auto component = std::make_unique<T>();
        T& ref = *component;
        Attach(std::move(component), KindOf<T>());
        return ref;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
    // Whether the component at index has a trigger hook of its own (kTriggerEnterHook, kTriggerStayHook
    // or kTriggerExitHook); the others' hooks do nothing.
    bool Hears(std::size_t index, Hooks hook) const {
        return index >= kHearingBits || (hearing_[HearingSlot(hook)] >> index & 1U) != 0;
    }
    // kind is KindOf the component's own class (GetComponent of a final kind relies on it).
    void Attach(std::unique_ptr<Component> component, KindId kind);

private:
    friend class Scene;
    GameObject(ObjectOwner& owner, ObjectId id, std::uint32_t slot, std::string name, bool isTemplate);
    void RefreshActiveInHierarchy(bool parentActive);
    WorldTransform WorldBelowParent() const;
    Vec3 PositionBelowParent() const;

    static constexpr std::size_t kHearingBits = 32;
    static constexpr std::size_t HearingSlot(Hooks hook) {
        return hook == kTriggerEnterHook ? 0 : hook == kTriggerStayHook ? 1 : 2;
    }

    // What the frame's update walk and the delivery of contacts read of every object comes first, right
    // after the core, so that it takes one or two cache lines instead of three or four.
    bool activeSelf_ = true;
    bool destroying_ = false;
    bool keepOnLoad_ = false;
    bool removed_ = false;
    // Per trigger hook, a bit per component (the first 32) whose class overrides it.
    std::array<std::uint32_t, 3> hearing_{};
    std::uint64_t activatedOnFrame_ = 0;
    std::vector<std::unique_ptr<Component>> components_;
    // The placement next, for the movers.
    Vec3 localPosition_;
    float localRotation_ = 0;
    Vec3 localScale_{1, 1, 1};
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::string name_;
    std::string tag_;
};

// A component's core is always a GameObject's base: the objects are the only cores there are.
inline GameObject& Component::Object() const {
    return static_cast<GameObject&>(*core_);
}

}  // namespace engine
