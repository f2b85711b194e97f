/*
 * Keeps a Box2D body in line with a component's authored fields. Enabling creates the body through
 * the current PhysicsSystem, applies the settings, takes over the colliders that belong to it and
 * sets the mass last; disabling detaches those colliders, destroys the body and finds the
 * colliders a new place. Setters of authored fields store the value even without a body, and the
 * next CreateBody applies it. Motion calls convert between world units and degrees outside and
 * metres and radians inside.
 */
#include "engine/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include <cmath>
#include <string>

#include "engine/base/Errors.h"
#include "engine/base/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/data/FieldVisitor.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {
namespace {

// Dynamic leaves the switch rather than returning, so a value outside the enum also gives a
// dynamic body.
b2BodyType ToBox2D(RigidbodyType2D type) {
    switch (type) {
        case RigidbodyType2D::Kinematic: return b2_kinematicBody;
        case RigidbodyType2D::Static: return b2_staticBody;
        case RigidbodyType2D::Dynamic: break;
    }
    return b2_dynamicBody;
}

bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

void RequireFinite(Vector2 v, const char* what) {
    if (!Finite(v)) throw ArgumentError(std::string(what) + " must be finite, not " + v.ToString());
}

void RequireFinite(float v, const char* what) {
    if (!std::isfinite(v)) throw ArgumentError(std::string(what) + " must be finite, not " + std::to_string(v));
}

void RequireNotNegative(float v, const char* what) {
    // Written as !(v >= 0) because NaN fails every comparison: v < 0 would let it through.
    // Infinity passes that test and needs isfinite.
    if (!(v >= 0) || !std::isfinite(v)) throw ArgumentError(std::string(what) + " must be 0 or more, not " + std::to_string(v));
}

}  // namespace

// Detaches the colliders but, unlike OnDisable, does not attach them elsewhere. Does nothing when
// the body has already been released.
Rigidbody2D::~Rigidbody2D() { ReleaseBody(); }

float Rigidbody2D::UnitsPerMetre() const {
    const PhysicsSystem* system = PhysicsSystem::CurrentOrNull();
    return system ? system->UnitsPerMetre() : PhysicsSystem::DEFAULT_UNITS_PER_METRE;
}

// Leaves _mass itself untouched: 0, -2 and NaN all count as 1 kg here, while the field still shows
// what was authored.
float Rigidbody2D::UsableMass() const { return _mass > 0 && std::isfinite(_mass) ? _mass : 1.0f; }

// --- Lifecycle ---

void Rigidbody2D::OnEnable() {
    // An existing body is kept, since a second one would overwrite body_ and bodyIndex_ and the
    // first could no longer be released.
    if (PhysicsSystem* system = PhysicsSystem::CurrentOrNull(); system && !body_) CreateBody(*system);
}

void Rigidbody2D::OnDisable() {
    // The old body must be gone before the colliders attach again, so the list is taken from
    // ReleaseBody's return value.
    const std::vector<Collider2D*> colliders = ReleaseBody();
    PhysicsSystem* system = PhysicsSystem::CurrentOrNull();
    if (!system) return;
    // Its colliders go to the next Rigidbody2D up, or to bodies of their own, unless they go too.
    for (Collider2D* collider : colliders) {
        if (!collider->IsActiveAndEnabled() || collider->IsDestroyPending()) continue;
        GuardCallback(collider, "leaving its Rigidbody2D", [&] { collider->Attach(*system); });
    }
}

