#include "platform/physics/Physics2D.h"

#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// A long frame (a stall, a debugger) must not turn into hundreds of steps.
constexpr int kMaxStepsPerFrame = 50;
constexpr double kStepSlack = 1e-7;

enum ContactKind { kEnter = 0, kStay = 1, kExit = 2 };

Collider2D* ColliderOf(b2Fixture* fixture) {
    return reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);  // NOLINT
}

}  // namespace

// Colliders of one moving body never touch each other, two colliders without a rigidbody never touch,
// and layers may be told apart.
class Physics2D::Filter : public b2ContactFilter {
public:
    explicit Filter(const Physics2D& physics) : physics_(physics) {}

    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        const Collider2D* ca = ColliderOf(a);
        const Collider2D* cb = ColliderOf(b);
        if (ca == nullptr || cb == nullptr || &ca->Object() == &cb->Object() ||
            !physics_.LayersTouch(ca->layer, cb->layer)) {
            return false;
        }
        const Rigidbody2D* ra = ca->AttachedRigidbody();
        const Rigidbody2D* rb = cb->AttachedRigidbody();
        if (ra == nullptr && rb == nullptr) {
            return false;
        }
        return ra != rb;
    }

private:
    const Physics2D& physics_;
};

class Physics2D::Listener : public b2ContactListener {
public:
    explicit Listener(Physics2D& physics) : physics_(physics) {}

    void BeginContact(b2Contact* contact) override { Record(contact, true); }
    void EndContact(b2Contact* contact) override { Record(contact, false); }

private:
    void Record(b2Contact* contact, bool enter) {
        Collider2D* a = ColliderOf(contact->GetFixtureA());
        Collider2D* b = ColliderOf(contact->GetFixtureB());
        if (a == nullptr || b == nullptr || (!a->isTrigger && !b->isTrigger)) {
            return;
        }
        physics_.pending_.push_back({enter, a, b});
    }

    Physics2D& physics_;
};

Physics2D::Physics2D(Engine& engine)
    : engine_(engine),
      world_(std::make_unique<b2World>(b2Vec2(0, 0))),
      listener_(std::make_unique<Listener>(*this)),
      filter_(std::make_unique<Filter>(*this)) {
    layerMasks_.fill(0xFFFFFFFFU);
    world_->SetContactListener(listener_.get());
    world_->SetContactFilter(filter_.get());
    world_->SetAllowSleeping(false);
    // Every fixture is a sensor and no body keeps a velocity, so there is never a time of impact to
    // solve; switching the search off saves a pass over every contact in every step.
    world_->SetContinuousPhysics(false);
}

Physics2D::~Physics2D() {
    // Bodies go with the world; colliders still registered just forget them.
    for (Collider2D* collider : colliders_) {
        collider->body_ = nullptr;
    }
    world_->SetContactListener(nullptr);
}

namespace {

struct Pose {
    b2Vec2 position;
    float angle;
};

Pose PoseOf(const Collider2D& collider) {
    const GameObject& object = collider.Object();
    const Vec3 position = object.Position();
    return {b2Vec2(position.x, position.y), object.Rotation() * kDeg2Rad};
}

// Box2D asserts on positions, angles and sizes it cannot represent; such a collider is kept out of it.
bool FitsThePhysics(const Collider2D& collider, const GameObject::WorldTransform& world) {
    if (GameObject::PlacementProblem(world) != nullptr) {
        return false;
    }
    const Vec2 extent = collider.Extent();
    const float largest = std::max({std::fabs(extent.x * world.scale.x), std::fabs(extent.y * world.scale.y),
                                    std::fabs(collider.offset.x * world.scale.x),
                                    std::fabs(collider.offset.y * world.scale.y)});
    return std::isfinite(largest) && largest <= GameObject::kMaxCoordinate;
}

void BuildFixture(Collider2D& collider, b2Body& body) {
    const Vec3 scale = collider.Object().LossyScale();
    b2FixtureDef definition;
    definition.isSensor = true;
    definition.userData.pointer = reinterpret_cast<uintptr_t>(&collider);  // NOLINT
    if (auto* circle = dynamic_cast<CircleCollider2D*>(&collider)) {
        b2CircleShape shape;
        const float factor = std::max(std::fabs(scale.x), std::fabs(scale.y));
        shape.m_radius = std::max(circle->radius * factor, 0.001F);
        shape.m_p.Set(collider.offset.x * scale.x, collider.offset.y * scale.y);
        definition.shape = &shape;
        body.CreateFixture(&definition);
    } else if (auto* box = dynamic_cast<BoxCollider2D*>(&collider)) {
        b2PolygonShape shape;
        const float halfWidth = std::max(std::fabs(box->size.x * scale.x) / 2, 0.001F);
        const float halfHeight = std::max(std::fabs(box->size.y * scale.y) / 2, 0.001F);
        shape.SetAsBox(halfWidth, halfHeight,
                       b2Vec2(collider.offset.x * scale.x, collider.offset.y * scale.y), 0);
        definition.shape = &shape;
        body.CreateFixture(&definition);
    }
}

}  // namespace

