// Range contacts drive the behaviours: any collider inside the range (an enemy, a projectile, another
// defender's range) makes the behaviour choose its target from the whole enemy list (once per physics
// step; the step's later contacts reuse the choice while it holds).
#include "defenders/Defender.h"

#include "battle/Enemy.h"
#include "defenders/KindTag.h"
#include "defenders/RotatebleDefender.h"
#include "defenders/StableDefender.h"
#include "platform/content/TypeRegistry.h"
#include "platform/scene/GameObject.h"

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

void Defender::Awake() {
    fire_ = IsFireDefender(Object());
}

void Defender::OnTriggerStay2D(engine::Collider2D& /*other*/) {
    engine::GameObject& self = Object();
    if (fire_) {
        if (RotatebleDefender* rotating = rotating_.Of(self)) {
            rotating->UpdateTarget();
        }
        return;
    }
    if (StableDefender* stable = stable_.Of(self)) {
        stable->UpdateTarget();
    }
}

void Defender::OnTriggerExit2D(const engine::TriggerExit2D& /*exit*/) {
    if (fire_) {
        return;
    }
    if (StableDefender* stable = stable_.Of(Object())) {
        stable->OutOfBoundEnemy();
    }
}

}  // namespace game
