/*
 * Runs a Box2D world alongside the scene and reports its contacts to behaviours. Each step copies
 * Transforms that were changed from outside into their bodies, steps the world, writes the moved
 * bodies back and then delivers callbacks. The contact listener counts touching fixtures per pair
 * of colliders and queues events during the step; the handlers run afterwards, when they may
 * change bodies and shapes. The list of tracked bodies links each body to its Transform and owner
 * and remembers the last pose that both sides agreed on. One system exists at a time, and
 * colliders reach it through a global pointer.
 */
#include "engine/physics/PhysicsSystem.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/base/Errors.h"
#include "engine/base/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/ICollisionHandler2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {
namespace {

// Set by the constructor and cleared at the end of the destructor.
PhysicsSystem* current = nullptr;

// A handler counts while its behaviour runs and is not being destroyed.
bool Usable(const Component& component) {
    if (!component.IsAlive() || component.IsDestroyPending()) return false;
    if (const auto* behaviour = dynamic_cast<const Behaviour*>(&component)) return behaviour->IsActiveAndEnabled();
    // A handler that is no Behaviour has no enabled flag, so its object alone decides.
    return component.Owner().ActiveInHierarchy();
}

// Asked again after callbacks, since a handler may switch off either collider of the pair.
bool Running(const Collider2D& collider) { return collider.IsAlive() && collider.IsActiveAndEnabled(); }

}  // namespace

// Box2D calls these from inside its step; they only record.
class PhysicsSystem::ContactListener : public b2ContactListener {
public:
    explicit ContactListener(PhysicsSystem& system) : system_(system) {}
    void BeginContact(b2Contact* contact) override { system_.BeginContact(*contact); }
    void EndContact(b2Contact* contact) override { system_.EndContact(*contact); }

private:
    PhysicsSystem& system_;
};

size_t PhysicsSystem::PairHash::operator()(const PairKey& key) const noexcept {
    const auto a = reinterpret_cast<std::uintptr_t>(key.first);
    const auto b = reinterpret_cast<std::uintptr_t>(key.second);
    // The second hash is mixed with shifted bits of the first, so that two similar pointers do not
    // cancel out as they would in a plain XOR.
    return std::hash<std::uintptr_t>{}(a) ^ (std::hash<std::uintptr_t>{}(b) + 0x9e3779b97f4a7c15ull + (a << 6) + (a >> 2));
}

PhysicsSystem::PhysicsSystem(World& world) : world_(world) {
    // A constructor that throws runs no destructor, so the system that exists already stays the
    // current one.
    if (current) throw InvalidOperationError("a PhysicsSystem exists already; make one for the world and share it");
    world2d_ = std::make_unique<b2World>(b2Vec2(DEFAULT_GRAVITY.x, DEFAULT_GRAVITY.y));
    listener_ = std::make_unique<ContactListener>(*this);
    world2d_->SetContactListener(listener_.get());
    current = this;
    world_.OnPhysicsStep.AddListener(lifetime_, [this](float seconds) { Simulate(seconds); });
    // Components enabled before the system existed found none to join, so they are picked up here,
    // once the world and its listener are ready.
    AttachEnabledComponents(world_);
}

PhysicsSystem::~PhysicsSystem() {
    // Must run while current is still set: a collider with a body of its own reaches DestroyBody
    // through Current(), which throws once the pointer is cleared.
    DetachEverything();
    world2d_->SetContactListener(nullptr);
    current = nullptr;
}

PhysicsSystem* PhysicsSystem::CurrentOrNull() { return current; }

PhysicsSystem& PhysicsSystem::Current() {
    if (!current) throw InvalidOperationError("there is no PhysicsSystem; the program or test makes one for its world");
    return *current;
}

