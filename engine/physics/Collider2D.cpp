/*
 * Puts a collider's shape into Box2D and takes it out again. Attach finds the body to use, has the
 * subclass check its fields and describe its shape to a ShapeBuilder, then makes one or more
 * fixtures that point back at the collider. Detach undoes this, and Refresh is the two in a row,
 * so a change of shape or trigger flag replaces the fixtures, while a change of material edits
 * them in place. A set body_ means attached; the fixture list, the rigidbody link and the
 * ownership flag are valid only along with it.
 */
#include "engine/physics/Collider2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <sstream>

#include "engine/base/Errors.h"
#include "engine/base/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/data/FieldVisitor.h"
#include "engine/math/Mathf.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {
namespace {

// Box2D's smallest length: shapes and segments shorter than this are degenerate to it.
constexpr float MIN_METRES = b2_linearSlop;

std::string Number(float value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

// Worked out in double, which holds the product of two floats exactly, so nearly straight corners
// keep a reliable sign.
double Cross(Vector2 a, Vector2 b) { return static_cast<double>(a.x) * b.y - static_cast<double>(a.y) * b.x; }
double Length(Vector2 v) { return std::hypot(static_cast<double>(v.x), static_cast<double>(v.y)); }

}  // namespace

// The fixtures hold a raw pointer to this collider, so they must be gone before it is.
Collider2D::~Collider2D() { Detach(); }

// --- Fields and settings ---

const std::string& Collider2D::Tag() const { return Owner().Tag(); }
bool Collider2D::CompareTag(std::string_view tag) const { return Owner().CompareTag(tag); }

std::string Collider2D::Where() const { return std::string(TypeName()) + " on '" + Path() + "': "; }

void Collider2D::SetIsTrigger(bool isTrigger) {
    if (isTrigger == _isTrigger) return;
    _isTrigger = isTrigger;
    // The contact code notes whether a pair is a trigger pair when it first touches. New fixtures
    // end the old contacts, so that note cannot go stale.
    Refresh();
}

void Collider2D::SetFriction(float friction) {
    if (!(friction >= 0) || !std::isfinite(friction)) throw ArgumentError(Where() + "friction must be 0 or more, not " + Number(friction));
    _friction = friction;
    ApplyMaterial();
}

void Collider2D::SetBounciness(float bounciness) {
    if (!(bounciness >= 0) || !std::isfinite(bounciness)) {
        throw ArgumentError(Where() + "bounciness must be 0 or more, not " + Number(bounciness));
    }
    _bounciness = bounciness;
    ApplyMaterial();
}

void Collider2D::SetDensity(float density) {
    if (!(density >= 0) || !std::isfinite(density)) throw ArgumentError(Where() + "density must be 0 or more, not " + Number(density));
    _density = density;
    ApplyMaterial();
}

void Collider2D::ApplyMaterial() {
    // While detached, storing the field is enough: Attach copies it into the new fixtures.
    if (!body_) return;
    for (b2Fixture* fixture : fixtures_) {
        fixture->SetFriction(_friction);
        fixture->SetRestitution(_bounciness);
        fixture->SetDensity(_density);
    }
    // Contacts mix their material when they begin; existing ones take the new one now.
    for (b2ContactEdge* edge = body_->GetContactList(); edge; edge = edge->next) {
        b2Contact& contact = *edge->contact;
        // The contact list belongs to the whole body, which several colliders may share, so
        // contacts of the others are passed over.
        if (ColliderOf(contact.GetFixtureA()) == this || ColliderOf(contact.GetFixtureB()) == this) {
            contact.ResetFriction();
            contact.ResetRestitution();
        }
    }
    // Setting a fixture's density leaves the body's mass as it was until it is worked out again. A
    // collider on its own static body has no mass to update.
    if (rigidbody_) rigidbody_->ApplyMass();
}

Collider2D* Collider2D::ColliderOf(b2Fixture* fixture) {
    // Reads back the pointer that Attach stored in the fixture's user data.
    return reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);
}

void Collider2D::Fields(FieldVisitor& visitor) {
    Behaviour::Fields(visitor);
    visitor.Field("_isTrigger", _isTrigger);
    visitor.Field("_friction", _friction);
    visitor.Field("_bounciness", _bounciness);
    visitor.Field("_density", _density);
}