void Physics2D::AddCollider(Collider2D& collider) {
    if (collider.body_ != nullptr) {
        return;
    }
    const GameObject::WorldTransform world = collider.Object().World();
    const bool fits = FitsThePhysics(collider, world);
    const Pose pose = fits ? PoseOf(collider) : Pose{b2Vec2(0, 0), 0};
    b2BodyDef definition;
    const Rigidbody2D* rigidbody = collider.AttachedRigidbody();
    definition.type =
        rigidbody != nullptr && rigidbody->bodyType != BodyType::Static ? b2_dynamicBody : b2_staticBody;
    definition.position = pose.position;
    definition.angle = pose.angle;
    definition.gravityScale = 0;
    definition.allowSleep = false;
    definition.fixedRotation = true;
    b2Body* body = world_->CreateBody(&definition);
    collider.body_ = body;
    collider.parked_ = false;
    if (!fits) {
        Park(collider);
        colliders_.push_back(&collider);
        return;
    }
    BuildFixture(collider, *body);
    collider.builtScale_ = collider.Object().LossyScale();
    collider.builtOffset_ = collider.offset;
    collider.builtExtent_ = collider.Extent();
    colliders_.push_back(&collider);
}

void Physics2D::RemoveCollider(Collider2D& collider) {
    if (collider.body_ == nullptr) {
        return;
    }
    // Destroying the body ends its contacts now: Box2D reports them through EndContact, queued as exits.
    world_->DestroyBody(collider.body_);
    collider.body_ = nullptr;
    colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), &collider), colliders_.end());
}

void Physics2D::SetLayerCollision(int layerA, int layerB, bool touch) {
    if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) {
        return;
    }
    const auto bitA = 1U << static_cast<unsigned>(layerA);
    const auto bitB = 1U << static_cast<unsigned>(layerB);
    if (touch) {
        layerMasks_[static_cast<std::size_t>(layerA)] |= bitB;
        layerMasks_[static_cast<std::size_t>(layerB)] |= bitA;
    } else {
        layerMasks_[static_cast<std::size_t>(layerA)] &= ~bitB;
        layerMasks_[static_cast<std::size_t>(layerB)] &= ~bitA;
    }
}

bool Physics2D::LayersTouch(int layerA, int layerB) const {
    if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) {
        return true;
    }
    return (layerMasks_[static_cast<std::size_t>(layerA)] & (1U << static_cast<unsigned>(layerB))) != 0;
}