void PhysicsSystem::AttachEnabledComponents(World& world) {
    // Both kinds are collected first so that all bodies can be made before any collider looks for
    // one. A collider attached too early would not find its Rigidbody2D's body and would get a
    // static body of its own.
    std::vector<Rigidbody2D*> bodies;
    std::vector<Collider2D*> colliders;
    for (Scene* scene : world.Scenes()) {
        for (SceneObject* root : scene->Roots()) {
            for (Rigidbody2D* body : root->GetComponentsInChildren<Rigidbody2D>()) bodies.push_back(body);
            for (Collider2D* collider : root->GetComponentsInChildren<Collider2D>()) colliders.push_back(collider);
        }
    }
    for (Rigidbody2D* body : bodies) {
        if (body->IsActiveAndEnabled() && !body->IsDestroyPending()) body->CreateBody(*this);
    }
    for (Collider2D* collider : colliders) {
        // Colliders that are switched off are left out; OnEnable attaches them later.
        if (!collider->IsActiveAndEnabled() || collider->IsDestroyPending()) continue;
        GuardCallback(collider, "adding to physics", [&] { collider->Attach(*this); });
    }
}

void PhysicsSystem::DetachEverything() {
    // The loop ends because each release takes its entry out of bodies_, as Detach does through
    // DestroyBody; ReleaseBody has to do the same. Working from the back means no other entry has
    // to move.
    while (!bodies_.empty()) {
        TrackedBody& tracked = bodies_.back();
        if (tracked.rigidbody) {
            tracked.rigidbody->ReleaseBody();
        } else {
            tracked.collider->Detach();
        }
    }
    pairs_.clear();
    triggerPairs_.clear();
    events_.clear();
}

// --- Settings ---

void PhysicsSystem::SetUnitsPerMetre(float unitsPerMetre) {
    // The negated comparison refuses NaN along with 0 and negative values.
    if (!(unitsPerMetre > 0) || !std::isfinite(unitsPerMetre)) {
        throw ArgumentError("UnitsPerMetre must be a positive number, not " + std::to_string(unitsPerMetre));
    }
    if (unitsPerMetre == unitsPerMetre_) return;
    struct Moving {
        Rigidbody2D* body;
        Vector2 velocity;
        float angularVelocity;
    };
    // Box2D holds sizes and positions in metres, so a new scale means new bodies and shapes. A new
    // body starts without the old one's motion, so the velocities are saved here and set again
    // afterwards.
    std::vector<Moving> moving;
    std::vector<Collider2D*> colliders;
    for (const TrackedBody& tracked : bodies_) {
        if (tracked.rigidbody) {
            moving.push_back({tracked.rigidbody, tracked.rigidbody->Velocity(), tracked.rigidbody->AngularVelocity()});
            colliders.insert(colliders.end(), tracked.rigidbody->colliders_.begin(), tracked.rigidbody->colliders_.end());
        } else {
            colliders.push_back(tracked.collider);
        }
    }
    // The order matters: velocities are read and bodies released under the old scale, and only
    // then does the scale change, so that the bodies and shapes made below use the new one.
    DetachEverything();
    unitsPerMetre_ = unitsPerMetre;
    // Bodies come before colliders for the same reason as in AttachEnabledComponents: a collider
    // only joins a Rigidbody2D that has its body.
    for (const Moving& each : moving) {
        each.body->CreateBody(*this);
        each.body->SetVelocity(each.velocity);
        each.body->SetAngularVelocity(each.angularVelocity);
    }
    for (Collider2D* collider : colliders) {
        GuardCallback(collider, "rebuilding its shape", [&] { collider->Attach(*this); });
    }
}

Vector2 PhysicsSystem::Gravity() const {
    const b2Vec2 gravity = world2d_->GetGravity();
    return {gravity.x, gravity.y};
}

void PhysicsSystem::SetGravity(Vector2 metresPerSecondSquared) {
    if (!std::isfinite(metresPerSecondSquared.x) || !std::isfinite(metresPerSecondSquared.y)) {
        throw ArgumentError("gravity must be finite, not " + metresPerSecondSquared.ToString());
    }
    // Gravity is kept in metres, so it is passed on without conversion and a change of
    // UnitsPerMetre leaves it alone.
    world2d_->SetGravity(b2Vec2(metresPerSecondSquared.x, metresPerSecondSquared.y));
    // Box2D does not move sleeping bodies, so one at rest would ignore the new gravity until
    // something else woke it.
    for (TrackedBody& tracked : bodies_) tracked.body->SetAwake(true);
}

// --- Bodies ---

