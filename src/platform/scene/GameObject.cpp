/*
 * Keeps one object of the scene tree: its name, tag, activity, placement and components. Placement
 * is held relative to the parent, so world values are worked out through the parent on request,
 * and setters of world values convert backwards. Activity is stored instead, and a change is
 * pushed down through the children. The owner hears of a new name, tag, activity or component only
 * after the object itself holds it.
 */
#include "platform/scene/GameObject.h"

#include "platform/scene/ObjectOwner.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// A zero scale squashes a whole axis onto one point: dividing by it gives that point, 0.
float DivideOrZero(float value, float by) {
    return by == 0.0F ? 0.0F : value / by;
}

// The world position of a point given in the space of a parent placed at parent.
Vec3 PlaceUnder(const GameObject::WorldTransform& parent, Vec3 local) {
    // Scale comes first, then rotation, then the shift. Under a parent at x 10, turned 180 degrees
    // with scale 2, local (1, 0) becomes (2, 0), then (-2, 0), and lands at x 8.
    const Vec2 rotated = math::Rotate({local.x * parent.scale.x, local.y * parent.scale.y}, parent.rotation);
    return {parent.position.x + rotated.x, parent.position.y + rotated.y,
            parent.position.z + local.z * parent.scale.z};
}

}  // namespace

GameObject::GameObject(ObjectOwner& owner, ObjectId id, std::uint32_t slot, std::string name, bool isTemplate)
    : ObjectCore(owner, id, slot, isTemplate), name_(std::move(name)) {}

GameObject::~GameObject() = default;

void GameObject::SetName(std::string name) {
    if (name == name_) {
        return;
    }
    std::string old = std::move(name_);
    name_ = std::move(name);
    // The owner gets the old name separately because the object already carries the new one.
    owner_->OnObjectRenamed(*this, old);
}

void GameObject::SetTag(std::string tag) {
    if (tag == tag_) {
        return;
    }
    std::string old = std::move(tag_);
    tag_ = std::move(tag);
    owner_->OnObjectRetagged(*this, old);
}

std::string GameObject::Path() const {
    if (parent_ == nullptr) {
        return name_;
    }
    return parent_->Path() + "/" + name_;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) {
        return;
    }
    activeSelf_ = active;
    const bool parentActive = parent_ == nullptr || parent_->activeInHierarchy_;
    RefreshActiveInHierarchy(parentActive);
}

// Works out the effective activity from the parent's and the object's own flag. When the result is
// unchanged the walk stops, since the children depend on nothing else above them: switching on an
// object under an inactive parent changes only its own flag.
void GameObject::RefreshActiveInHierarchy(bool parentActive) {
    const bool now = parentActive && activeSelf_;
    if (now == activeInHierarchy_) {
        return;
    }
    activeInHierarchy_ = now;
    if (now) {
        // Set before the owner is told, so the frame number is already current during
        // OnActiveChanged.
        activatedOnFrame_ = owner_->FrameNumber();
    }
    owner_->OnActiveChanged(*this, now);
    for (GameObject* child : children_) {
        child->RefreshActiveInHierarchy(now);
    }
}

// Needs a parent. Rotations add up and scales multiply axis by axis, so a turned child under an
// unevenly scaled parent is not skewed.
GameObject::WorldTransform GameObject::WorldBelowParent() const {
    const WorldTransform parent = parent_->World();
    return {PlaceUnder(parent, localPosition_),
            parent.rotation + localRotation_,
            {parent.scale.x * localScale_.x, parent.scale.y * localScale_.y, parent.scale.z * localScale_.z}};
}

Vec3 GameObject::PositionBelowParent() const {
    return PlaceUnder(parent_->World(), localPosition_);
}

void GameObject::SetPosition(Vec3 position) {
    if (parent_ == nullptr) {
        localPosition_ = position;
        return;
    }
    // Undoes PlaceUnder in reverse order: shift, rotation, scale. With an unturned parent at x 10
    // and scale 2, world x 14 gives local x 2. On an axis where the parent's scale is zero the
    // local value becomes 0, as no value could reach the point.
    const WorldTransform parent = parent_->World();
    const Vec3 parentPosition = parent.position;
    const Vec3 parentScale = parent.scale;
    const Vec2 unrotated =
        math::Rotate({position.x - parentPosition.x, position.y - parentPosition.y}, -parent.rotation);
    localPosition_ = {DivideOrZero(unrotated.x, parentScale.x), DivideOrZero(unrotated.y, parentScale.y),
                      DivideOrZero(position.z - parentPosition.z, parentScale.z)};
}

float GameObject::Rotation() const {
    return parent_ == nullptr ? localRotation_ : World().rotation;
}

void GameObject::SetRotation(float degrees) {
    localRotation_ = parent_ == nullptr ? degrees : degrees - parent_->Rotation();
}

Vec3 GameObject::LossyScale() const {
    return parent_ == nullptr ? localScale_ : World().scale;
}

Vec2 GameObject::TransformPoint(Vec2 local) const {
    const WorldTransform world = World();
    const Vec3 scale = world.scale;
    const Vec2 rotated = math::Rotate({local.x * scale.x, local.y * scale.y}, world.rotation);
    const Vec3 position = world.position;
    return {position.x + rotated.x, position.y + rotated.y};
}

