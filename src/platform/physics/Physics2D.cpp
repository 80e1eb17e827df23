#include "platform/physics/Physics2D.h"

#include "platform/log/Log.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/TriggerBroadPhase.h"
#include "platform/physics/TriggerExit2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/ObjectCore.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace engine {

struct PhysicsContactEdge {
    PhysicsContact* contact = nullptr;
    PhysicsContactEdge* prev = nullptr;
    PhysicsContactEdge* next = nullptr;
};

namespace {

// A body's stay listeners not looked up yet (no object has this many components), and more than one.
constexpr std::uint32_t kUnknownListeners = 0xFFFFFFFFU;
constexpr std::uint32_t kSeveralListeners = 2;

// Above this many pairs the walks over the contacts, bodies and objects ask for what they read a few
// pairs ahead. A chosen threshold, not a measured cache size: fetching ahead was neutral at 1,000 enemies
// and faster at 2,000 and above on the development machine, so it is left out where it cannot help.
constexpr std::size_t kPairsThatStayCached = 4096;

}  // namespace

// A body is two cache lines, each body starting its own. The first holds what the shape tests read for
// every contact (placement, shape, proxy, the step its box changed, the flags); the second what making a
// pair and delivering it read (collider, object, layer, slot, generation, the step it joined, the
// listener of its stays) and the body's contacts: the walk over the contacts reads first lines (second
// ones only for the contacts that begin or end), a stay only second ones. The shapes Box2D's own tests take
// are made from the first when needed, so a body stays small and the walks over contacts touch little memory.
struct alignas(64) PhysicsBody {
    b2Transform transform;
    // A circle's centre, or a box's, in the body's frame.
    b2Vec2 centre;
    // A box's half sizes.
    b2Vec2 half;
    // A circle's radius, or the skin Box2D gives a polygon.
    float radius = 0;
    std::int32_t proxyId = b2_nullNode;
    // The step in which the fattened box last changed: contacts of two unchanged boxes still overlap.
    std::uint64_t fatStep = 0;
    float angle = 0;
    bool circle = false;
    bool hasShape = false;
    bool dynamic = false;
    // The collider's trigger flag as of this step's start (nothing runs between that and the tests).
    bool trigger = false;
    // The step in which the body last moved or turned: a tested contact of two bodies that did not
    // still touches, or not, as it did.
    std::uint64_t movedStep = 0;

    alignas(64) Collider2D* collider = nullptr;  // null: a free slot
    GameObject* object = nullptr;                // the collider's
    // Which of the object's components hear stays, as found when it had stayCount components: an
    // object's components only ever join at the end, so while the count holds so do its listeners.
    Component* stayListener = nullptr;  // the one, when there is exactly one
    std::uint32_t stayCount = kUnknownListeners;
    std::uint32_t stayListeners = 0;         // none, one or kSeveralListeners
    PhysicsContactEdge* contacts = nullptr;  // newest first
    // The collider's layer as of this step's start, for the pairs the broad phase hands over.
    int layer = 0;
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;
    // The collider's place in the world's list of colliders.
    std::uint32_t listed = 0;
    // The step during or after which the collider joined.
    std::uint64_t joinedStep = 0;
};
static_assert(
    offsetof(PhysicsBody, collider) == 64 && sizeof(PhysicsBody) == 128,
    "what the shape tests read stays in a body's first cache line, what delivery reads in its second");

namespace {

// The body's shape as Box2D's own functions take it, made the way the body was built, so every AABB and
// overlap they compute is the one a kept shape would give.
class BodyShape {
public:
    explicit BodyShape(const PhysicsBody& body) : circle_(body.circle) {
        if (circle_) {
            circleShape_.m_radius = body.radius;
            circleShape_.m_p = body.centre;
        } else {
            boxShape_.SetAsBox(body.half.x, body.half.y, body.centre, 0);
        }
    }
    const b2Shape& Get() const {
        return circle_ ? static_cast<const b2Shape&>(circleShape_) : static_cast<const b2Shape&>(boxShape_);
    }

private:
    bool circle_;
    b2CircleShape circleShape_;
    b2PolygonShape boxShape_;
};

b2AABB BoxOf(const PhysicsBody& body) {
    b2AABB box;
    if (body.circle) {
        // A circle's shape is two fields: no need to make a polygon's worth of them.
        b2CircleShape shape;
        shape.m_radius = body.radius;
        shape.m_p = body.centre;
        shape.ComputeAABB(&box, body.transform, 0);
    } else {
        BodyShape(body).Get().ComputeAABB(&box, body.transform, 0);
    }
    return box;
}

}  // namespace

