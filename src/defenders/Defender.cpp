// Range contacts drive the behaviours: any collider inside the range (an enemy, a projectile, another
// defender's range) makes the behaviour choose its target afresh from the whole enemy list.
#include "defenders/Defender.h"

#include "battle/Enemy.h"
#include "defenders/KindTag.h"
#include "defenders/RotatebleDefender.h"
#include "defenders/StableDefender.h"
#include "platform/content/TypeRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

#include <vector>

namespace game {

namespace {

bool IsFireDefender(const engine::GameObject& object) {
    return HasKindTag(object, kFireTag);
}

}  // namespace

template <class T>
T* Defender::Sibling<T>::Of(const engine::GameObject& object) {
    if (found_ == nullptr) {
        found_ = object.GetComponent<T>();
    }
    return found_;
}

void Defender::Reflect(engine::TypeBuilder<Defender>& type) {
    type.Field("defenderCost", &Defender::defenderCost);
}

void Defender::OnTriggerStay2D(engine::Collider2D& /*other*/) {
    // The scene keeps its enemy list between calls, so each contact gets the current list without a
    // scene walk; the behaviours only read it before they act.
    const std::vector<Enemy*>& enemies = GetScene().ActiveOf<Enemy>();
    engine::GameObject& self = Object();
    if (IsFireDefender(self)) {
        if (RotatebleDefender* rotating = rotating_.Of(self)) {
            rotating->UpdateTarget(enemies);
        }
        return;
    }
    if (StableDefender* stable = stable_.Of(self)) {
        stable->UpdateTarget(enemies);
    }
}

void Defender::OnTriggerExit2D(const engine::TriggerExit2D& /*exit*/) {
    engine::GameObject& self = Object();
    if (IsFireDefender(self)) {
        return;
    }
    if (auto* stable = self.GetComponent<StableDefender>()) {
        stable->OutOfBoundEnemy();
    }
}

}  // namespace game
