#include "platform/physics/Physics2D.h"

#include "platform/log/Log.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/TriggerBroadPhase.h"
#include "platform/physics/TriggerExit2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

namespace engine {

struct PhysicsContactEdge {
    PhysicsContact* contact = nullptr;
    PhysicsContactEdge* prev = nullptr;
    PhysicsContactEdge* next = nullptr;
};

struct PhysicsBody {
    Collider2D* collider = nullptr;  // null: a free slot
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;
    bool dynamic = false;
    bool hasShape = false;
    bool circle = false;
    b2CircleShape circleShape;
    b2PolygonShape boxShape;
    // The box as built, in the body's frame: its centre and half sizes.
    b2Vec2 boxCentre;
    b2Vec2 boxHalf;
    b2Transform transform;
    float angle = 0;
    std::int32_t proxyId = b2_nullNode;
    // The step in which the fattened box last changed: contacts of two unchanged boxes still overlap.
    std::uint64_t fatStep = 0;
    PhysicsContactEdge* contacts = nullptr;  // newest first

    const b2Shape& Shape() const {
        return circle ? static_cast<const b2Shape&>(circleShape) : static_cast<const b2Shape&>(boxShape);
    }
    b2AABB Box() const {
        b2AABB box;
        Shape().ComputeAABB(&box, transform, 0);
        return box;
    }
};

struct PhysicsContact {
    PhysicsBody* a = nullptr;
    PhysicsBody* b = nullptr;
    std::uint64_t key = 0;
    bool touching = false;
    PhysicsContact* prev = nullptr;
    PhysicsContact* next = nullptr;
    PhysicsContactEdge nodeA;
    PhysicsContactEdge nodeB;
};

namespace {

// A long frame (a stall, a debugger) must not turn into hundreds of steps.
constexpr int kMaxStepsPerFrame = 50;
constexpr double kStepSlack = 1e-7;

enum ContactKind { kEnter = 0, kStay = 1, kExit = 2 };

std::uint64_t PairKey(const PhysicsBody& a, const PhysicsBody& b) {
    const std::uint64_t low = std::min(a.slot, b.slot);
    const std::uint64_t high = std::max(a.slot, b.slot);
    return (low << 32U) | high;
}

void Link(PhysicsContactEdge*& head, PhysicsContactEdge& edge) {
    edge.prev = nullptr;
    edge.next = head;
    if (head != nullptr) {
        head->prev = &edge;
    }
    head = &edge;
}

void Unlink(PhysicsContactEdge*& head, PhysicsContactEdge& edge) {
    if (edge.prev != nullptr) {
        edge.prev->next = edge.next;
    }
    if (edge.next != nullptr) {
        edge.next->prev = edge.prev;
    }
    if (head == &edge) {
        head = edge.next;
    }
}

// Colliders of one object or one moving body never touch each other, and two colliders without a
// rigidbody never touch (layers are tested before).
bool ShouldCollide(const Collider2D& a, const Collider2D& b) {
    if (&a.Object() == &b.Object()) {
        return false;
    }
    const Rigidbody2D* ra = a.AttachedRigidbody();
    const Rigidbody2D* rb = b.AttachedRigidbody();
    if (ra == nullptr && rb == nullptr) {
        return false;
    }
    return ra != rb;
}

// Positions, angles and sizes the broad phase and the shape tests cannot represent keep a collider out.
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

// What the pair search needs to know of a body: its layer, the layers it may touch, whether it moves.
TriggerBroadPhase::ProxyClass ClassOf(const PhysicsBody& body,
                                      const std::array<std::uint32_t, 32>& layerMasks) {
    TriggerBroadPhase::ProxyClass proxyClass;
    const int layer = body.collider->layer;
    if (layer >= 0 && layer <= 31) {
        proxyClass.own = std::uint64_t{1} << static_cast<unsigned>(layer);
        proxyClass.partnerLayers = layerMasks[static_cast<std::size_t>(layer)] | TriggerBroadPhase::kAnyLayer;
    } else {
        // A layer outside the table touches every layer (LayersTouch).
        proxyClass.own = TriggerBroadPhase::kAnyLayer;
        proxyClass.partnerLayers = 0xFFFFFFFFU | TriggerBroadPhase::kAnyLayer;
    }
    if (body.dynamic) {
        proxyClass.own |= TriggerBroadPhase::kMoving;
    }
    proxyClass.moving = body.dynamic;
    return proxyClass;
}

// A generous hair around the exact contact for the coordinates involved: float rounding in either test
// stays far inside it.
float Hair(b2Vec2 p, b2Vec2 q, float sizes) {
    constexpr float kAbsolute = 1e-3F;
    constexpr float kRelative = 1e-5F;
    return kAbsolute +
           kRelative * (std::fabs(p.x) + std::fabs(p.y) + std::fabs(q.x) + std::fabs(q.y) + sizes);
}

// Whether two shapes touch, as Box2D's b2TestOverlap says: circles and a circle against a box are
// measured directly when they are clearly apart or clearly overlapping; within a hair of touching, and
// for two boxes, Box2D's own test decides.
bool ShapesTouch(const PhysicsBody& a, const PhysicsBody& b) {
    if (a.circle && b.circle) {
        const b2Vec2 centreA = b2Mul(a.transform, a.circleShape.m_p);
        const b2Vec2 centreB = b2Mul(b.transform, b.circleShape.m_p);
        const float radii = a.circleShape.m_radius + b.circleShape.m_radius;
        const float gap = b2Distance(centreA, centreB) - radii;
        const float hair = Hair(centreA, centreB, radii);
        if (gap > hair || gap < -hair) {
            return gap < 0;
        }
    } else if (a.circle != b.circle) {
        const PhysicsBody& box = a.circle ? b : a;
        const PhysicsBody& circle = a.circle ? a : b;
        const b2Vec2 centre = b2Mul(circle.transform, circle.circleShape.m_p);
        const b2Vec2 local = b2MulT(box.transform, centre) - box.boxCentre;
        const float dx = std::max(std::fabs(local.x) - box.boxHalf.x, 0.0F);
        const float dy = std::max(std::fabs(local.y) - box.boxHalf.y, 0.0F);
        const float radii = circle.circleShape.m_radius + box.boxShape.m_radius;
        const float gap = std::sqrt(dx * dx + dy * dy) - radii;
        const float hair = Hair(
            centre, box.transform.p,
            radii + box.boxHalf.x + box.boxHalf.y + std::fabs(box.boxCentre.x) + std::fabs(box.boxCentre.y));
        if (gap > hair || gap < -hair) {
            return gap < 0;
        }
    }
    return b2TestOverlap(&a.Shape(), 0, &b.Shape(), 0, a.transform, b.transform);
}

}  // namespace

// The broad phase hands over new pairs of overlapping fattened boxes, in its own order.
class Physics2D::PairCallback {
public:
    explicit PairCallback(Physics2D& physics) : physics_(physics) {}
    void AddPair(void* a, void* b) { physics_.AddPair(*static_cast<Body*>(a), *static_cast<Body*>(b)); }

private:
    Physics2D& physics_;
};

class Physics2D::PointQuery {
public:
    PointQuery(const TriggerBroadPhase& broadPhase, Vec2 point) : broadPhase_(broadPhase), point_(point) {}
    bool QueryCallback(std::int32_t proxyId) {
        const auto* body = static_cast<const Body*>(broadPhase_.UserData(proxyId));
        Collider2D* collider = body->collider;
        if (collider != nullptr && collider->layer != Collider2D::kIgnoreQueriesLayer &&
            collider->OverlapPoint(point_)) {
            hits.push_back(collider);
        }
        return true;
    }
    std::vector<Collider2D*> hits;

private:
    const TriggerBroadPhase& broadPhase_;
    Vec2 point_;
};

Physics2D::Physics2D(Time& time, Log& log)
    : time_(time), log_(log), broadPhase_(std::make_unique<TriggerBroadPhase>()) {
    layerMasks_.fill(0xFFFFFFFFU);
}

Physics2D::~Physics2D() {
    // Colliders still registered just forget their bodies.
    for (Collider2D* collider : colliders_) {
        collider->body_ = nullptr;
    }
}

Physics2D::Body* Physics2D::Resolve(BodyHandle handle) const {
    if (handle.slot >= bodies_.size()) {
        return nullptr;
    }
    Body* body = bodies_[handle.slot];
    return body->collider != nullptr && body->generation == handle.generation ? body : nullptr;
}

Physics2D::BodyHandle Physics2D::HandleOf(const Body& body) const {
    return {body.slot, body.generation};
}

void Physics2D::BuildShape(Body& body) {
    Collider2D& collider = *body.collider;
    const Vec3 scale = collider.Object().LossyScale();
    const b2Vec2 centre(collider.offset.x * scale.x, collider.offset.y * scale.y);
    body.hasShape = true;
    if (auto* circle = dynamic_cast<CircleCollider2D*>(&collider)) {
        const float factor = std::max(std::fabs(scale.x), std::fabs(scale.y));
        body.circle = true;
        body.circleShape.m_radius = std::max(circle->radius * factor, 0.001F);
        body.circleShape.m_p = centre;
    } else if (auto* box = dynamic_cast<BoxCollider2D*>(&collider)) {
        const float halfWidth = std::max(std::fabs(box->size.x * scale.x) / 2, 0.001F);
        const float halfHeight = std::max(std::fabs(box->size.y * scale.y) / 2, 0.001F);
        body.circle = false;
        body.boxShape.SetAsBox(halfWidth, halfHeight, centre, 0);
        body.boxCentre = centre;
        body.boxHalf.Set(halfWidth, halfHeight);
    } else {
        body.hasShape = false;
    }
    collider.builtScale_ = scale;
    collider.builtOffset_ = collider.offset;
    collider.builtExtent_ = collider.Extent();
}

void Physics2D::CreateProxy(Body& body) {
    if (body.hasShape) {
        body.proxyId = broadPhase_->CreateProxy(body.Box(), &body, ClassOf(body, layerMasks_));
    }
}

void Physics2D::DestroyProxy(Body& body) {
    if (body.proxyId != b2_nullNode) {
        broadPhase_->DestroyProxy(body.proxyId);
        body.proxyId = b2_nullNode;
    }
}

void Physics2D::DestroyContactsOf(Body& body) {
    while (body.contacts != nullptr) {
        DestroyContact(*body.contacts->contact);
    }
}

void Physics2D::AddCollider(Collider2D& collider) {
    if (collider.body_ != nullptr) {
        return;
    }
    std::uint32_t slot = 0;
    if (!freeBodies_.empty()) {
        slot = freeBodies_.back();
        freeBodies_.pop_back();
    } else {
        constexpr std::size_t kBlock = 256;
        slot = static_cast<std::uint32_t>(bodies_.size());
        if (slot % kBlock == 0) {
            bodyBlocks_.emplace_back(kBlock);
        }
        bodies_.push_back(&bodyBlocks_.back()[slot % kBlock]);
        bodies_.back()->slot = slot;
    }
    Body& body = *bodies_[slot];
    body.collider = &collider;
    const Rigidbody2D* rigidbody = collider.AttachedRigidbody();
    body.dynamic = rigidbody != nullptr && rigidbody->bodyType != BodyType::Static;
    const GameObject& object = collider.Object();
    const bool fits = FitsThePhysics(collider, object.World());
    const Vec3 position = fits ? object.Position() : Vec3{};
    body.angle = fits ? object.Rotation() * kDeg2Rad : 0;
    body.transform.Set(b2Vec2(position.x, position.y), body.angle);
    body.contacts = nullptr;
    body.hasShape = false;
    body.proxyId = b2_nullNode;
    collider.body_ = &body;
    collider.parked_ = false;
    colliders_.push_back(&collider);
    if (!fits) {
        Park(collider);
        return;
    }
    BuildShape(body);
    CreateProxy(body);
}

void Physics2D::Park(Collider2D& collider) {
    // Its contacts end now, reported as exits.
    DestroyContactsOf(*collider.body_);
    DestroyProxy(*collider.body_);
    collider.parked_ = true;
    log_.Write("Physics: the collider of \"" + collider.Object().Path() +
               "\" is off while its object's position, rotation or scale is not finite or out of range");
}

void Physics2D::RemoveCollider(Collider2D& collider) {
    Body* body = collider.body_;
    if (body == nullptr) {
        return;
    }
    // Its contacts end now; the touching ones are queued as exits.
    DestroyContactsOf(*body);
    DestroyProxy(*body);
    body->collider = nullptr;
    ++body->generation;
    freeBodies_.push_back(body->slot);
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

void Physics2D::AddPair(Body& first, Body& second) {
    // Every test here is free of side effects, so the order of the tests is free: a pair that already has
    // its contact (the common case when either box moved) costs one look-up.
    if (&first == &second || (!first.dynamic && !second.dynamic) ||
        !LayersTouch(first.collider->layer, second.collider->layer)) {
        return;
    }
    const std::uint64_t key = PairKey(first, second);
    if (contactByPair_.contains(key) || !ShouldCollide(*first.collider, *second.collider)) {
        return;
    }
    if (freeContacts_.empty()) {
        // In blocks, so that the walks over the contact list stay near in memory.
        constexpr std::size_t kBlock = 1024;
        std::vector<Contact>& block = contactBlocks_.emplace_back(kBlock);
        for (std::size_t i = kBlock; i-- > 0;) {
            freeContacts_.push_back(&block[i]);
        }
    }
    Contact* contact = freeContacts_.back();
    freeContacts_.pop_back();
    *contact = Contact{};
    contactByPair_.emplace(key, contact);
    // A box and a circle always pair box first, as Box2D's contact factory orders them.
    const bool swap = first.circle && !second.circle;
    contact->a = swap ? &second : &first;
    contact->b = swap ? &first : &second;
    contact->key = key;
    contact->next = contactList_;
    if (contactList_ != nullptr) {
        contactList_->prev = contact;
    }
    contactList_ = contact;
    contact->nodeA.contact = contact;
    contact->nodeB.contact = contact;
    Link(contact->a->contacts, contact->nodeA);
    Link(contact->b->contacts, contact->nodeB);
    ++contactCount_;
}

void Physics2D::DestroyContact(Contact& contact) {
    if (contact.touching) {
        Record(false, contact);
    }
    if (contact.prev != nullptr) {
        contact.prev->next = contact.next;
    }
    if (contact.next != nullptr) {
        contact.next->prev = contact.prev;
    }
    if (contactList_ == &contact) {
        contactList_ = contact.next;
    }
    Unlink(contact.a->contacts, contact.nodeA);
    Unlink(contact.b->contacts, contact.nodeB);
    contactByPair_.erase(contact.key);
    freeContacts_.push_back(&contact);
    --contactCount_;
}

void Physics2D::Record(bool enter, const Contact& contact) {
    Collider2D& a = *contact.a->collider;
    Collider2D& b = *contact.b->collider;
    if (!a.isTrigger && !b.isTrigger) {
        return;
    }
    PendingContact event{enter,
                         {HandleOf(*contact.a), ObjectHandle(&a.Object()), {}},
                         {HandleOf(*contact.b), ObjectHandle(&b.Object()), {}}};
    if (!enter) {
        // Either side may be gone when the exit is delivered; the other still learns its name.
        event.a.name = a.Object().Name();
        event.b.name = b.Object().Name();
    }
    pending_.push_back(std::move(event));
}

void Physics2D::Collide() {
    // The touching pairs are gathered here for the stays, newest first as the list holds them; pairs
    // that the enter handlers end are passed over at delivery, since their bodies are gone.
    touching_.clear();
    Contact* contact = contactList_;
    while (contact != nullptr) {
        Contact& current = *contact;
        contact = contact->next;
        // Pairs whose fattened boxes part end here. A new contact's boxes overlap (the pair search
        // found it), and an older one's overlapped at its last test: only a changed box can part.
        const bool changed = current.a->fatStep == stepNumber_ || current.b->fatStep == stepNumber_;
        if (changed && !broadPhase_->TestOverlap(current.a->proxyId, current.b->proxyId)) {
            DestroyContact(current);
            continue;
        }
        const bool touching = ShapesTouch(*current.a, *current.b);
        if (touching != current.touching) {
            current.touching = touching;
            Record(touching, current);
        }
        if (touching && (current.a->collider->isTrigger || current.b->collider->isTrigger)) {
            touching_.emplace_back(HandleOf(*current.a), HandleOf(*current.b));
        }
    }
}

void Physics2D::SyncBodies() {
    for (Collider2D* collider : colliders_) {
        Body& body = *collider->body_;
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
            body.angle = world.rotation * kDeg2Rad;
            body.transform.Set(b2Vec2(world.position.x, world.position.y), body.angle);
            BuildShape(body);
            CreateProxy(body);
            collider->builtScale_ = world.scale;
            continue;
        }
        const Vec3 scale = world.scale;
        const Vec2 extent = collider->Extent();
        if (!(scale == collider->builtScale_) || !(collider->offset == collider->builtOffset_) ||
            !(extent == collider->builtExtent_)) {
            // The shape changed: rebuild it where the body stood (its contacts end and begin again, as a
            // resize would).
            DestroyContactsOf(body);
            DestroyProxy(body);
            BuildShape(body);
            CreateProxy(body);
            collider->builtScale_ = scale;
        }
        const b2Vec2 position(world.position.x, world.position.y);
        const float angle = world.rotation * kDeg2Rad;
        if (!(body.transform.p == position) || body.angle != angle) {
            body.transform.Set(position, angle);
            body.angle = angle;
            if (body.proxyId != b2_nullNode) {
                if (broadPhase_->MoveProxy(body.proxyId, body.Box())) {
                    body.fatStep = stepNumber_;
                }
            }
        }
        if (body.proxyId != b2_nullNode) {
            // Layers are plain fields: the pair search sees them as they are at this step.
            broadPhase_->SetClass(body.proxyId, ClassOf(body, layerMasks_));
        }
    }
}

void Physics2D::Run() {
    steps_ = 0;
    Time& time = time_;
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
    PairCallback callback(*this);
    broadPhase_->UpdatePairs(&callback);
    Collide();
    Deliver();
}

void Physics2D::DeliverPair(Collider2D& a, Collider2D& b, int kind) {
    // Both sides hear of the contact, each with the other collider.
    const auto notify = [kind](Collider2D& self, Collider2D& other) {
        GameObject& object = self.Object();
        if (!object.Exists() || !object.ActiveInHierarchy()) {
            return;
        }
        const Hooks hook = kind == kEnter ? kTriggerEnterHook : kTriggerStayHook;
        // Until the first hook runs nothing can take the object away, so the handle that notices a
        // handler destroying it is made then.
        ObjectHandle handle;
        const std::size_t count = object.Components().size();
        for (std::size_t i = 0; i < count; ++i) {
            if (!object.Hears(i, hook)) {
                continue;
            }
            if (!handle.IsSet()) {
                handle = ObjectHandle(&object);
            } else if (handle.Resolve() == nullptr || !object.ActiveInHierarchy()) {
                break;
            }
            Component& component = *object.Components()[i];
            if (kind == kEnter) {
                component.OnTriggerEnter2D(other);
            } else {
                component.OnTriggerStay2D(other);
            }
        }
    };
    notify(a, b);
    notify(b, a);
}

void Physics2D::DeliverExit(const Side& self, const Side& other) {
    GameObject* object = self.object.Resolve();
    if (object == nullptr || !object->ActiveInHierarchy()) {
        return;
    }
    Body* otherBody = Resolve(other.body);
    const TriggerExit2D exit{other.object, other.name, otherBody != nullptr ? otherBody->collider : nullptr};
    const std::size_t count = object->Components().size();
    for (std::size_t i = 0; i < count && self.object.Resolve() != nullptr && object->ActiveInHierarchy();
         ++i) {
        if (object->Hears(i, kTriggerExitHook)) {
            object->Components()[i]->OnTriggerExit2D(exit);
        }
    }
}

void Physics2D::Deliver() {
    Time& time = time_;
    time.SetInPhysics(true);
    // Contacts that handlers end (by removing colliders) queue up for the next delivery.
    std::vector<PendingContact>& events = delivering_;
    events.clear();
    events.swap(pending_);

    // Enter contacts: only pairs still part of the world.
    for (const PendingContact& event : events) {
        if (!event.enter) {
            continue;
        }
        Body* a = Resolve(event.a.body);
        Body* b = Resolve(event.b.body);
        if (a != nullptr && b != nullptr) {
            DeliverPair(*a->collider, *b->collider, kEnter);
        }
    }
    // Stay: one call per touching pair, gathered by Collide because handlers may change the world.
    const std::vector<std::pair<BodyHandle, BodyHandle>>& touching = touching_;
    // The newest contacts come first in the list; deliver oldest first.
    for (std::size_t i = touching.size(); i-- > 0;) {
        Body* a = Resolve(touching[i].first);
        Body* b = Resolve(touching[i].second);
        if (a != nullptr && b != nullptr) {
            DeliverPair(*a->collider, *b->collider, kStay);
        }
    }
    // Exits, including those of colliders removed since the last delivery: each side learns the
    // other's object handle and name, and its collider while it is still in the world.
    for (const PendingContact& event : events) {
        if (!event.enter) {
            DeliverExit(event.a, event.b);
            DeliverExit(event.b, event.a);
        }
    }
    time.SetInPhysics(false);
}

Collider2D* Physics2D::OverlapPoint(Vec2 worldPoint) const {
    PointQuery query(*broadPhase_, worldPoint);
    b2AABB box;
    box.lowerBound.Set(worldPoint.x - 0.001F, worldPoint.y - 0.001F);
    box.upperBound.Set(worldPoint.x + 0.001F, worldPoint.y + 0.001F);
    broadPhase_->Query(&query, box);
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
