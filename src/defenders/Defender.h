// The price of a defender and the turning of its range trigger's contacts into target choices of its
// behaviour (the choices themselves are in Targeting.h).
#pragma once

#include "platform/content/TypeBuilderFwd.h"
#include "platform/scene/Component.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace game {

class RotatebleDefender;
class StableDefender;

class Defender final : public engine::Component {
public:
    static void Reflect(engine::TypeBuilder<Defender>& type);

    int GetDefenderCost() const { return defenderCost; }

    void Awake() override;
    void OnTriggerStay2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(const engine::TriggerExit2D& exit) override;

    int defenderCost = 100;

private:
    // A behaviour on the defender's own object, looked up on first use. Components are only ever added to
    // an object and go only with it, so the first of a kind stays the first; a copy (a spawned defender)
    // looks up its own.
    template <class T>
    class Sibling {
    public:
        Sibling() = default;
        Sibling(const Sibling& /*other*/) {}
        Sibling& operator=(const Sibling&) = delete;
        Sibling(Sibling&&) = delete;
        Sibling& operator=(Sibling&&) = delete;
        ~Sibling() = default;

        T* Of(const engine::GameObject& object);

    private:
        T* found_ = nullptr;
    };

    // Told by the name when the defender wakes, as the towers tell theirs: the fire turret turns, the
    // others do not.
    bool fire_ = false;
    Sibling<RotatebleDefender> rotating_;
    Sibling<StableDefender> stable_;
};

}  // namespace game