void Physics2D::CollectReferencedObjects(std::vector<const GameObject*>& out) const {
    out.clear();
    for (const PendingContact& contact : pending_) {
        out.push_back(&contact.a->Object());
        out.push_back(&contact.b->Object());
    }
    std::sort(out.begin(), out.end(), std::less<>());
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

void Physics2D::Park(Collider2D& collider) {
    b2Body* body = collider.body_;
    if (b2Fixture* fixture = body->GetFixtureList()) {
        body->DestroyFixture(fixture);  // its contacts end now, reported as exits
    }
    body->SetEnabled(false);
    collider.parked_ = true;
    engine_.GetLog().Write(
        "Physics: the collider of \"" + collider.Object().Path() +
        "\" is off while its object's position, rotation or scale is not finite or out of range");
}

void Physics2D::SyncBodies() {
    for (Collider2D* collider : colliders_) {
        b2Body* body = collider->body_;
        const GameObject::WorldTransform world = collider->Object().World();
        if (!FitsThePhysics(*collider, world)) {
            if (!collider->parked_) {
                Park(*collider);
            }
            continue;
        }
        if (collider->parked_) {
            // Back in range: built afresh where it stands.
            collider->parked_ = false;
            body->SetTransform(b2Vec2(world.position.x, world.position.y), world.rotation * kDeg2Rad);
            body->SetEnabled(true);
            BuildFixture(*collider, *body);
            collider->builtScale_ = world.scale;
            collider->builtOffset_ = collider->offset;
            collider->builtExtent_ = collider->Extent();
            continue;
        }
        const Vec3 scale = world.scale;
        const Vec2 extent = collider->Extent();
        if (!(scale == collider->builtScale_) || !(collider->offset == collider->builtOffset_) ||
            !(extent == collider->builtExtent_)) {
            // The shape changed: rebuild it (its contacts end and begin again, as a resize would).
            body->DestroyFixture(body->GetFixtureList());
            BuildFixture(*collider, *body);
            collider->builtScale_ = scale;
            collider->builtOffset_ = collider->offset;
            collider->builtExtent_ = extent;
        }
        const Pose pose{b2Vec2(world.position.x, world.position.y), world.rotation * kDeg2Rad};
        if (!(body->GetPosition() == pose.position) || body->GetAngle() != pose.angle) {
            body->SetTransform(pose.position, pose.angle);
        }
        if (body->GetType() == b2_dynamicBody) {
            body->SetLinearVelocity(b2Vec2(0, 0));
        }
    }
}

void Physics2D::Run() {
    steps_ = 0;
    Time& time = engine_.GetTime();
    if (time.DeltaTime() <= 0) {
        return;
    }
    accumulator_ += time.DeltaTime();
    while (accumulator_ + kStepSlack >= Time::kPhysicsStep) {
        accumulator_ -= Time::kPhysicsStep;
        if (steps_ == kMaxStepsPerFrame) {
            accumulator_ = 0;
            break;
        }
        Step();
        ++steps_;
    }
}

void Physics2D::Step() {
    ++stepNumber_;
    SyncBodies();
    world_->Step(Time::kPhysicsStep, 1, 1);
    Deliver();
}

void Physics2D::DeliverPair(Collider2D& a, Collider2D& b, int kind) {
    // Both sides hear of the contact, each with the other collider.
    const auto notify = [kind](Collider2D& self, Collider2D& other) {
        GameObject& object = self.Object();
        if (!object.Exists() || !object.ActiveInHierarchy()) {
            return;
        }
        const ObjectHandle handle(&object);
        const std::size_t count = object.Components().size();
        for (std::size_t i = 0; i < count && handle.Resolve() != nullptr && object.ActiveInHierarchy(); ++i) {
            Component& component = *object.Components()[i];
            switch (kind) {
                case kEnter:
                    component.OnTriggerEnter2D(other);
                    break;
                case kStay:
                    component.OnTriggerStay2D(other);
                    break;
                default:
                    component.OnTriggerExit2D(other);
                    break;
            }
        }
    };
    notify(a, b);
    notify(b, a);
}

void Physics2D::Deliver() {
    Time& time = engine_.GetTime();
    time.SetInPhysics(true);
    // Contacts that handlers end (by removing colliders) queue up for the next delivery.
    std::vector<PendingContact>& events = delivering_;
    events.clear();
    events.swap(pending_);

    // Enter contacts: only pairs still touching and still part of the world.
    for (const PendingContact& event : events) {
        if (event.enter && event.a->body_ != nullptr && event.b->body_ != nullptr) {
            DeliverPair(*event.a, *event.b, kEnter);
        }
    }
    // Stay: one call per touching pair, gathered first because handlers may change the world.
    std::vector<std::pair<ObjectHandle, ObjectHandle>>& touching = touching_;
    std::vector<std::pair<Collider2D*, Collider2D*>>& pairs = pairs_;
    touching.clear();
    pairs.clear();
    for (b2Contact* contact = world_->GetContactList(); contact != nullptr; contact = contact->GetNext()) {
        if (!contact->IsTouching()) {
            continue;
        }
        Collider2D* a = ColliderOf(contact->GetFixtureA());
        Collider2D* b = ColliderOf(contact->GetFixtureB());
        if (a == nullptr || b == nullptr || (!a->isTrigger && !b->isTrigger)) {
            continue;
        }
        pairs.emplace_back(a, b);
        touching.emplace_back(ObjectHandle(&a->Object()), ObjectHandle(&b->Object()));
    }
    // Box2D keeps its newest contacts first; deliver oldest first.
    for (std::size_t i = pairs.size(); i-- > 0;) {
        auto [a, b] = pairs[i];
        if (touching[i].first.Resolve() == nullptr || touching[i].second.Resolve() == nullptr ||
            a->body_ == nullptr || b->body_ == nullptr) {
            continue;
        }
        DeliverPair(*a, *b, kStay);
    }
    // Exits, including those of colliders removed since the last delivery (their objects are kept
    // in memory until this delivery, even when destroyed).
    for (const PendingContact& event : events) {
        if (!event.enter) {
            DeliverPair(*event.a, *event.b, kExit);
        }
    }
    time.SetInPhysics(false);
}

Collider2D* Physics2D::OverlapPoint(Vec2 worldPoint) const {
    class Query : public b2QueryCallback {
    public:
        explicit Query(Vec2 p) : point_(p) {}
        bool ReportFixture(b2Fixture* fixture) override {
            Collider2D* collider = ColliderOf(fixture);
            if (collider != nullptr && collider->layer != Collider2D::kIgnoreQueriesLayer &&
                collider->OverlapPoint(point_)) {
                hits.push_back(collider);
            }
            return true;
        }
        std::vector<Collider2D*> hits;

    private:
        Vec2 point_;
    };
    Query query(worldPoint);
    b2AABB box;
    box.lowerBound.Set(worldPoint.x - 0.001F, worldPoint.y - 0.001F);
    box.upperBound.Set(worldPoint.x + 0.001F, worldPoint.y + 0.001F);
    world_->QueryAABB(&query, box);
    Collider2D* best = nullptr;
    for (Collider2D* hit : query.hits) {
        if (best == nullptr) {
            best = hit;
            continue;
        }
        const float z = hit->Object().Position().z;
        const float bestZ = best->Object().Position().z;
        if (z < bestZ || (z == bestZ && hit->Object().Id() < best->Object().Id())) {
            best = hit;
        }
    }
    return best;
}

}  // namespace engine
