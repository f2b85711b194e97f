#pragma once
// The base of the 2D colliders: a shape in its object's local units, placed, turned and scaled by
// the object's world transform, on the nearest Rigidbody2D up its parents or a static body of its own.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Vector2.h"

class b2Body;
class b2Fixture;

namespace engine {

class PhysicsSystem;
class Rigidbody2D;
class Transform;

// While active and enabled a collider is part of the nearest enabled Rigidbody2D on its object or up
// its parents, or else of a static body of its own that follows its object's position and rotation.
// A disabled collider does not collide and fires nothing.
//
// The shape is built when the collider is enabled, when a setter changes it and on Refresh: changes
// of the object's scale, of its parent, or of where it sits under its Rigidbody2D's object take
// effect only then. Authored shapes that Box2D cannot use are refused with an ArgumentError that
// names the object and the field (logged when it comes from an authored scene); the collider then
// has no shape until it is fixed.
class Collider2D : public Behaviour {
public:
    ~Collider2D() override;

    static constexpr float DEFAULT_FRICTION = 0.4f;

    bool IsTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool isTrigger);
    float Friction() const { return _friction; }
    void SetFriction(float friction);
    // 0 (no bounce) to 1 (bounces back at the speed it came).
    float Bounciness() const { return _bounciness; }
    void SetBounciness(float bounciness);
    // Shares the body's mass out over its colliders by area times density.
    float Density() const { return _density; }
    void SetDensity(float density);

    // The Rigidbody2D this collider is part of; nullptr while it has a static body of its own or none.
    Rigidbody2D* AttachedRigidbody() const { return rigidbody_; }
    // Whether it has a shape in the simulation now.
    bool HasShape() const { return !fixtures_.empty(); }
    const std::string& Tag() const;
    bool CompareTag(std::string_view tag) const;

    // Builds the shape again from the fields and the object's current transform.
    void Refresh();

    void Fields(FieldVisitor& visitor) override;

protected:
    // The shapes being built for one collider: takes points in the collider object's local space and
    // hands them to Box2D in the body's frame, in metres. Refuses shapes too small to simulate.
    class ShapeBuilder {
    public:
        ShapeBuilder(const Collider2D& collider, const Transform& bodyFrame, float unitsPerMetre);
        // The larger of the object's world scale factors, for radii.
        float RadiusScale() const { return radiusScale_; }
        void AddCircle(Vector2 localCentre, float localRadius, const char* field);
        // A convex polygon of 3 to 8 points, either winding.
        void AddPolygon(const std::vector<Vector2>& localPoints, const char* field);
        // Segments through the points (a closed loop when loop is set), solid from both sides.
        void AddChain(const std::vector<Vector2>& localPoints, bool loop, const char* field);

    private:
        friend class Collider2D;
        struct Shape {
            enum Kind { Circle, Polygon, Chain } kind;
            std::vector<Vector2> points;  // body frame, metres
            float radius = 0;             // metres
            bool loop = false;
        };
        Vector2 ToBody(Vector2 local) const;
        std::string TooSmall(const char* field, const std::string& problem) const;

        const Collider2D& collider_;
        const Transform& colliderFrame_;
        const Transform& bodyFrame_;
        float metresPerUnit_;
        float radiusScale_;
        Vector2 bodyOrigin_;
        float bodyCos_, bodySin_;
        std::vector<Shape> shapes_;
    };

    void OnEnable() override;
    void OnDisable() override;

    // The registered type name, for messages ("BoxCollider2D").
    virtual const char* TypeName() const = 0;
    // Throws ArgumentError naming the field when the authored shape is unusable.
    virtual void CheckShape() const = 0;
    virtual void BuildShape(ShapeBuilder& builder) const = 0;
    // "BoxCollider2D on 'Level/Ground': " for error messages.
    std::string Where() const;
    // What is wrong with a closed outline as a convex polygon, worded to follow "the shape" ("is
    // concave at /2 (1.00, 0.00)"), or empty when nothing is. Edges must be longer than minEdge.
    static std::string ConvexityProblem(const std::vector<Vector2>& points, double minEdge);
    // Sets a shape field and rebuilds; an unusable value is refused with the error and the old one kept.
    template <class T>
    void ChangeShape(T& field, T value) {
        T old = std::move(field);
        field = std::move(value);
        try {
            CheckShape();
            Refresh();
        } catch (...) {
            field = std::move(old);
            try {
                Refresh();
            } catch (...) {
            }
            throw;
        }
    }

private:
    friend class PhysicsSystem;
    friend class Rigidbody2D;

    static Collider2D* ColliderOf(b2Fixture* fixture);
    Rigidbody2D* FindRigidbody() const;
    // Builds the shape into the nearest body; throws (having changed nothing) on a bad shape.
    void Attach(PhysicsSystem& system);
    void Detach();
    void ApplyMaterial();

    bool _isTrigger = false;
    float _friction = DEFAULT_FRICTION;
    float _bounciness = 0;
    float _density = 1;

    Rigidbody2D* rigidbody_ = nullptr;
    b2Body* body_ = nullptr;
    size_t ownBodyIndex_ = 0;  // into the system's bodies when body_ is its own
    bool ownsBody_ = false;
    std::vector<b2Fixture*> fixtures_;
};

}  // namespace engine