void Rigidbody2D::CreateBody(PhysicsSystem& system) {
    auto complain = [&](const char* field, float value, const char* rule, const char* fallback) {
        Log::Error("Rigidbody2D on '" + Path() + "': " + field + " is " + std::to_string(value) + "; it must be " + rule +
                   ". Using " + fallback + ".");
    };
    // Fields() exposes the raw fields, past the setters' checks, so bad values can reach this
    // point. They are logged rather than thrown, and the fallbacks named here must match those in
    // UsableMass and ApplySettings.
    if (!(_mass > 0) || !std::isfinite(_mass)) complain("_mass", _mass, "above 0 (kilograms)", "1");
    if (!(_linearDrag >= 0) || !std::isfinite(_linearDrag)) complain("_linearDrag", _linearDrag, "0 or more", "0");
    if (!(_angularDrag >= 0) || !std::isfinite(_angularDrag)) complain("_angularDrag", _angularDrag, "0 or more", "0");
    if (!std::isfinite(_gravityScale)) complain("_gravityScale", _gravityScale, "a number", "1");
    // The body starts out static and bodyIndex_ is filled in by this call; ApplySettings needs
    // both, and gives the body its real type.
    body_ = system.CreateBody(GetTransform(), this, nullptr, bodyIndex_);
    ApplySettings();
    // Colliders below that made do with a body further up, or one of their own, join this one.
    for (Collider2D* collider : Owner().GetComponentsInChildren<Collider2D>()) {
        // Skips colliders that have no body, are already on this one, or are assigned by
        // FindRigidbody to another Rigidbody2D.
        if (!collider->body_ || collider->rigidbody_ == this || collider->FindRigidbody() != this) continue;
        collider->Detach();
        GuardCallback(collider, "joining its Rigidbody2D", [&] { collider->Attach(system); });
    }
    // Comes after the colliders have joined, because the centre of mass and inertia are summed
    // from their fixtures.
    ApplyMass();
}

std::vector<Collider2D*> Rigidbody2D::ReleaseBody() {
    if (!body_) return {};
    // While this is set ApplyMass returns at once, so the mass is not worked out again for a body
    // about to be destroyed.
    releasing_ = true;
    // A copy, so the loop and the returned list hold even if detaching changes colliders_.
    std::vector<Collider2D*> colliders = colliders_;
    for (Collider2D* collider : colliders) collider->Detach();
    // Current() throws when there is no system, so a body must never outlive the PhysicsSystem
    // that made it.
    PhysicsSystem::Current().DestroyBody(bodyIndex_);
    body_ = nullptr;
    releasing_ = false;
    return colliders;
}

// Needs an existing body. Box2D recomputes the mass from the fixtures when the type or fixed
// rotation changes, so ApplyMass has to follow.
void Rigidbody2D::ApplySettings() {
    body_->SetType(ToBox2D(_bodyType));
    body_->SetLinearDamping(_linearDrag >= 0 && std::isfinite(_linearDrag) ? _linearDrag : 0.0f);
    body_->SetAngularDamping(_angularDrag >= 0 && std::isfinite(_angularDrag) ? _angularDrag : 0.0f);
    body_->SetGravityScale(std::isfinite(_gravityScale) ? _gravityScale : 1.0f);
    body_->SetFixedRotation(_fixedRotation);
    body_->SetBullet(_bullet);
    PhysicsSystem::TrackedBody& tracked = PhysicsSystem::Current().Tracked(bodyIndex_);
    tracked.writesBack = _bodyType != RigidbodyType2D::Static;
    // A static body cannot be carried to a target by velocity, so a MovePosition still waiting is
    // dropped.
    if (!tracked.writesBack) tracked.moving = false;
}

void Rigidbody2D::ApplyMass() {
    if (!body_ || releasing_ || _bodyType != RigidbodyType2D::Dynamic) return;
    // The colliders' areas and densities place the centre of mass and shape the inertia; the mass
    // itself is the authored one.
    float areaMass = 0;
    b2Vec2 weighted(0, 0);
    float inertia = 0;  // about the body's origin
    for (b2Fixture* fixture = body_->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
        b2MassData part;
        fixture->GetMassData(&part);
        areaMass += part.mass;
        weighted += part.mass * part.center;
        // Box2D gives each part's inertia about the body's origin and SetMassData expects the
        // same, so the parts add up directly, with no shift to the centre of mass.
        inertia += part.I;
    }
    b2MassData data;
    data.mass = UsableMass();
    if (areaMass > 0) {
        // Parts of 1 kg at x = 0 and 3 kg at x = 2 give areaMass 4 and a centre at 6 / 4 = 1.5.
        // With an authored mass of 2, the summed inertia is scaled by 2 / 4.
        data.center = (1.0f / areaMass) * weighted;
        data.I = inertia * (data.mass / areaMass);
    } else {
        // Nothing with an area (only edges, or no colliders): a point mass that contacts cannot turn.
        data.center.SetZero();
        data.I = 0;
    }
    body_->SetMassData(&data);
}

