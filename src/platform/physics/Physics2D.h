// 2D trigger physics on Box2D. Every active, enabled collider has a body that follows its object
// before each fixed step of 0.02 s game time. Contacts are collected during the step and delivered
// after it: enters, then one stay per touching pair, then exits (also those of colliders disabled or
// destroyed since the last delivery). Handlers may spawn and destroy freely.
#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Ref.h"

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class b2World;

namespace engine {

class Collider2D;
class Engine;

class Physics2D {
public:
    explicit Physics2D(Engine& engine);
    Physics2D(const Physics2D&) = delete;
    Physics2D& operator=(const Physics2D&) = delete;
    Physics2D(Physics2D&&) = delete;
    Physics2D& operator=(Physics2D&&) = delete;
    ~Physics2D();

    // The frame's physics step: as many fixed steps as the scaled frame time allows.
    void Run();
    int StepsRun() const { return steps_; }
    // Physics steps run since the engine started, counting the one whose contacts are being delivered:
    // it names a step, so results worked out during one step's contacts can be told from the next's.
    std::uint64_t StepNumber() const { return stepNumber_; }

    // The collider at a world point (lowest z first, then the earliest created); layer 2 is skipped.
    Collider2D* OverlapPoint(Vec2 worldPoint) const;

    // Whether colliders on two layers (0 to 31) may touch at all; every pair may by default.
    void SetLayerCollision(int layerA, int layerB, bool touch);
    bool LayersTouch(int layerA, int layerB) const;

    // Collider side.
    void AddCollider(Collider2D& collider);
    void RemoveCollider(Collider2D& collider);
    // Every object a queued contact names (its memory is kept until delivered), sorted by address
    // (std::less), into out.
    void CollectReferencedObjects(std::vector<const GameObject*>& out) const;

private:
    class Listener;
    class Filter;
    struct PendingContact {
        bool enter;
        Collider2D* a;
        Collider2D* b;
    };

    void SyncBodies();
    void Park(Collider2D& collider);
    void Step();
    void Deliver();
    void DeliverPair(Collider2D& a, Collider2D& b, int kind);

    Engine& engine_;
    std::unique_ptr<b2World> world_;
    std::unique_ptr<Listener> listener_;
    std::unique_ptr<Filter> filter_;
    std::array<std::uint32_t, 32> layerMasks_{};
    std::vector<Collider2D*> colliders_;
    std::vector<PendingContact> pending_;
    // The delivery's working lists, kept so that a step allocates nothing once they have grown.
    std::vector<PendingContact> delivering_;
    std::vector<std::pair<ObjectHandle, ObjectHandle>> touching_;
    std::vector<std::pair<Collider2D*, Collider2D*>> pairs_;
    double accumulator_ = 0;
    int steps_ = 0;
    std::uint64_t stepNumber_ = 0;
};

}  // namespace engine