// --- In the simulation ---

void Collider2D::OnEnable() {
    PhysicsSystem* system = PhysicsSystem::CurrentOrNull();
    // Without a system there is nothing to join yet; the PhysicsSystem constructor attaches the
    // colliders that are already enabled.
    if (!system || body_) return;
    try {
        // Shape errors are thrown before Attach changes any member, so after the catch the
        // collider is simply without a shape.
        Attach(*system);
    } catch (const ArgumentError& error) {
        Log::Error(DescribeException(error));
    }
}

void Collider2D::OnDisable() { Detach(); }

void Collider2D::Refresh() {
    PhysicsSystem* system = PhysicsSystem::CurrentOrNull();
    // Detaching comes first because Attach returns at once while body_ is set. If Attach then
    // throws, the collider stays without a shape, and ChangeShape answers that by restoring the
    // old value and refreshing again.
    Detach();
    if (system && IsActiveAndEnabled() && !IsDestroyPending()) Attach(*system);
}

Rigidbody2D* Collider2D::FindRigidbody() const {
    for (const SceneObject* object = &Owner(); object; object = object->Parent()) {
        for (const auto& component : object->Components()) {
            auto* body = dynamic_cast<Rigidbody2D*>(component.get());
            // A Rigidbody2D that has no body in the simulation is passed over and the search goes
            // on upwards, so the collider may end up on a body further up or on one of its own.
            if (body && body->body_) return body;
        }
    }
    return nullptr;
}

void Collider2D::Attach(PhysicsSystem& system) {
    if (body_) return;
    const std::pair<const char*, float> material[] = {{"_friction", _friction}, {"_bounciness", _bounciness}, {"_density", _density}};
    // The setters refuse such values, but Fields hands the members to a visitor that can fill them
    // without going through the setters.
    for (const auto& [field, value] : material) {
        if (!(value >= 0) || !std::isfinite(value)) throw ArgumentError(Where() + field + " is " + Number(value) + "; it must be 0 or more");
    }
    CheckShape();
    Rigidbody2D* rigidbody = FindRigidbody();
    // The points are expressed in the frame of the object that carries the body, which may be a
    // parent of the collider's object.
    ShapeBuilder builder(*this, rigidbody ? rigidbody->GetTransform() : GetTransform(), system.UnitsPerMetre());
    BuildShape(builder);

    // Nothing has changed yet: the shapes were accepted, so the body and fixtures can be made.
    if (rigidbody) {
        body_ = rigidbody->body_;
    } else {
        // The system keeps a pointer to ownBodyIndex_ and rewrites it when the body's entry moves,
        // so the value must be read afresh for each use.
        body_ = system.CreateBody(GetTransform(), nullptr, this, ownBodyIndex_);
        ownsBody_ = true;
    }
    rigidbody_ = rigidbody;
    b2FixtureDef def;
    def.friction = _friction;
    def.restitution = _bounciness;
    def.density = _density;
    def.isSensor = _isTrigger;
    // ColliderOf turns this back into the collider in the contact callbacks.
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(this);
    std::vector<b2Vec2> vertices;
    for (const ShapeBuilder::Shape& shape : builder.shapes_) {
        vertices.clear();
        for (Vector2 point : shape.points) vertices.emplace_back(point.x, point.y);
        switch (shape.kind) {
            case ShapeBuilder::Shape::Circle: {
                b2CircleShape circle;
                circle.m_p = vertices.front();
                circle.m_radius = shape.radius;
                // Box2D copies the shape when it creates the fixture, so a local variable is
                // enough here and in the other cases.
                def.shape = &circle;
                fixtures_.push_back(body_->CreateFixture(&def));
                break;
            }
            case ShapeBuilder::Shape::Polygon: {
                b2PolygonShape polygon;
                // Set builds the hull in Box2D's own winding, so the points may come in either
                // direction.
                polygon.Set(vertices.data(), static_cast<int32>(vertices.size()));
                def.shape = &polygon;
                fixtures_.push_back(body_->CreateFixture(&def));
                break;
            }
            case ShapeBuilder::Shape::Chain: {
                // Box2D's chains collide from one side only (the right of their direction), so a chain
                // and its reverse make a line that is solid from both.
                for (int pass = 0; pass < 2; ++pass) {
                    if (pass == 1) std::reverse(vertices.begin(), vertices.end());
                    b2ChainShape chain;
                    const auto count = static_cast<int32>(vertices.size());
                    if (shape.loop) {
                        chain.CreateLoop(vertices.data(), count);
                    } else {
                        // The neighbours beyond both ends are mirrored from the end segments, so
                        // that the line counts as going straight on there. For (0, 0), (1, 0) they
                        // are (-1, 0) and (2, 0). They are worked out in each pass because the
                        // reversal swaps the ends.
                        const b2Vec2 before = 2.0f * vertices[0] - vertices[1];
                        const b2Vec2 after = 2.0f * vertices[vertices.size() - 1] - vertices[vertices.size() - 2];
                        chain.CreateChain(vertices.data(), count, before, after);
                    }
                    def.shape = &chain;
                    fixtures_.push_back(body_->CreateFixture(&def));
                }
                break;
            }
        }
    }
    if (rigidbody_) {
        // SetUnitsPerMetre reads this list to find the colliders to rebuild with the body.
        rigidbody_->colliders_.push_back(this);
        rigidbody_->ApplyMass();
    }
}