// --- Settings ---

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    if (type == _bodyType) return;
    _bodyType = type;
    if (!body_) return;
    ApplySettings();
    ApplyMass();
}

void Rigidbody2D::SetMass(float kilograms) {
    // Unlike CreateBody, which logs and falls back, the setter throws and leaves the old mass in
    // place.
    if (!(kilograms > 0) || !std::isfinite(kilograms)) {
        throw ArgumentError("a Rigidbody2D's mass must be above 0 kilograms, not " + std::to_string(kilograms));
    }
    _mass = kilograms;
    ApplyMass();
}

void Rigidbody2D::SetGravityScale(float scale) {
    RequireFinite(scale, "a gravity scale");
    _gravityScale = scale;
    if (body_) {
        body_->SetGravityScale(scale);
        // Box2D does not apply gravity to a sleeping body, so without this the new scale would
        // show only once something else woke it.
        body_->SetAwake(true);
    }
}

void Rigidbody2D::SetLinearDrag(float drag) {
    RequireNotNegative(drag, "linear drag");
    _linearDrag = drag;
    if (body_) body_->SetLinearDamping(drag);
}

void Rigidbody2D::SetAngularDrag(float drag) {
    RequireNotNegative(drag, "angular drag");
    _angularDrag = drag;
    if (body_) body_->SetAngularDamping(drag);
}

void Rigidbody2D::SetFixedRotation(bool fixed) {
    _fixedRotation = fixed;
    if (!body_) return;
    body_->SetFixedRotation(fixed);
    // Box2D has just reset the mass data from the fixtures' densities; this puts the authored mass
    // back.
    ApplyMass();
}

void Rigidbody2D::SetBullet(bool bullet) {
    _bullet = bullet;
    if (body_) body_->SetBullet(bullet);
}

// --- Motion ---

Vector2 Rigidbody2D::Velocity() const {
    if (!body_) return Vector2::zero;
    const b2Vec2& v = body_->GetLinearVelocity();
    const float scale = UnitsPerMetre();
    return {v.x * scale, v.y * scale};
}

void Rigidbody2D::SetVelocity(Vector2 velocity) {
    RequireFinite(velocity, "a velocity");
    // Without a body the velocity is dropped, not kept for the next enable.
    if (!body_) return;
    const float scale = 1.0f / UnitsPerMetre();
    body_->SetLinearVelocity(b2Vec2(velocity.x * scale, velocity.y * scale));
}

float Rigidbody2D::AngularVelocity() const { return body_ ? body_->GetAngularVelocity() * Mathf::Rad2Deg : 0.0f; }

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    RequireFinite(degreesPerSecond, "an angular velocity");
    if (body_) body_->SetAngularVelocity(degreesPerSecond * Mathf::Deg2Rad);
}

