#pragma once
// The 2D physics of one world on Box2D, in metres: made after the world (which must outlive it), it
// steps the simulation in every fixed step and then delivers the contact callbacks. One at a time.
#include <array>
#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/physics/Collision2D.h"

class b2Body;
class b2Contact;
class b2World;

namespace engine {

class Collider2D;
class Rigidbody2D;
class Transform;
class World;

// Units. Box2D works in metres, kilograms and seconds and is tuned for moving bodies of 0.1 to 10 m
// that travel at most 2 m per step. The world is in world units; UnitsPerMetre (default 1: the
// game's world-space scenes use units of about a metre) converts between them:
//   metres = world units / UnitsPerMetre,   world units = metres * UnitsPerMetre
// for positions, sizes, velocities (units/s) and accelerations. Everything the components take and
// report is in world units (and degrees); only Gravity is given in metres per second squared.
// Masses are kilograms. Forces are mass * world units / s^2, impulses mass * world units / s.
//
// One fixed step (World::OnPhysicsStep, after FixedUpdate), in this order:
//   1. bodies whose object was moved by code since the last step jump there (teleport); bodies
//      given MovePosition get the velocity that takes them to the target in this step
//   2. Box2D steps by the fixed delta (8 velocity, 3 position iterations)
//   3. dynamic and kinematic bodies that moved write their position and rotation to their object
//   4. callbacks, in the order contacts began or ended: collision and trigger enter and exit, then
//      trigger stay once for every trigger pair that overlaps after the step (also in the step that
//      entered it). A pair ends silently -- no exit -- when one of its colliders or bodies is
//      disabled, destroyed or rebuilt; rebuilding starts its contacts over with a new enter.
// Callbacks are never called from inside Box2D, so they may move, create, disable and destroy
// objects freely; an event whose collider has gone or was disabled meanwhile is dropped. Box2D
// makes contacts only where at least one side is a dynamic body: a trigger needs one too.
class PhysicsSystem {
public:
    static constexpr int VELOCITY_ITERATIONS = 8;
    static constexpr int POSITION_ITERATIONS = 3;
    static constexpr float DEFAULT_UNITS_PER_METRE = 1.0f;
    static constexpr Vector2 DEFAULT_GRAVITY{0.0f, -9.81f};

    // Takes in the physics components already enabled in the world's scenes. Throws
    // InvalidOperationError when another one exists.
    explicit PhysicsSystem(World& world);
    // Removes every body; the components stay, without bodies.
    ~PhysicsSystem();
    PhysicsSystem(const PhysicsSystem&) = delete;
    PhysicsSystem& operator=(const PhysicsSystem&) = delete;

    static PhysicsSystem* CurrentOrNull();
    // Throws InvalidOperationError when there is none.
    static PhysicsSystem& Current();

    float UnitsPerMetre() const { return unitsPerMetre_; }
    // Throws ArgumentError unless positive and finite. Bodies that exist are rebuilt in place, their
    // velocities kept in world units.
    void SetUnitsPerMetre(float unitsPerMetre);
    // In metres per second squared; wakes every body.
    Vector2 Gravity() const;
    void SetGravity(Vector2 metresPerSecondSquared);

    // One fixed step of the given length (steps 1-4 above). World::OnPhysicsStep runs it; call it
    // directly only when no world steps.
    void Simulate(float seconds);

    // Box2D bodies: one per enabled Rigidbody2D, one per enabled collider without one.
    size_t BodyCount() const { return bodies_.size(); }
    // Box2D's contacts of the world (touching or with overlapping bounds), for benchmarks and tests.
    int ContactCount() const;

private:
    friend class Collider2D;
    friend class Rigidbody2D;
    class ContactListener;

    // A Box2D body and the object it follows. Index into bodies_ is kept by its owner.
    struct TrackedBody {
        b2Body* body = nullptr;
        Transform* transform = nullptr;
        size_t* index = nullptr;  // the owner's copy of this entry's index
        Rigidbody2D* rigidbody = nullptr;  // set for a Rigidbody2D's body
        Collider2D* collider = nullptr;    // set for a collider's own static body
        float x = 0, y = 0, degrees = 0;  // the object's world pose when last synced
        bool writesBack = false;  // dynamic or kinematic
        bool wasAwake = false;
        bool moving = false;  // MovePosition this step
        Vector2 moveTarget;  // world units
        Vector2 velocityBeforeMove;  // metres per second
    };

    struct PairKey {
        const Collider2D* first;
        const Collider2D* second;
        bool operator==(const PairKey& other) const = default;
    };
    struct PairHash {
        size_t operator()(const PairKey& key) const noexcept;
    };
    struct PairState {
        int touching = 0;  // Box2D contacts between the two colliders (shapes with several parts)
        bool trigger = false;
        Collider2D* a = nullptr;  // as Box2D first paired them
        Collider2D* b = nullptr;
    };
    enum class EventKind { Enter, Stay, Exit };
    struct PendingEvent {
        EventKind kind;
        bool trigger;
        Ref<Collider2D> a, b;
        Vector2 velocityOfBRelativeToA;  // world units per second
        std::array<ContactPoint2D, Collision2D::MAX_CONTACTS> points{};  // normals from a to b
        int pointCount = 0;
    };

    // A static body at the transform's world pose, owned by one of the two components.
    b2Body* CreateBody(Transform& transform, Rigidbody2D* rigidbody, Collider2D* collider, size_t& index);
    void DestroyBody(size_t index);
    TrackedBody& Tracked(size_t index) { return bodies_[index]; }
    void RecordPose(TrackedBody& tracked);

    void BeginContact(b2Contact& contact);
    void EndContact(b2Contact& contact);
    PendingEvent MakeEvent(EventKind kind, bool trigger, Collider2D& a, Collider2D& b, b2Contact& contact) const;

    void PushTransformsToBodies(float seconds);
    void PullBodiesToTransforms();
    void Deliver();
    void DeliverStays();
    void DeliverTo(Collider2D& self, Collider2D& other, EventKind kind, bool trigger, const Collision2D* collision);
    void DetachEverything();
    void AttachEnabledComponents(World& world);

    World& world_;
    std::unique_ptr<b2World> world2d_;
    std::unique_ptr<ContactListener> listener_;
    float unitsPerMetre_ = DEFAULT_UNITS_PER_METRE;
    bool stepping_ = false;
    std::vector<TrackedBody> bodies_;
    std::unordered_map<PairKey, PairState, PairHash> pairs_;
    std::vector<PairKey> triggerPairs_;  // in the order they began, for a stable stay order
    std::vector<PendingEvent> events_;
    std::vector<PendingEvent> delivering_;
    std::vector<PairKey> stayScratch_;
    Object lifetime_;  // binds the world hook to this system's life
};

}  // namespace engine