void Collider2D::Detach() {
    if (!body_) return;
    if (ownsBody_) {
        // Destroying the body takes its fixtures with it, so they are not destroyed one by one.
        PhysicsSystem::Current().DestroyBody(ownBodyIndex_);
    } else {
        // The body belongs to the Rigidbody2D and may carry other colliders, so only this
        // collider's fixtures go.
        for (b2Fixture* fixture : fixtures_) body_->DestroyFixture(fixture);
        if (rigidbody_) {
            std::erase(rigidbody_->colliders_, this);
            rigidbody_->ApplyMass();
        }
    }
    fixtures_.clear();
    body_ = nullptr;
    rigidbody_ = nullptr;
    ownsBody_ = false;
}

// --- Shape checks ---

std::string Collider2D::ConvexityProblem(const std::vector<Vector2>& points, double minEdge) {
    const size_t n = points.size();
    auto at = [&](size_t i) { return "/" + std::to_string(i) + " " + points[i].ToString(); };
    for (size_t i = 0; i < n; ++i) {
        // Short edges are ruled out first because the corner tests below need a direction for each
        // edge. With minEdge 0 only points at the same place fail.
        if (Length(points[(i + 1) % n] - points[i]) <= minEdge) {
            return "has " + at(i) + " and " + at((i + 1) % n) + (minEdge > 0 ? " too close together" : " at the same place");
        }
    }
    double twiceArea = 0;
    // The sum is twice the signed area: a unit square gives 2 counter-clockwise and -2 clockwise.
    // Multiplying by its sign makes a proper corner positive for either winding.
    for (size_t i = 0; i < n; ++i) twiceArea += Cross(points[i], points[(i + 1) % n]);
    const double sign = twiceArea >= 0 ? 1.0 : -1.0;
    double turning = 0;
    for (size_t i = 0; i < n; ++i) {
        const Vector2 in = points[i] - points[(i + n - 1) % n];
        const Vector2 out = points[(i + 1) % n] - points[i];
        const double turn = sign * Cross(in, out);
        // Dividing the cross product by both lengths gives the sine of the turn, so this tolerance
        // means the same for small and large outlines.
        if (std::abs(turn) <= 1e-6 * Length(in) * Length(out)) return "has three points in a line at " + at(i);
        if (turn < 0) return "is concave at " + at(i);
        // Adds the angle turned at this corner. A square turns four times 90 degrees, 360 in all;
        // a five-pointed star drawn in one stroke turns five times 144, which is 720.
        turning += std::atan2(turn, static_cast<double>(Vector2::Dot(in, out)));
    }
    // Every corner turning the same way is not enough: a star turns the same way but goes round twice.
    if (turning > 2 * 3.14159265358979323846 + 1e-3) return "crosses itself";
    return {};
}

// --- Shape building ---