b2Body* PhysicsSystem::CreateBody(Transform& transform, Rigidbody2D* rigidbody, Collider2D* collider, size_t& index) {
    const Vector3 position = transform.Position();
    const float degrees = transform.Rotation();
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position.Set(position.x / unitsPerMetre_, position.y / unitsPerMetre_);
    def.angle = degrees * Mathf::Deg2Rad;
    // 0 for a collider's own static body, which has no Rigidbody2D.
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(rigidbody);
    TrackedBody tracked;
    tracked.body = world2d_->CreateBody(&def);
    tracked.transform = &transform;
    // Points at the owner's index field, which DestroyBody rewrites when it moves this entry. The
    // field must therefore stay in place for as long as the entry exists.
    tracked.index = &index;
    tracked.rigidbody = rigidbody;
    tracked.collider = collider;
    // Recording the starting pose keeps the first step from taking the new body for one that was
    // moved by hand.
    tracked.x = position.x;
    tracked.y = position.y;
    tracked.degrees = degrees;
    index = bodies_.size();
    bodies_.push_back(tracked);
    return tracked.body;
}

void PhysicsSystem::DestroyBody(size_t index) {
    // Box2D reports the end of the body's contacts from here; those pairs end silently.
    world2d_->DestroyBody(bodies_[index].body);
    // The last entry fills the gap and its owner is told the new index. With bodies A, B, C,
    // destroying index 0 leaves C, B and sets C's index to 0. The order of bodies_ therefore
    // changes, and indices must not be kept elsewhere.
    if (index + 1 != bodies_.size()) {
        bodies_[index] = bodies_.back();
        *bodies_[index].index = index;
    }
    bodies_.pop_back();
}

void PhysicsSystem::RecordPose(TrackedBody& tracked) {
    // Read back from the Transform instead of taken from the body, because going through a parent
    // can round the values, and PushTransformsToBodies compares them exactly.
    const Vector3 position = tracked.transform->Position();
    tracked.x = position.x;
    tracked.y = position.y;
    tracked.degrees = tracked.transform->Rotation();
}

// --- The step ---

void PhysicsSystem::Simulate(float seconds) {
    // A step of 0 has to stop here, since moving a body to a target divides by the step's length.
    if (!(seconds > 0) || !std::isfinite(seconds)) return;
    // Changes made by hand go in first, so that this step already collides at the new places.
    PushTransformsToBodies(seconds);
    struct Stepping {
        bool& flag;
        explicit Stepping(bool& f) : flag(f) { flag = true; }
        // Resetting in a destructor clears the flag even if the step throws.
        ~Stepping() { flag = false; }
    };
    {
        // The flag tells the contact callbacks that a change comes from the simulation and not
        // from a shape being removed, so that only the former is reported.
        Stepping stepping(stepping_);
        world2d_->Step(seconds, VELOCITY_ITERATIONS, POSITION_ITERATIONS);
    }
    // Poses are written back before the callbacks, so handlers see the objects where the step left
    // them.
    PullBodiesToTransforms();
    // Box2D's world is locked during its step. Here it is free again, so a handler may destroy or
    // rebuild shapes.
    Deliver();
}

int PhysicsSystem::ContactCount() const { return world2d_ ? world2d_->GetContactCount() : 0; }

