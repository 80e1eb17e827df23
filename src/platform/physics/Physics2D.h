// 2D trigger physics on Box2D's broad phase. Every active, enabled collider has a body that follows its
// object before each fixed step of 0.02 s game time. Pairs of bodies whose fattened boxes overlap keep a
// contact, and each step tests the exact shapes of every contact; contacts are collected during the
// step and delivered after it: enters, then one stay per touching pair, then exits (also those of
// colliders disabled or destroyed since the last delivery). Handlers may spawn and destroy freely.
//
// Only triggers live here, so there is no solver: the contacts are kept the way Box2D's world keeps
// them (newest first, each body's own list newest first, the same pair order out of the broad phase),
// which keeps every event in the order the game has always seen, while finding a pair's contact is a
// hash look-up instead of a walk along a body's contacts.
#pragma once

#include "platform/core/Math.h"
#include "platform/physics/ColliderWorld.h"
#include "platform/physics/ContactTable.h"
#include "platform/scene/Ref.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class Collider2D;
class Log;
struct PhysicsBody;
class Time;
struct PhysicsContact;
class TriggerBroadPhase;

class Physics2D final : public ColliderWorld {
public:
    Physics2D(Time& time, Log& log);
    Physics2D(const Physics2D&) = delete;
    Physics2D& operator=(const Physics2D&) = delete;
    Physics2D(Physics2D&&) = delete;
    Physics2D& operator=(Physics2D&&) = delete;
    ~Physics2D() override;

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
    void AddCollider(Collider2D& collider) override;
    void RemoveCollider(Collider2D& collider) override;

    // Contacts alive now (touching or not), for the benchmarks.
    std::size_t ContactCount() const { return contactCount_; }

private:
    using Body = PhysicsBody;
    using Contact = PhysicsContact;

    // A body by its slot and the generation the slot had: it names a body for as long as that exists.
    struct BodyHandle {
        std::uint32_t slot = 0;
        std::uint32_t generation = 0;
    };
    // What an exit tells each side about the other, since either may be gone when it is delivered.
    struct Side {
        BodyHandle body;
        ObjectHandle object;
        std::string name;
    };
    struct PendingContact {
        bool enter;
        Side a;
        Side b;
    };
    // Bodies keep their addresses, and one that a handler gives to a new collider notes the step it
    // joined in: a pair of this step is still there while both bodies have a collider older than that.
    struct TouchingPair {
        Body* a;
        Body* b;
    };

    class PairCallback;
    class PointQuery;

    Body* Resolve(BodyHandle handle) const;
    BodyHandle HandleOf(const Body& body) const;
    void BuildShape(Body& body);
    void CreateProxy(Body& body);
    void DestroyProxy(Body& body);
    void DestroyContactsOf(Body& body);
    void AddPair(Body& first, Body& second);
    void DestroyContact(Contact& contact);
    void Record(bool enter, const Contact& contact);
    void LayOutContacts();
    void Collide();

    void CloseGaps();
    void SyncBodies();
    void Park(Collider2D& collider);
    void Step();
    void Deliver();
    void DeliverPair(Body& a, Body& b, int kind);
    void DeliverExit(const Side& self, const Side& other);

    Time& time_;
    Log& log_;
    std::unique_ptr<TriggerBroadPhase> broadPhase_;
    std::array<std::uint32_t, 32> layerMasks_{};
    // Bodies keep their addresses and freed slots are reused. Contacts stay where they are until the
    // step lays them all out again (LayOutContacts), so only the contact list, the pair table and the
    // bodies' own lists point at them.
    std::vector<Body*> bodies_;  // by slot, kept in blocks so that walks over bodies stay near in memory
    std::vector<std::vector<Body>> bodyBlocks_;
    std::vector<std::uint32_t> freeBodies_;
    std::vector<std::vector<Contact>> contactBlocks_;
    std::vector<Contact*> freeContacts_;
    std::vector<std::vector<Contact>> spareBlocks_;
    std::size_t contactsMadeSinceLayout_ = 0;
    Contact* contactList_ = nullptr;  // newest first
    std::size_t contactCount_ = 0;
    ContactTable contactByPair_;
    std::vector<Collider2D*> colliders_;  // in the order they joined; null where one left
    std::size_t unlisted_ = 0;
    std::vector<PendingContact> pending_;
    // The delivery's working lists, kept so that a step allocates nothing once they have grown.
    std::vector<PendingContact> delivering_;
    std::vector<TouchingPair> touching_;
    double accumulator_ = 0;
    int steps_ = 0;
    std::uint64_t stepNumber_ = 0;
};

}  // namespace engine