Collider2D::ShapeBuilder::ShapeBuilder(const Collider2D& collider, const Transform& bodyFrame, float unitsPerMetre)
    : collider_(collider),
      colliderFrame_(collider.GetTransform()),
      bodyFrame_(bodyFrame),
      metresPerUnit_(1.0f / unitsPerMetre) {
    const Vector3 scale = colliderFrame_.LossyScale();
    // The absolute values keep the radius positive on a mirrored object: scale (-2, 1) gives 2.
    radiusScale_ = std::max(std::abs(scale.x), std::abs(scale.y));
    const Vector3 origin = bodyFrame_.Position();
    bodyOrigin_ = {origin.x, origin.y};
    const double radians = bodyFrame_.Rotation() * Mathf::Deg2Rad;
    bodyCos_ = static_cast<float>(std::cos(radians));
    bodySin_ = static_cast<float>(std::sin(radians));
}

Vector2 Collider2D::ShapeBuilder::ToBody(Vector2 local) const {
    // The collider's scale is already in the world point. Only the body frame's position and
    // rotation are undone below, since a Box2D body has no scale of its own.
    const Vector3 world = colliderFrame_.TransformPoint({local.x, local.y, 0});
    const float dx = world.x - bodyOrigin_.x;
    const float dy = world.y - bodyOrigin_.y;
    // Turns the offset back by the body's angle. With the body at (10, 0) turned by 90 degrees,
    // the world point (10, 2) has offset (0, 2) and becomes (2, 0), before the division into
    // metres.
    return {(bodyCos_ * dx + bodySin_ * dy) * metresPerUnit_, (-bodySin_ * dx + bodyCos_ * dy) * metresPerUnit_};
}

std::string Collider2D::ShapeBuilder::TooSmall(const char* field, const std::string& problem) const {
    const Vector3 scale = colliderFrame_.LossyScale();
    return collider_.Where() + field + " is too small to simulate at the object's world scale " +
           Vector2(scale.x, scale.y).ToString() + " and " + Number(1.0f / metresPerUnit_) + " units per metre: the shape " +
           problem + " (in metres; physics needs sizes of at least " + Number(MIN_METRES) + " m)";
}

void Collider2D::ShapeBuilder::AddCircle(Vector2 localCentre, float localRadius, const char* field) {
    // A radius of 32 at scale factor 2 and 64 units per metre becomes 1 metre.
    const float radius = localRadius * radiusScale_ * metresPerUnit_;
    if (!(radius >= MIN_METRES)) throw ArgumentError(TooSmall(field, "has a radius of " + Number(radius)));
    shapes_.push_back({Shape::Circle, {ToBody(localCentre)}, radius, false});
}

void Collider2D::ShapeBuilder::AddPolygon(const std::vector<Vector2>& localPoints, const char* field) {
    Shape shape{Shape::Polygon, {}, 0, false};
    for (Vector2 point : localPoints) shape.points.push_back(ToBody(point));
    // A shape that was fine as authored can still collapse at the object's scale.
    if (const std::string problem = ConvexityProblem(shape.points, MIN_METRES); !problem.empty()) {
        throw ArgumentError(TooSmall(field, problem));
    }
    shapes_.push_back(std::move(shape));
}

void Collider2D::ShapeBuilder::AddChain(const std::vector<Vector2>& localPoints, bool loop, const char* field) {
    Shape shape{Shape::Chain, {}, 0, loop};
    for (Vector2 point : localPoints) shape.points.push_back(ToBody(point));
    // A loop has one more segment, from the last point back to the first: 4 points make 4
    // segments, or 3 when open. The list must not be empty, as the open case subtracts 1 from an
    // unsigned size.
    const size_t segments = loop ? shape.points.size() : shape.points.size() - 1;
    for (size_t i = 0; i < segments; ++i) {
        const float length = static_cast<float>(Length(shape.points[(i + 1) % shape.points.size()] - shape.points[i]));
        if (!(length >= MIN_METRES)) {
            throw ArgumentError(TooSmall(field, "has a segment of " + Number(length) + " from /" + std::to_string(i)));
        }
    }
    shapes_.push_back(std::move(shape));
}

}  // namespace engine