void PhysicsSystem::PushTransformsToBodies(float seconds) {
    const float metresPerUnit = 1.0f / unitsPerMetre_;
    for (TrackedBody& tracked : bodies_) {
        b2Body& body = *tracked.body;
        const Transform& transform = *tracked.transform;
        // Most bodies are roots, whose world pose is their local one.
        const bool root = !transform.Owner().Parent();
        const Vector3 position = root ? transform.LocalPosition() : transform.Position();
        const float degrees = root ? transform.LocalRotation() : transform.Rotation();
        // An exact comparison works because the recorded values are the ones the Transform gives
        // back, so a difference means that something else moved the object or one of its parents.
        if (position.x != tracked.x || position.y != tracked.y || degrees != tracked.degrees) {
            // This puts the body there at once, without meeting anything on the way; a requested
            // move further down goes by velocity instead.
            body.SetTransform(b2Vec2(position.x * metresPerUnit, position.y * metresPerUnit), degrees * Mathf::Deg2Rad);
            tracked.x = position.x;
            tracked.y = position.y;
            tracked.degrees = degrees;
            // A body moved by hand may leave resting bodies hanging, or run into sleeping ones. An awake
            // dynamic or kinematic body has its contacts updated in the step, and Box2D wakes both bodies
            // of a contact that starts or stops touching; a static body never counts as awake, so its
            // partners are woken here.
            body.SetAwake(true);
            if (body.GetType() == b2_staticBody)
                for (b2ContactEdge* edge = body.GetContactList(); edge; edge = edge->next) edge->other->SetAwake(true);
        }
        if (tracked.moving) {
            const b2Vec2 target(tracked.moveTarget.x * metresPerUnit, tracked.moveTarget.y * metresPerUnit);
            // Kept so that PullBodiesToTransforms can put it back, as the velocity set below is
            // only meant for this one step.
            tracked.velocityBeforeMove = {body.GetLinearVelocity().x, body.GetLinearVelocity().y};
            // The velocity that covers the distance in exactly one step: from x = 1 to x = 1.2
            // metres in 0.02 seconds is 10 metres per second. Contacts on the way are thus met by
            // a moving body.
            body.SetLinearVelocity((1.0f / seconds) * (target - body.GetPosition()));
            body.SetAwake(true);
        }
        // Taken before the step, after any waking above, so that the write-back can tell a body
        // that slept throughout from one that fell asleep during the step.
        tracked.wasAwake = body.IsAwake();
    }
}

void PhysicsSystem::PullBodiesToTransforms() {
    const float unitsPerMetre = unitsPerMetre_;
    for (TrackedBody& tracked : bodies_) {
        // For entries without this flag the Transform leads, so nothing is written to it.
        if (!tracked.writesBack) continue;
        b2Body& body = *tracked.body;
        // Handled before the sleep test below, so a move ends after its step even if the body is
        // skipped there.
        if (tracked.moving) {
            tracked.moving = false;
            body.SetLinearVelocity(b2Vec2(tracked.velocityBeforeMove.x, tracked.velocityBeforeMove.y));
        }
        // A body that fell asleep in this step still moved in it.
        if (!tracked.wasAwake && !body.IsAwake()) continue;
        const b2Vec2& position = body.GetPosition();
        const float x = position.x * unitsPerMetre;
        const float y = position.y * unitsPerMetre;
        const float degrees = body.GetAngle() * Mathf::Rad2Deg;
        Transform& transform = *tracked.transform;
        if (!transform.Owner().Parent()) {
            // A root's world pose is its local one, so what is written is exactly what reads back.
            transform.SetLocalPosition({x, y, transform.LocalPosition().z});
            transform.SetLocalRotation(degrees);
            tracked.x = x;
            tracked.y = y;
            tracked.degrees = degrees;
        } else {
            // The world z is passed back unchanged, because the simulation knows only x and y.
            transform.SetPosition({x, y, transform.Position().z});
            transform.SetRotation(degrees);
            RecordPose(tracked);
        }
    }
}

// --- Contacts ---

void PhysicsSystem::BeginContact(b2Contact& contact) {
    Collider2D* a = Collider2D::ColliderOf(contact.GetFixtureA());
    Collider2D* b = Collider2D::ColliderOf(contact.GetFixtureB());
    if (!a || !b || a == b) return;
    // Box2D may name the two colliders in either order, so they are sorted to give one key per
    // pair. std::less orders unrelated pointers reliably, which a plain < does not promise.
    const PairKey key = std::less<const Collider2D*>{}(a, b) ? PairKey{a, b} : PairKey{b, a};
    PairState& state = pairs_[key];
    // Counts touching fixtures, as one collider can have several: an edge collider makes two for
    // its line, so a box may begin contact twice. Only the step from 0 to 1 starts the pair.
    if (state.touching++ > 0) return;
    // Kept for the whole contact, so that the exit is reported as the same kind as the enter.
    state.trigger = contact.GetFixtureA()->IsSensor() || contact.GetFixtureB()->IsSensor();
    state.a = a;
    state.b = b;
    if (state.trigger) triggerPairs_.push_back(key);
    if (stepping_) events_.push_back(MakeEvent(EventKind::Enter, state.trigger, *a, *b, contact));
}