struct PhysicsContact {
    PhysicsBody* a = nullptr;
    PhysicsBody* b = nullptr;
    std::uint64_t key = 0;
    bool touching = false;
    bool tested = false;
    PhysicsContact* prev = nullptr;
    PhysicsContact* next = nullptr;
    PhysicsContactEdge nodeA;
    PhysicsContactEdge nodeB;
};

namespace {

// Contacts are kept in blocks of this many.
constexpr std::size_t kContactBlock = 1024;
// The contacts are laid out again in the order of the list once this share of them was made since
// (with at least kLayoutMinimum contacts alive).
constexpr std::size_t kLayoutShare = 4;
constexpr std::size_t kLayoutMinimum = 512;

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
    const int layer = body.layer;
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

// Box2D's own overlap test of the two shapes; out of line, since it is rarely needed and its shapes are
// large to make.
[[gnu::noinline]] bool Box2DOverlap(const PhysicsBody& a, const PhysicsBody& b) {
    const BodyShape shapeA(a);
    const BodyShape shapeB(b);
    return b2TestOverlap(&shapeA.Get(), 0, &shapeB.Get(), 0, a.transform, b.transform);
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
        const b2Vec2 centreA = b2Mul(a.transform, a.centre);
        const b2Vec2 centreB = b2Mul(b.transform, b.centre);
        const float radii = a.radius + b.radius;
        const float gap = b2Distance(centreA, centreB) - radii;
        const float hair = Hair(centreA, centreB, radii);
        if (gap > hair || gap < -hair) {
            return gap < 0;
        }
    } else if (a.circle != b.circle) {
        const PhysicsBody& box = a.circle ? b : a;
        const PhysicsBody& circle = a.circle ? a : b;
        const b2Vec2 centre = b2Mul(circle.transform, circle.centre);
        const b2Vec2 local = b2MulT(box.transform, centre) - box.centre;
        const float dx = std::max(std::fabs(local.x) - box.half.x, 0.0F);
        const float dy = std::max(std::fabs(local.y) - box.half.y, 0.0F);
        const float radii = circle.radius + box.radius;
        const float gap = std::sqrt(dx * dx + dy * dy) - radii;
        const float hair =
            Hair(centre, box.transform.p,
                 radii + box.half.x + box.half.y + std::fabs(box.centre.x) + std::fabs(box.centre.y));
        if (gap > hair || gap < -hair) {
            return gap < 0;
        }
    }
    return Box2DOverlap(a, b);
}

}  // namespace

// The broad phase hands over new pairs of overlapping fattened boxes, in its own order.
class Physics2D::PairCallback {
public:
    explicit PairCallback(Physics2D& physics)
        : physics_(physics), fetchAhead_(physics.contactCount_ > kPairsThatStayCached) {}
    void AddPair(void* a, void* b) { physics_.AddPair(*static_cast<Body*>(a), *static_cast<Body*>(b)); }
    // A crowd's pairs are mostly old ones, found again as their boxes move: each costs a look-up in a
    // table larger than the caches. The bodies come first, then the place their key starts at.
    void FetchAhead(void* a, void* b, std::size_t pairsAhead) const {
        if (!fetchAhead_) {
            return;
        }
        const auto* first = static_cast<const Body*>(a);
        const auto* second = static_cast<const Body*>(b);
        if (pairsAhead == TriggerBroadPhase::kFarAhead) {
            __builtin_prefetch(&first->slot);
            __builtin_prefetch(&second->slot);
        } else {
            physics_.contactByPair_.Fetch(PairKey(*first, *second));
        }
    }

private:
    Physics2D& physics_;
    bool fetchAhead_;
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
        if (collider != nullptr) {
            collider->body_ = nullptr;
        }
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
        body.radius = std::max(circle->radius * factor, 0.001F);
        body.centre = centre;
    } else if (auto* box = dynamic_cast<BoxCollider2D*>(&collider)) {
        const float halfWidth = std::max(std::fabs(box->size.x * scale.x) / 2, 0.001F);
        const float halfHeight = std::max(std::fabs(box->size.y * scale.y) / 2, 0.001F);
        body.circle = false;
        body.centre = centre;
        body.half.Set(halfWidth, halfHeight);
        body.radius = b2_polygonRadius;
    } else {
        body.hasShape = false;
    }
    collider.builtScale_ = scale;
    collider.builtOffset_ = collider.offset;
    collider.builtExtent_ = collider.Extent();
}

