#pragma once
// A headless world with physics that runs exactly one fixed step per frame, a few bodies to drop and
// throw, and a behaviour that writes down every contact callback it gets.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/ICollisionHandler2D.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/testing/HeadlessRunner.h"

namespace engine::physicstest {

constexpr double STEP = 0.02;
constexpr float G = 9.81f;

struct ContactEvent {
    std::string kind;  // "CollisionEnter", "TriggerStay", ...
    std::string self;  // the receiving collider's object (collisions only: trigger calls do not say)
    std::string other;  // the other collider's object
    std::string otherTag;
    long long step = 0;  // fixed steps since the start
    bool otherHasBody = false;
    Vector2 relativeVelocity;
    std::vector<ContactPoint2D> points;
};

class ContactRecorder : public Behaviour, public ICollisionHandler2D {
public:
    std::vector<ContactEvent> events;
    // Runs after each event is written down, for tests that act inside the callback.
    std::function<void(const ContactEvent&, Collider2D& other)> react;

    int Count(const std::string& kind) const {
        int count = 0;
        for (const ContactEvent& event : events) count += event.kind == kind;
        return count;
    }
    std::vector<long long> Steps(const std::string& kind) const {
        std::vector<long long> steps;
        for (const ContactEvent& event : events) {
            if (event.kind == kind) steps.push_back(event.step);
        }
        return steps;
    }
    const ContactEvent* First(const std::string& kind) const {
        for (const ContactEvent& event : events) {
            if (event.kind == kind) return &event;
        }
        return nullptr;
    }

    void OnCollisionEnter2D(const Collision2D& collision) override { Record("CollisionEnter", collision.ThisCollider(), collision.OtherCollider(), &collision); }
    void OnCollisionExit2D(const Collision2D& collision) override { Record("CollisionExit", collision.ThisCollider(), collision.OtherCollider(), &collision); }
    void OnTriggerEnter2D(Collider2D& other) override { Record("TriggerEnter", other, other, nullptr); }
    void OnTriggerStay2D(Collider2D& other) override { Record("TriggerStay", other, other, nullptr); }
    void OnTriggerExit2D(Collider2D& other) override { Record("TriggerExit", other, other, nullptr); }

private:
    void Record(const char* kind, Collider2D& self, Collider2D& other, const Collision2D* collision) {
        ContactEvent event;
        event.kind = kind;
        event.self = collision ? self.Owner().Name() : std::string();
        event.other = other.Owner().Name();
        event.otherTag = other.Tag();
        event.step = std::llround(Time::FixedTime() / STEP);
        event.otherHasBody = other.AttachedRigidbody() != nullptr;
        if (collision) {
            event.relativeVelocity = collision->RelativeVelocity();
            event.points.assign(collision->Contacts().begin(), collision->Contacts().end());
            EXPECT_EQ(collision->OtherRigidbody(), other.AttachedRigidbody());
        }
        events.push_back(event);
        if (react) react(events.back(), other);
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    // Nothing here expects an error: a callback that threw or a shape refused would show up here.
    void TearDown() override {
        for (const LogLine& line : runner.Log().Lines()) EXPECT_NE(line.level, LogLevel::Error) << line.message;
    }

    HeadlessRunner runner{STEP};
    PhysicsSystem physics{runner.GetWorld()};

    // Sets the world scale; call before making objects.
    void UseUnits(float unitsPerMetre) { physics.SetUnitsPerMetre(unitsPerMetre); }
    float U() const { return physics.UnitsPerMetre(); }

    // A static box (no Rigidbody2D) whose top is at y = 0, 40 m wide and 1 m deep.
    BoxCollider2D& Ground(const std::string& name = "Ground") {
        SceneObject& object = runner.CreateObject(name);
        object.SetTag("Ground");
        object.GetTransform().SetPosition({0, -0.5f * U(), 0});
        auto& box = object.AddComponent<BoxCollider2D>();
        box.SetSize({40 * U(), U()});
        return box;
    }

    // A dynamic body at a position in metres with a 1 m box or a circle of the given radius in metres.
    Rigidbody2D& Body(const std::string& name, Vector2 metres, float circleRadius = 0) {
        SceneObject& object = runner.CreateObject(name);
        object.GetTransform().SetPosition({metres.x * U(), metres.y * U(), 0});
        auto& body = object.AddComponent<Rigidbody2D>();
        if (circleRadius > 0) {
            object.AddComponent<CircleCollider2D>().SetRadius(circleRadius * U());
        } else {
            object.AddComponent<BoxCollider2D>().SetSize({U(), U()});
        }
        return body;
    }

    template <class T = ContactRecorder>
    static T& Recorder(Component& on) {
        return on.Owner().AddComponent<T>();
    }

    static Vector2 At(const SceneObject& object) {
        const Vector3 position = object.GetTransform().Position();
        return {position.x, position.y};
    }
    static Vector2 At(const Component& component) { return At(component.Owner()); }

    void Steps(int steps) { runner.Step(steps); }
};

}  // namespace engine::physicstest