void PhysicsSystem::EndContact(b2Contact& contact) {
    Collider2D* a = Collider2D::ColliderOf(contact.GetFixtureA());
    Collider2D* b = Collider2D::ColliderOf(contact.GetFixtureB());
    if (!a || !b || a == b) return;
    const PairKey key = std::less<const Collider2D*>{}(a, b) ? PairKey{a, b} : PairKey{b, a};
    auto found = pairs_.find(key);
    // The pair ends only when its last fixture contact does: from 2 to 1 it goes on, from 1 to 0
    // it is over. A pair that is not in the map is ignored.
    if (found == pairs_.end() || --found->second.touching > 0) return;
    const bool trigger = found->second.trigger;
    pairs_.erase(found);
    // Otherwise DeliverStays would go on looking up a pair that has ended.
    if (trigger) std::erase(triggerPairs_, key);
    // Outside the step a contact only ends because a shape or body was removed: no exit.
    if (stepping_) events_.push_back(MakeEvent(EventKind::Exit, trigger, *a, *b, contact));
}

PhysicsSystem::PendingEvent PhysicsSystem::MakeEvent(EventKind kind, bool trigger, Collider2D& a, Collider2D& b,
                                                     b2Contact& contact) const {
    // The colliders are held by Ref because handlers run before this event's turn and may destroy
    // them; Deliver looks them up again and skips the event if one is gone.
    PendingEvent event{kind, trigger, Ref<Collider2D>(a), Ref<Collider2D>(b), {}, {}, 0};
    // Trigger callbacks are told only the other collider, so the contact points and velocity are
    // not worked out.
    if (trigger) return event;
    const b2Body& bodyA = *contact.GetFixtureA()->GetBody();
    const b2Body& bodyB = *contact.GetFixtureB()->GetBody();
    // The point midway between the centres of mass stands in when there are no contact points, as
    // for an exit.
    b2Vec2 at = 0.5f * (bodyA.GetWorldCenter() + bodyB.GetWorldCenter());
    if (kind == EventKind::Enter && contact.GetManifold()->pointCount > 0) {
        b2WorldManifold manifold;
        contact.GetWorldManifold(&manifold);
        const int count = std::min(contact.GetManifold()->pointCount, Collision2D::MAX_CONTACTS);
        at.SetZero();
        for (int i = 0; i < count; ++i) {
            event.points[static_cast<size_t>(i)] = {{manifold.points[i].x * unitsPerMetre_, manifold.points[i].y * unitsPerMetre_},
                                                    {manifold.normal.x, manifold.normal.y},
                                                    manifold.separations[i] * unitsPerMetre_};
            at += manifold.points[i];
        }
        // The velocity is taken at the middle of the contact points: (0, 0) and (2, 0) give (1,
        // 0). It depends on the place because a turning body moves differently at each point.
        at *= 1.0f / static_cast<float>(count);
        event.pointCount = count;
    }
    // Velocities before this step's solver acted on the contact.
    const b2Vec2 relative = bodyB.GetLinearVelocityFromWorldPoint(at) - bodyA.GetLinearVelocityFromWorldPoint(at);
    // If b falls at 10 metres per second onto a resting a, at 2 units per metre, this is (0, -20).
    event.velocityOfBRelativeToA = {relative.x * unitsPerMetre_, relative.y * unitsPerMetre_};
    return event;
}

// --- Callbacks ---