void Physics2D::CreateProxy(Body& body) {
    if (body.hasShape) {
        body.proxyId = broadPhase_->CreateProxy(BoxOf(body), &body, ClassOf(body, layerMasks_));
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
    body.object = &collider.Object();
    body.trigger = collider.isTrigger;
    body.layer = collider.layer;
    const Rigidbody2D* rigidbody = collider.AttachedRigidbody();
    body.dynamic = rigidbody != nullptr && rigidbody->bodyType != BodyType::Static;
    const GameObject& object = collider.Object();
    const bool fits = FitsThePhysics(collider, object.World());
    const Vec3 position = fits ? object.Position() : Vec3{};
    body.angle = fits ? object.Rotation() * kDeg2Rad : 0;
    body.transform.Set(b2Vec2(position.x, position.y), body.angle);
    body.contacts = nullptr;
    body.joinedStep = stepNumber_;
    body.stayCount = kUnknownListeners;
    body.hasShape = false;
    body.proxyId = b2_nullNode;
    collider.body_ = &body;
    collider.parked_ = false;
    body.listed = static_cast<std::uint32_t>(colliders_.size());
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
    // Kills and tear-downs remove colliders by the thousand: the gap closes with the next step.
    colliders_[body->listed] = nullptr;
    ++unlisted_;
}

void Physics2D::CloseGaps() {
    // The colliders keep their order, which is the order their boxes move in and so of new pairs.
    std::size_t kept = 0;
    for (Collider2D* collider : colliders_) {
        if (collider != nullptr) {
            collider->body_->listed = static_cast<std::uint32_t>(kept);
            colliders_[kept++] = collider;
        }
    }
    colliders_.resize(kept);
    unlisted_ = 0;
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
    if (&first == &second || (!first.dynamic && !second.dynamic) || !LayersTouch(first.layer, second.layer)) {
        return;
    }
    const std::uint64_t key = PairKey(first, second);
    if (contactByPair_.Find(key) != nullptr || !ShouldCollide(*first.collider, *second.collider)) {
        return;
    }
    if (freeContacts_.empty()) {
        std::vector<Contact>& block = contactBlocks_.emplace_back(kContactBlock);
        for (std::size_t i = kContactBlock; i-- > 0;) {
            freeContacts_.push_back(&block[i]);
        }
    }
    Contact* contact = freeContacts_.back();
    freeContacts_.pop_back();
    *contact = Contact{};
    contactByPair_.Insert(key, contact);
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
    ++contactsMadeSinceLayout_;
}

void Physics2D::LayOutContacts() {
    // A new contact takes whatever place a gone one left, so in a crowd whose contacts come and go the
    // list soon jumps about in memory and every step of the walk waits for its contact. Copied in the
    // list's order into the spare blocks, the walk reads memory straight through again.
    std::vector<std::vector<Contact>>& blocks = spareBlocks_;
    const std::size_t count = contactCount_;
    while (blocks.size() * kContactBlock < count) {
        blocks.emplace_back(kContactBlock);
    }
    const auto at = [&blocks](std::size_t i) -> Contact& {
        return blocks[i / kContactBlock][i % kContactBlock];
    };
    std::size_t placed = 0;
    for (const Contact* contact = contactList_; contact != nullptr; contact = contact->next) {
        at(placed) = *contact;
        contact->a->contacts = nullptr;
        contact->b->contacts = nullptr;
        ++placed;
    }
    contactByPair_.Clear();
    for (std::size_t i = 0; i < count; ++i) {
        Contact& contact = at(i);
        contact.prev = i > 0 ? &at(i - 1) : nullptr;
        contact.next = i + 1 < count ? &at(i + 1) : nullptr;
        contactByPair_.Insert(contact.key, &contact);
    }
    contactList_ = count > 0 ? &at(0) : nullptr;
    // Each body's own list is the main list's order too (both newest first, and a contact joins and
    // leaves both at once): linked oldest first, each ends as it was.
    for (std::size_t i = count; i-- > 0;) {
        Contact& contact = at(i);
        contact.nodeA.contact = &contact;
        contact.nodeB.contact = &contact;
        Link(contact.a->contacts, contact.nodeA);
        Link(contact.b->contacts, contact.nodeB);
    }
    freeContacts_.clear();
    for (std::size_t i = blocks.size() * kContactBlock; i-- > count;) {
        freeContacts_.push_back(&at(i));
    }
    // The old blocks become the spare ones for the next time.
    contactBlocks_.swap(spareBlocks_);
    contactsMadeSinceLayout_ = 0;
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
    contactByPair_.Erase(contact.key);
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
    if (contactCount_ >= kLayoutMinimum && contactsMadeSinceLayout_ * kLayoutShare > contactCount_) {
        LayOutContacts();
    }
    // The contacts lie in the order of the list, their bodies anywhere: in a crowd each body is asked for
    // a few contacts ahead of its tests (eight is a choice, not a tuned figure). Only the contact being
    // tested can end here, so the one ahead stays in the list.
    constexpr std::size_t kContactsAhead = 8;
    Contact* ahead = nullptr;
    if (contactCount_ > kPairsThatStayCached) {
        ahead = contactList_;
        for (std::size_t i = 0; i < kContactsAhead && ahead != nullptr; ++i) {
            ahead = ahead->next;
        }
    }
    Contact* contact = contactList_;
    while (contact != nullptr) {
        if (ahead != nullptr) {
            __builtin_prefetch(ahead->a);
            __builtin_prefetch(ahead->b);
            ahead = ahead->next;
        }
        Contact& current = *contact;
        contact = contact->next;
        // Pairs whose fattened boxes part end here. A new contact's boxes overlap (the pair search
        // found it), and an older one's overlapped at its last test: only a changed box can part.
        const bool changed = current.a->fatStep == stepNumber_ || current.b->fatStep == stepNumber_;
        if (changed && !broadPhase_->TestOverlap(current.a->proxyId, current.b->proxyId)) {
            DestroyContact(current);
            continue;
        }
        // Bodies that stand still (a built tower's range) meet their still neighbours in every step:
        // such a pair is tested again only when one of them moves. Every contact comes here every
        // step, so a body that moved since the last test moved in this step.
        const bool moved = current.a->movedStep == stepNumber_ || current.b->movedStep == stepNumber_;
        const bool touching =
            !current.tested || moved ? ShapesTouch(*current.a, *current.b) : current.touching;
        current.tested = true;
        if (touching != current.touching) {
            current.touching = touching;
            Record(touching, current);
        }
        if (touching && (current.a->trigger || current.b->trigger)) {
            touching_.push_back({current.a, current.b});
        }
    }
}

void Physics2D::SyncBodies() {
    if (unlisted_ != 0) {
        CloseGaps();
    }
    for (Collider2D* collider : colliders_) {
        Body& body = *collider->body_;
        body.trigger = collider->isTrigger;
        body.layer = collider->layer;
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
            body.movedStep = stepNumber_;
            body.transform.p = position;
            if (body.angle != angle) {
                // Most bodies never turn: their sine and cosine stay as they were.
                body.transform.q.Set(angle);
                body.angle = angle;
            }
            if (body.proxyId != b2_nullNode) {
                if (broadPhase_->MoveProxy(body.proxyId, BoxOf(body))) {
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

void Physics2D::DeliverPair(Body& a, Body& b, int kind) {
    // Both sides hear of the contact, each with the other collider.
    const auto notify = [kind](Body& body, GameObject& object, Collider2D& other) {
        if (!object.Exists() || !object.ActiveInHierarchy()) {
            return;
        }
        const std::size_t count = object.Components().size();
        // What the body notes is the object's: a handler on the other side may have given the body to
        // another collider, on another object.
        const bool noted = kind == kStay && body.object == &object;
        if (noted && body.stayCount == count) {
            // The crowd's stays: the listener is known without reading the object's list of components.
            if (body.stayListeners == 1) {
                body.stayListener->OnTriggerStay2D(other);
            }
            if (body.stayListeners != kSeveralListeners) {
                return;
            }
        }
        const Hooks hook = kind == kEnter ? kTriggerEnterHook : kTriggerStayHook;
        const auto call = [kind, &other](Component& component) {
            if (kind == kEnter) {
                component.OnTriggerEnter2D(other);
            } else {
                component.OnTriggerStay2D(other);
            }
        };
        // Components are only ever added at the end, and those added by a handler are not called: which
        // of the first count hear is known before any runs.
        std::size_t first = 0;
        while (first < count && !object.Hears(first, hook)) {
            ++first;
        }
        std::size_t next = first + 1;
        while (next < count && !object.Hears(next, hook)) {
            ++next;
        }
        if (noted) {
            // Noted before the handler runs, which may take the body away.
            body.stayCount = static_cast<std::uint32_t>(count);
            body.stayListeners = first >= count ? 0 : next >= count ? 1 : kSeveralListeners;
            body.stayListener = body.stayListeners == 1 ? object.Components()[first].get() : nullptr;
        }
        if (next >= count) {
            // One listener (the usual case): nothing after it to protect from what its handler does.
            if (first < count) {
                call(*object.Components()[first]);
            }
            return;
        }
        // Until the first hook runs nothing can take the object away, so the handle that notices a
        // handler destroying it is made then.
        const ObjectHandle handle(&object);
        call(*object.Components()[first]);
        for (std::size_t i = next; i < count; ++i) {
            if (!object.Hears(i, hook)) {
                continue;
            }
            if (handle.Resolve() == nullptr || !object.ActiveInHierarchy()) {
                break;
            }
            call(*object.Components()[i]);
        }
    };
    // Either side's handlers may end the pair: both are taken before any runs.
    GameObject& objectA = *a.object;
    GameObject& objectB = *b.object;
    Collider2D& colliderA = *a.collider;
    Collider2D& colliderB = *b.collider;
    notify(a, objectA, colliderB);
    notify(b, objectB, colliderA);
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
            DeliverPair(*a, *b, kEnter);
        }
    }
    // Stay: one call per touching pair, gathered by Collide because handlers may change the world.
    const std::vector<TouchingPair>& touching = touching_;
    // The newest contacts come first in the list; deliver oldest first. The bodies, objects and
    // listeners of a crowd lie all over memory and no longer fit the caches from one step to the next:
    // each is asked for a few pairs before it is needed, the bodies first, then what their lines point
    // at. The distances are choices that leave a fetch time to arrive, not tuned figures.
    const bool fetchAhead = touching.size() > kPairsThatStayCached;
    constexpr std::size_t kBodiesAhead = 16;
    constexpr std::size_t kObjectsAhead = 8;
    const auto fetchBody = [](const Body* body) { __builtin_prefetch(&body->collider); };
    const auto fetchObject = [](const Body* body) {
        // Of an object, delivery reads only its flags (the core's last bytes and those right after them)
        // and its list of components, which follows them: one line or two, the rest of the object none.
        const GameObject& object = *body->object;
        const auto* core = reinterpret_cast<const char*>(static_cast<const ObjectCore*>(&object));
        __builtin_prefetch(core + sizeof(ObjectCore) - 1);
        __builtin_prefetch(&object.Components());
        __builtin_prefetch(body->stayListener);
    };
    const auto stay = [this](const TouchingPair& pair) {
        if (pair.a->collider != nullptr && pair.a->joinedStep != stepNumber_ && pair.b->collider != nullptr &&
            pair.b->joinedStep != stepNumber_) {
            DeliverPair(*pair.a, *pair.b, kStay);
        }
    };
    std::size_t i = touching.size();
    if (fetchAhead) {
        for (; i > kBodiesAhead; --i) {
            fetchBody(touching[i - 1 - kBodiesAhead].a);
            fetchBody(touching[i - 1 - kBodiesAhead].b);
            fetchObject(touching[i - 1 - kObjectsAhead].a);
            fetchObject(touching[i - 1 - kObjectsAhead].b);
            stay(touching[i - 1]);
        }
    }
    for (; i-- > 0;) {
        stay(touching[i]);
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