Vec2 GameObject::InverseTransformPoint(Vec2 world) const {
    const WorldTransform transform = World();
    const Vec3 position = transform.position;
    const Vec2 unrotated = math::Rotate({world.x - position.x, world.y - position.y}, -transform.rotation);
    const Vec3 scale = transform.scale;
    return {DivideOrZero(unrotated.x, scale.x), DivideOrZero(unrotated.y, scale.y)};
}

// Names the first part of a placement that is out of range, or returns null when all are within
// their limits. The finite check also turns away NaN and infinity.
const char* GameObject::PlacementProblem(const WorldTransform& world) {
    const auto within = [](float value, float limit) {
        return std::isfinite(value) && std::fabs(value) <= limit;
    };
    if (!within(world.position.x, kMaxCoordinate) || !within(world.position.y, kMaxCoordinate) ||
        !within(world.position.z, kMaxCoordinate)) {
        return "position";
    }
    if (!within(world.rotation, kMaxRotation)) {
        return "rotation";
    }
    if (!within(world.scale.x, kMaxScale) || !within(world.scale.y, kMaxScale) ||
        !within(world.scale.z, kMaxScale)) {
        return "scale";
    }
    return nullptr;
}

int GameObject::Depth() const {
    int depth = 0;
    for (const GameObject* p = parent_; p != nullptr; p = p->parent_) {
        ++depth;
    }
    return depth;
}

// Counts the levels below this object: 0 without children, 1 with children but no grandchildren.
int GameObject::Height() const {
    // Level by level, without recursion: this is what guards the recursive walks.
    int height = 0;
    std::vector<const GameObject*> level{this};
    std::vector<const GameObject*> next;
    for (;;) {
        next.clear();
        for (const GameObject* object : level) {
            next.insert(next.end(), object->children_.begin(), object->children_.end());
        }
        if (next.empty()) {
            return height;
        }
        ++height;
        level.swap(next);
    }
}

// Moves the object to the end of the new parent's children, or of the roots for null. False means
// that nothing was changed; the present parent counts as success.
bool GameObject::SetParent(GameObject* parent, bool keepWorld) {
    if (parent == parent_) {
        return true;
    }
    // Refuses a parent inside the object's own subtree, which would close a loop, and a tree that
    // would grow too deep. Under a parent at depth 2, a subtree of height 3 would reach depth 2 +
    // 1 + 3 = 6.
    if (parent == this || (parent != nullptr && parent->IsDescendantOf(*this)) ||
        (parent != nullptr && parent->Depth() + 1 + Height() > kMaxDepth)) {
        return false;
    }
    // Taken before relinking, because afterwards these calls would answer for the new parent.
    const Vec3 worldPosition = Position();
    const float worldRotation = Rotation();
    const Vec3 worldScale = LossyScale();

    auto& oldSiblings = parent_ == nullptr ? owner_->roots_ : parent_->children_;
    oldSiblings.erase(std::remove(oldSiblings.begin(), oldSiblings.end(), this), oldSiblings.end());
    parent_ = parent;
    (parent_ == nullptr ? owner_->roots_ : parent_->children_).push_back(this);

    if (keepWorld) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        // World scale 6 under a parent of scale 2 becomes local scale 3.
        const Vec3 parentScale = parent_ == nullptr ? Vec3{1, 1, 1} : parent_->LossyScale();
        localScale_ = {DivideOrZero(worldScale.x, parentScale.x), DivideOrZero(worldScale.y, parentScale.y),
                       DivideOrZero(worldScale.z, parentScale.z)};
    }
    RefreshActiveInHierarchy(parent_ == nullptr || parent_->activeInHierarchy_);
    return true;
}

// Follows child names separated by slashes, so "a/b" is child b of child a. An empty path gives
// this object. The first child with a matching name is taken, and a later one of the same name is
// not tried if the rest of the path fails.
GameObject* GameObject::FindChild(std::string_view path) const {
    const GameObject* current = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (const GameObject* child : current->children_) {
            if (child->name_ == name) {
                next = child;
                break;
            }
        }
        if (next == nullptr) {
            return nullptr;
        }
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(current);  // NOLINT(cppcoreguidelines-pro-type-const-cast)
}

bool GameObject::IsDescendantOf(const GameObject& ancestor) const {
    for (const GameObject* p = parent_; p != nullptr; p = p->parent_) {
        if (p == &ancestor) {
            return true;
        }
    }
    return false;
}

// Takes ownership of the component. Its object and kind are set before the owner registers it.
void GameObject::Attach(std::unique_ptr<Component> component, KindId kind) {
    Component& attached = *component;
    attached.core_ = this;
    attached.kind_ = kind;
    const std::size_t index = components_.size();
    // Bit number index in a trigger hook's mask marks the component at that index as overriding
    // the hook: the third component sets bit 2, value 4. Components from index kHearingBits on get
    // no bit.
    if (index < kHearingBits) {
        const Hooks hooks = HooksOfKind(kind);
        for (const Hooks hook : {kTriggerEnterHook, kTriggerStayHook, kTriggerExitHook}) {
            if ((hooks & hook) != 0) {
                hearing_[HearingSlot(hook)] |= 1U << index;
            }
        }
    }
    components_.push_back(std::move(component));
    owner_->RegisterComponent(attached);
}

}  // namespace engine