void PhysicsSystem::Deliver() {
    if (!events_.empty()) {
        // The loop runs over a list of its own, because a handler that causes DetachEverything
        // clears events_. Swapping also lets both lists keep their memory for later steps.
        delivering_.swap(events_);
        for (const PendingEvent& event : delivering_) {
            Collider2D* a = event.a.Get();
            Collider2D* b = event.b.Get();
            // An event is dropped if an earlier callback has destroyed or switched off either
            // side.
            if (!a || !b || !Running(*a) || !Running(*b)) continue;
            if (event.trigger) {
                DeliverTo(*a, *b, event.kind, true, nullptr);
                // The first side's handlers may have switched off either collider, in which case
                // the second side is not told.
                if (Running(*a) && Running(*b)) DeliverTo(*b, *a, event.kind, true, nullptr);
                continue;
            }
            std::array<ContactPoint2D, Collision2D::MAX_CONTACTS> flipped = event.points;
            for (ContactPoint2D& point : flipped) point.normal = -point.normal;
            const auto count = static_cast<size_t>(event.pointCount);
            // Box2D's normal points from a to b; each side is told the one pointing at itself.
            const Collision2D forA(*a, *b, event.velocityOfBRelativeToA, {flipped.data(), count});
            DeliverTo(*a, *b, event.kind, false, &forA);
            if (!Running(*a) || !Running(*b)) continue;
            // Each side gets the other's velocity minus its own, so b receives the negated value:
            // (0, -20) for a is (0, 20) for b.
            const Collision2D forB(*b, *a, -event.velocityOfBRelativeToA, {event.points.data(), count});
            DeliverTo(*b, *a, event.kind, false, &forB);
        }
        delivering_.clear();
    }
    // Comes after the queued events, so a trigger pair that began in this step gets its enter
    // first and then a stay, and a pair that ended in it gets no stay.
    DeliverStays();
}

void PhysicsSystem::DeliverStays() {
    if (triggerPairs_.empty()) return;
    // A handler that removes a shape ends contacts, and EndContact then erases from triggerPairs_,
    // so the loop needs a copy.
    stayScratch_ = triggerPairs_;
    for (const PairKey& key : stayScratch_) {
        auto found = pairs_.find(key);
        if (found == pairs_.end()) continue;  // ended by an earlier callback
        // A pair that still touches has both its colliders' shapes, so both are alive.
        Collider2D& a = *found->second.a;
        Collider2D& b = *found->second.b;
        // A collider can still have its shape while it no longer counts as running.
        if (!Running(a) || !Running(b)) continue;
        DeliverTo(a, b, EventKind::Stay, true, nullptr);
        if (Running(a) && Running(b)) DeliverTo(b, a, EventKind::Stay, true, nullptr);
    }
}

void PhysicsSystem::DeliverTo(Collider2D& self, Collider2D& other, EventKind kind, bool trigger,
                              const Collision2D* collision) {
    SceneObject* targets[2] = {&self.Owner(), nullptr};
    // The body's object is added only when it differs from the collider's, so handlers on a shared
    // object are called once.
    if (Rigidbody2D* body = self.AttachedRigidbody(); body && &body->Owner() != &self.Owner()) targets[1] = &body->Owner();
    // Collected before the first call, because a handler may add or remove components and so
    // change the lists being walked.
    std::vector<std::pair<ICollisionHandler2D*, Component*>> handlers;
    for (SceneObject* target : targets) {
        if (!target || !target->ActiveInHierarchy() || target->IsDestroyPending()) continue;
        for (const auto& component : target->Components()) {
            if (auto* handler = dynamic_cast<ICollisionHandler2D*>(component.get())) handlers.emplace_back(handler, component.get());
        }
    }
    for (const auto& entry : handlers) {
        // Named copies, not structured bindings: clang 14, which builds the fuzz targets, cannot capture those.
        ICollisionHandler2D* handler = entry.first;
        Component* component = entry.second;
        // Earlier handlers may have switched either side, or this handler, off.
        if (!Running(self) || !Running(other)) return;
        // Skips only this handler; the remaining ones are still called.
        if (!Usable(*component)) continue;
        if (trigger) {
            switch (kind) {
                case EventKind::Enter:
                    GuardCallback(component, "OnTriggerEnter2D", [&] { handler->OnTriggerEnter2D(other); });
                    break;
                case EventKind::Stay:
                    GuardCallback(component, "OnTriggerStay2D", [&] { handler->OnTriggerStay2D(other); });
                    break;
                case EventKind::Exit:
                    GuardCallback(component, "OnTriggerExit2D", [&] { handler->OnTriggerExit2D(other); });
                    break;
            }
        } else if (kind == EventKind::Enter) {
            GuardCallback(component, "OnCollisionEnter2D", [&] { handler->OnCollisionEnter2D(*collision); });
        } else {
            // Solid pairs are queued only as enter or exit, so this is the exit. The collision
            // pointer is set here because Deliver passes null for triggers only.
            GuardCallback(component, "OnCollisionExit2D", [&] { handler->OnCollisionExit2D(*collision); });
        }
    }
}

}  // namespace engine