void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
    RequireFinite(force, "a force");
    if (!body_) return;
    // Mass is in kilograms on both sides, so only the length is converted. At 100 units per metre,
    // a force of 500 on 5 kg becomes 5 N, which gives 1 m/s^2, or 100 units/s^2 = 500 / 5.
    const float scale = 1.0f / UnitsPerMetre();
    const b2Vec2 metric(force.x * scale, force.y * scale);
    if (mode == ForceMode2D::Impulse) {
        // An impulse changes the velocity at once, while a force acts over the next step. The true
        // wakes a sleeping body; Box2D ignores both on bodies that are not dynamic.
        body_->ApplyLinearImpulseToCenter(metric, true);
    } else {
        body_->ApplyForceToCenter(metric, true);
    }
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    RequireFinite(torque, "a torque");
    if (!body_) return;
    // Inertia in world units is kg * units^2, so the same turn needs upm^2 times the torque.
    const float upm = UnitsPerMetre();
    // At 100 units per metre, a torque of 10000 becomes 1 newton metre.
    const float metric = torque / (upm * upm);
    if (mode == ForceMode2D::Impulse) {
        body_->ApplyAngularImpulse(metric, true);
    } else {
        body_->ApplyTorque(metric, true);
    }
}

Vector2 Rigidbody2D::Position() const {
    if (!body_) {
        const Vector3 position = GetTransform().Position();
        return {position.x, position.y};
    }
    // The body's own position is reported, so after code moves the object directly this gives the
    // old place until the next step picks up the move.
    const b2Vec2& p = body_->GetPosition();
    const float scale = UnitsPerMetre();
    return {p.x * scale, p.y * scale};
}

float Rigidbody2D::Rotation() const { return body_ ? body_->GetAngle() * Mathf::Rad2Deg : GetTransform().Rotation(); }

void Rigidbody2D::SetPosition(Vector2 position) {
    RequireFinite(position, "a position");
    Transform& transform = GetTransform();
    // Physics is flat, so the object's z is kept.
    transform.SetPosition({position.x, position.y, transform.Position().z});
    if (!body_) return;
    const float scale = 1.0f / UnitsPerMetre();
    body_->SetTransform(b2Vec2(position.x * scale, position.y * scale), body_->GetAngle());
    body_->SetAwake(true);
    // Records the pose just set as the synced one, so the next step does not take it for a move
    // made by other code.
    PhysicsSystem::Current().RecordPose(PhysicsSystem::Current().Tracked(bodyIndex_));
}

void Rigidbody2D::SetRotation(float degrees) {
    RequireFinite(degrees, "a rotation");
    GetTransform().SetRotation(degrees);
    if (!body_) return;
    body_->SetTransform(body_->GetPosition(), degrees * Mathf::Deg2Rad);
    body_->SetAwake(true);
    PhysicsSystem::Current().RecordPose(PhysicsSystem::Current().Tracked(bodyIndex_));
}

void Rigidbody2D::MovePosition(Vector2 position) {
    RequireFinite(position, "a position");
    // With no body to drive, or a static one, the object jumps there now. Otherwise only the
    // target is stored for the next step, and a later call before that step replaces it.
    if (!body_ || _bodyType == RigidbodyType2D::Static) {
        SetPosition(position);
        return;
    }
    PhysicsSystem::TrackedBody& tracked = PhysicsSystem::Current().Tracked(bodyIndex_);
    tracked.moving = true;
    tracked.moveTarget = position;
}

bool Rigidbody2D::IsAwake() const { return body_ && body_->IsAwake(); }

void Rigidbody2D::Sleep() {
    // In Box2D this also clears the velocities and any waiting forces; WakeUp does not bring them
    // back.
    if (body_) body_->SetAwake(false);
}

void Rigidbody2D::WakeUp() {
    if (body_) body_->SetAwake(true);
}

// Only authored settings are visited; velocity and sleep state are not among them.
void Rigidbody2D::Fields(FieldVisitor& visitor) {
    Behaviour::Fields(visitor);
    visitor.Field("_bodyType", _bodyType);
    visitor.Field("_mass", _mass);
    visitor.Field("_gravityScale", _gravityScale);
    visitor.Field("_linearDrag", _linearDrag);
    visitor.Field("_angularDrag", _angularDrag);
    visitor.Field("_fixedRotation", _fixedRotation);
    visitor.Field("_bullet", _bullet);
}

}  // namespace engine
