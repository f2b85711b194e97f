/*
 * Checks which contact callbacks physics sends, in which step, and with what values. Each test
 * sets up bodies and colliders, attaches recorders before stepping, advances a fixed number of
 * steps and then reads the recorded events, often from both sides of the pair. The first tests
 * cover landings and bounces, the next cover triggers and disabled colliders. The last group gives
 * a recorder a react function that destroys or switches off objects from inside a callback, then
 * checks that the simulation carries on with the right bodies.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/World.h"
#include "tests/engine/physics/PhysicsTestScene.h"

namespace engine::physicstest {
namespace {

using ::testing::ElementsAre;

// --- Landing ---

struct Drop {
    // World units per metre. The drop is described in metres, and measured positions and speeds
    // are compared with metres times U().
    float unitsPerMetre;
    float heightMetres;   // from the body's underside to the ground
    float circleRadius;   // metres; 0 drops a 1 m box
    friend void PrintTo(const Drop& d, std::ostream* out) {
        *out << d.heightMetres << " m at " << d.unitsPerMetre << " units per metre, radius " << d.circleRadius;
    }
};

class DropTest : public PhysicsTest, public ::testing::WithParamInterface<Drop> {};

// Drops one body and compares the event each side received: the same step, with relative velocity
// and normal of opposite sign.
TEST_P(DropTest, ALandingIsOneEnterWithTheImpactSpeedSeenFromBothSides) {
    const Drop drop = GetParam();
    UseUnits(drop.unitsPerMetre);
    BoxCollider2D& ground = Ground();
    // Distance from the body's centre to its underside, added to the height so that the drop is
    // measured from the underside. It is also the height at which the centre comes to rest.
    const float halfHeight = drop.circleRadius > 0 ? drop.circleRadius : 0.5f;
    Rigidbody2D& body = Body("Crate", {0, drop.heightMetres + halfHeight}, drop.circleRadius);
    body.Owner().SetTag("Player");
    auto& fallen = Recorder(body);
    auto& landedOn = Recorder(ground);

    // At 0.02 s a step this is 3 s. The longest fall, 8 m, takes about 1.3 s, which leaves time to
    // settle and to show an unwanted bounce.
    Steps(150);

    // Speed after a free fall, the square root of 2gh: 5 m gives about 9.9 m/s, or 990 units per
    // second at 100 units per metre. The 3% margin below allows for gravity being applied in
    // steps.
    const float impact = std::sqrt(2 * G * drop.heightMetres) * U();
    ASSERT_EQ(fallen.Count("CollisionEnter"), 1);
    ASSERT_EQ(landedOn.Count("CollisionEnter"), 1);
    EXPECT_EQ(fallen.Count("CollisionExit"), 0) << "it comes to rest without bouncing off";

    // The counts asserted above guarantee that First finds an event to dereference, here and for
    // the ground's side.
    const ContactEvent& hit = *fallen.First("CollisionEnter");
    EXPECT_EQ(hit.other, "Ground");
    EXPECT_EQ(hit.otherTag, "Ground");
    EXPECT_FALSE(hit.otherHasBody) << "the ground is a collider on a static body of its own";
    // Measured before the contact was resolved: the body still falls, so the ground rises towards it.
    EXPECT_NEAR(hit.relativeVelocity.y, impact, 0.03f * impact);
    EXPECT_NEAR(hit.relativeVelocity.x, 0, 0.01f * impact);
    // With no points the loop below would pass without checking anything.
    ASSERT_FALSE(hit.points.empty());
    for (const ContactPoint2D& point : hit.points) {
        EXPECT_NEAR(point.point.y, 0, 0.05f * U()) << "on the ground's surface";
        EXPECT_NEAR(point.normal.y, 1, 1e-3f) << "pointing from the ground towards the body";
    }

    // Seen from the ground, the crate comes down, so the velocity and the normal change sign.
    const ContactEvent& under = *landedOn.First("CollisionEnter");
    EXPECT_EQ(under.other, "Crate");
    EXPECT_EQ(under.otherTag, "Player");
    EXPECT_TRUE(under.otherHasBody);
    EXPECT_NEAR(under.relativeVelocity.y, -impact, 0.03f * impact);
    EXPECT_NEAR(under.points.front().normal.y, -1, 1e-3f);
    EXPECT_EQ(under.step, hit.step);

    EXPECT_NEAR(body.Position().y, halfHeight * U(), 0.02f * U()) << "resting on the ground";
    EXPECT_NEAR(At(body).y, body.Position().y, 1e-4f * U()) << "the object follows its body";
}

INSTANTIATE_TEST_SUITE_P(PhysicsHeights, DropTest,
                         ::testing::Values(Drop{1, 5, 0}, Drop{100, 5, 0}, Drop{1, 2, 0.25f}, Drop{50, 8, 0.5f}),
                         [](const auto& info) {
                             // Gives names such as upm1_h5_box and upm50_h8_circle. Fractions are
                             // cut off, so rows that differ only after the decimal point would get
                             // the same name.
                             return "upm" + std::to_string(static_cast<int>(info.param.unitsPerMetre)) + "_h" +
                                    std::to_string(static_cast<int>(info.param.heightMetres)) +
                                    (info.param.circleRadius > 0 ? "_circle" : "_box");
                         });

TEST_F(PhysicsTest, EachObjectOfABodyHearsItsOwnCollidersAndTheBodyHearsThemAllOnce) {
    Ground();
    // A cart: the body and one collider on the parent, two wheels on children.
    SceneObject& cart = runner.CreateObject("Cart");
    // The wheels' undersides start at 1 - 0.3 - 0.2 = 0.5 and the box's at 0.9. At rest the cart's
    // origin is at 0.5, with the box still 0.4 above the ground.
    cart.GetTransform().SetPosition({0, 1, 0});
    auto& body = cart.AddComponent<Rigidbody2D>();
    cart.AddComponent<BoxCollider2D>().SetSize({1, 0.2f});
    SceneObject& left = runner.CreateObject("Left", &cart);
    left.GetTransform().SetLocalPosition({-0.4f, -0.3f, 0});
    left.AddComponent<CircleCollider2D>().SetRadius(0.2f);
    SceneObject& right = runner.CreateObject("Right", &cart);
    right.GetTransform().SetLocalPosition({0.4f, -0.3f, 0});
    right.AddComponent<CircleCollider2D>().SetRadius(0.2f);
    auto& onCart = cart.AddComponent<ContactRecorder>();
    auto& onLeft = left.AddComponent<ContactRecorder>();
    auto& onRight = right.AddComponent<ContactRecorder>();

    // A collider without a body on its own object belongs to the body on its parent.
    EXPECT_EQ(left.GetComponent<CircleCollider2D>()->AttachedRigidbody(), &body);
    EXPECT_EQ(physics.BodyCount(), 2u) << "the cart's body and the ground's";
    Steps(100);

    ASSERT_EQ(onLeft.Count("CollisionEnter"), 1);
    EXPECT_EQ(onLeft.First("CollisionEnter")->self, "Left");
    ASSERT_EQ(onRight.Count("CollisionEnter"), 1);
    EXPECT_EQ(onRight.First("CollisionEnter")->self, "Right");
    std::vector<std::string> selves;
    // Takes all of the cart's events, not just the enters, so an extra event of another kind fails
    // the test too. They are sorted because the two wheels land together and either may be
    // reported first.
    for (const ContactEvent& event : onCart.events) selves.push_back(event.self);
    std::sort(selves.begin(), selves.end());
    EXPECT_THAT(selves, ElementsAre("Left", "Right")) << "the wheels keep the cart's own box off the ground";
    EXPECT_NEAR(At(left).y, 0.2f, 0.02f) << "children move with the body";
}

TEST_F(PhysicsTest, ABouncingBallLeavesWithAnExitAtItsReboundSpeed) {
    BoxCollider2D& ground = Ground();
    Rigidbody2D& ball = Body("Ball", {0, 1.25f}, 0.25f);  // 1 m above the ground
    ball.GetComponent<CircleCollider2D>()->SetBounciness(1);
    auto& bouncing = Recorder(ball);
    auto& under = Recorder(ground);
    Steps(40);  // down in about 0.45 s, up again and down once more in another 0.9 s

    // Stops here if the ball never left the ground, before the second event is read.
    ASSERT_GE(bouncing.Count("CollisionExit"), 1);
    EXPECT_EQ(bouncing.events[0].kind, "CollisionEnter");
    EXPECT_EQ(bouncing.events[1].kind, "CollisionExit");
    // Relative velocity is the other side's minus this one's. The ball rises at about 4.43 m/s
    // after a 1 m fall, so the still ground gives about -4.43.
    const ContactEvent& exit = bouncing.events[1];
    EXPECT_EQ(exit.other, "Ground");
    EXPECT_TRUE(exit.points.empty()) << "nothing touches any more";
    // Going up as fast as it came down: seen from the ball the ground moves away downwards.
    EXPECT_NEAR(exit.relativeVelocity.y, -std::sqrt(2 * G * 1.0f), 0.5f);
    // Each exit must reach both sides, however many bounces there were.
    EXPECT_EQ(under.Count("CollisionExit"), bouncing.Count("CollisionExit"));
}

// --- Triggers ---

// A still gate, 2 m wide, and a ball rolling through it at 5 m/s (0.1 m per step) without gravity.
class PhysicsTriggerTest : public PhysicsTest {
protected:
    // The gate has no rigidbody, so the ball's events say the other side has none. Zero gravity
    // scale keeps the ball on a straight line at constant speed, which makes the step numbers in
    // the tests predictable.
    void SetUp() override {
        SceneObject& gateObject = runner.CreateObject("Gate");
        gateObject.SetTag("Finish");
        gate = &gateObject.AddComponent<BoxCollider2D>();
        gate->SetSize({2, 2});
        gate->SetIsTrigger(true);
        ball = &Body("Ball", {-3, 0}, 0.25f);
        ball->Owner().SetTag("Player");
        ball->SetGravityScale(0);
        ball->SetVelocity({5, 0});
        atGate = &Recorder(*gate);
        atBall = &Recorder(*ball);
    }

    // Set by SetUp and not owned here; the components belong to their scene objects.
    BoxCollider2D* gate = nullptr;
    Rigidbody2D* ball = nullptr;
    ContactRecorder* atGate = nullptr;
    ContactRecorder* atBall = nullptr;
};

TEST_F(PhysicsTriggerTest, EnterOnceStayEveryStepWhileOverlappingExitWhenItLeaves) {
    // The ball covers 10 m, from x = -3 to about 7, so it has passed right through the gate.
    Steps(100);
    for (ContactRecorder* recorder : {atGate, atBall}) {
        ASSERT_EQ(recorder->Count("TriggerEnter"), 1);
        ASSERT_EQ(recorder->Count("TriggerExit"), 1);
        EXPECT_EQ(recorder->Count("CollisionEnter"), 0);
        const long long entered = recorder->Steps("TriggerEnter")[0];
        const long long left = recorder->Steps("TriggerExit")[0];
        const std::vector<long long> stays = recorder->Steps("TriggerStay");
        ASSERT_FALSE(stays.empty());
        // Entering at x = -1.25 and leaving at 1.25 is 2.5 m: about 25 steps inside.
        EXPECT_NEAR(static_cast<double>(left - entered), 25, 1);
        // The entering step has a stay and the leaving step has none. Entering at step 18 and
        // leaving at step 43 gives stays in steps 18 to 42, which is 25.
        ASSERT_EQ(static_cast<long long>(stays.size()), left - entered) << "one stay per step, from the entering one";
        for (size_t i = 0; i < stays.size(); ++i) EXPECT_EQ(stays[i], entered + static_cast<long long>(i));
        EXPECT_EQ(recorder->events[0].kind, "TriggerEnter");
        EXPECT_EQ(recorder->events[1].kind, "TriggerStay") << "stay follows enter in the same step";
    }
    EXPECT_EQ(atGate->events[0].other, "Ball");
    EXPECT_EQ(atGate->events[0].otherTag, "Player");
    EXPECT_TRUE(atGate->events[0].otherHasBody);
    EXPECT_EQ(atBall->events[0].otherTag, "Finish");
    EXPECT_FALSE(atBall->events[0].otherHasBody);
    EXPECT_EQ(ball->Velocity(), Vector2(5, 0)) << "a trigger does not push";
    EXPECT_GT(ball->Position().x, 5);
}

// One way of taking a side out of the pair, applied before the first step so that no contact has
// begun.
struct SwitchOff {
    const char* name;
    std::function<void(BoxCollider2D& gate, Rigidbody2D& ball)> apply;
    friend void PrintTo(const SwitchOff& s, std::ostream* out) { *out << s.name; }
};

class DisabledTriggerTest : public PhysicsTriggerTest, public ::testing::WithParamInterface<SwitchOff> {};

// Silence alone could mean that the ball never arrived, so its final position is checked as well.
TEST_P(DisabledTriggerTest, FiresNothingAndDoesNotBlock) {
    GetParam().apply(*gate, *ball);
    Steps(100);
    EXPECT_THAT(atGate->events, ::testing::IsEmpty());
    EXPECT_THAT(atBall->events, ::testing::IsEmpty());
    EXPECT_GT(ball->Position().x, 5);
}

// Covers the trigger's own component, the collider on the other side and the whole gate object.
// With its collider off the ball has no shape, but its body must still move at the same velocity.
INSTANTIATE_TEST_SUITE_P(
    PhysicsWays, DisabledTriggerTest,
    ::testing::Values(SwitchOff{"GateDisabled", [](BoxCollider2D& gate, Rigidbody2D&) { gate.SetEnabled(false); }},
                      SwitchOff{"BallColliderDisabled",
                                [](BoxCollider2D&, Rigidbody2D& ball) { ball.GetComponent<CircleCollider2D>()->SetEnabled(false); }},
                      SwitchOff{"GateObjectInactive", [](BoxCollider2D& gate, Rigidbody2D&) { gate.Owner().SetActive(false); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTriggerTest, SwitchingOffInsideEndsThePairSilentlyAndSwitchingOnEntersAgain) {
    // The event is already recorded when react runs, so the count includes it and the gate goes
    // off during the third stay, not after it.
    atGate->react = [&](const ContactEvent& event, Collider2D&) {
        if (event.kind == "TriggerStay" && atGate->Count("TriggerStay") == 3) gate->SetEnabled(false);
    };
    Steps(25);  // in at about step 18, and the gate switched off on its third stay
    ASSERT_FALSE(gate->Enabled());
    ASSERT_EQ(atGate->Count("TriggerEnter"), 1);
    // Counts are taken after the remaining steps of that run, then compared after three more in
    // which the ball is still inside the gate.
    const size_t gateEvents = atGate->events.size();
    const size_t ballEvents = atBall->events.size();
    Steps(3);
    EXPECT_EQ(atGate->events.size(), gateEvents) << "no exit and no stays once the gate is off";
    EXPECT_EQ(atBall->events.size(), ballEvents);

    atGate->react = nullptr;
    // After 28 steps the ball is at about x = -0.2, well inside the gate, so the new enter comes
    // from the collider returning and not from the ball crossing an edge.
    gate->SetEnabled(true);
    Steps(1);
    EXPECT_EQ(atGate->Count("TriggerEnter"), 2) << "still inside: the pair starts over";
    Steps(50);
    // Only the second pass ends with an exit. The first was cut short by the switch-off, which
    // sends none.
    EXPECT_EQ(atGate->Count("TriggerExit"), 1);
}

TEST_F(PhysicsTest, ADisabledGroundNeitherStopsNorReports) {
    BoxCollider2D& ground = Ground();
    Rigidbody2D& body = Body("Crate", {0, 1});
    auto& fallen = Recorder(body);
    ground.SetEnabled(false);
    // One second of free fall takes the crate from y = 1 to nearly -4. On an enabled ground it
    // would have stopped at 0.5.
    Steps(50);
    EXPECT_LT(body.Position().y, -1);
    EXPECT_THAT(fallen.events, ::testing::IsEmpty());
}

// --- Changing the world inside a callback ---

struct Reaction {
    const char* name;
    // Runs inside the mover's first CollisionEnter callback, with the mover's body and the
    // collider it hit.
    std::function<void(Rigidbody2D& self, Collider2D& other)> act;
    // Bodies the physics system still holds at the end, including any static body made for a
    // collider that has no rigidbody.
    size_t bodiesAfter;
    int moverEnters;  // a target left as a static collider is met again
    // Receives Refs because either body may be gone by then; a Ref to a destroyed component tests
    // false.
    std::function<void(const Ref<Rigidbody2D>& mover, const Ref<Rigidbody2D>& target)> check;
    friend void PrintTo(const Reaction& r, std::ostream* out) { *out << r.name; }
};

class ReactionTest : public PhysicsTest, public ::testing::WithParamInterface<Reaction> {};

TEST_P(ReactionTest, DestroyingOrSwitchingOffInsideACallbackIsSafe) {
    // A ball rolls into another at rest, without gravity; the first one acts on its first contact.
    physics.SetGravity({0, 0});
    // The balls touch when their centres are 1 m apart, with the mover at x = 1. That is 3 m at
    // 0.1 m per step, so contact comes at about step 30, halfway through the run.
    Rigidbody2D& mover = Body("Mover", {-2, 0}, 0.5f);
    Rigidbody2D& target = Body("Target", {2, 0}, 0.5f);
    mover.SetVelocity({5, 0});
    auto& atMover = Recorder(mover);
    auto& atTarget = Recorder(target);
    atMover.react = [&](const ContactEvent& event, Collider2D& other) {
        // Acting only on the first enter matters where the mover meets the target's collider a
        // second time; the action must not be repeated then.
        if (event.kind == "CollisionEnter" && atMover.Count("CollisionEnter") == 1) GetParam().act(mover, other);
    };
    // Taken while both bodies exist. After the steps, the plain references and the recorders are
    // used only if the matching Ref still holds.
    const Ref<Rigidbody2D> moverRef(mover), targetRef(target);

    Steps(60);
    EXPECT_EQ(physics.BodyCount(), GetParam().bodiesAfter);
    if (moverRef) {
        EXPECT_EQ(atMover.Count("CollisionEnter"), GetParam().moverEnters);
        EXPECT_EQ(atMover.Count("CollisionExit"), 0) << "a pair that ends because a side went away ends silently";
    }
    if (targetRef) {
        EXPECT_EQ(atTarget.Count("CollisionExit"), 0);
    }
    GetParam().check(moverRef, targetRef);
}

// With equal masses and no bounce, the hit shares the 5 m/s as 2.5 each. Destroying or
// deactivating an object removes its body, which leaves one. Disabling just the collider leaves
// both bodies, so the count is 2. Destroying only the rigidbody also gives 2, because the
// remaining collider gets a static body, and the mover then enters contact with it a second time.
INSTANTIATE_TEST_SUITE_P(
    PhysicsActs, ReactionTest,
    ::testing::Values(
        Reaction{"DestroyOther", [](Rigidbody2D&, Collider2D& other) { Destroy(other.Owner()); }, 1, 1,
                 [](const Ref<Rigidbody2D>& mover, const Ref<Rigidbody2D>& target) {
                     EXPECT_FALSE(target);
                     // The mover keeps about 2.5 m/s after the hit, so the remaining 30 or so
                     // steps carry it from x = 1 to about 2.5, past where the target stood.
                     EXPECT_GT(mover->Position().x, 2) << "nothing left in its way";
                 }},
        Reaction{"DestroySelf", [](Rigidbody2D& self, Collider2D&) { Destroy(self.Owner()); }, 1, 1,
                 [](const Ref<Rigidbody2D>& mover, const Ref<Rigidbody2D>& target) {
                     EXPECT_FALSE(mover);
                     EXPECT_GT(target->Velocity().x, 1) << "the hit it took before still counts";
                 }},
        Reaction{"DeactivateOther", [](Rigidbody2D&, Collider2D& other) { other.Owner().SetActive(false); }, 1, 1,
                 [](const Ref<Rigidbody2D>& mover, const Ref<Rigidbody2D>& target) {
                     // The component outlives deactivation, so its Ref still holds, but its
                     // simulated body is gone.
                     EXPECT_FALSE(target->HasBody());
                     EXPECT_GT(mover->Position().x, 2);
                 }},
        Reaction{"DisableOtherCollider", [](Rigidbody2D&, Collider2D& other) { other.SetEnabled(false); }, 2, 1,
                 [](const Ref<Rigidbody2D>& mover, const Ref<Rigidbody2D>& target) {
                     EXPECT_FALSE(target->GetComponent<CircleCollider2D>()->HasShape());
                     // The hit was resolved in the step that reported it; nothing touches after it.
                     EXPECT_NEAR(mover->Velocity().x, 2.5f, 0.1f);
                     EXPECT_NEAR(target->Velocity().x, 2.5f, 0.1f);
                 }},
        Reaction{"DestroyOtherBodyOnly", [](Rigidbody2D&, Collider2D& other) { Destroy(*other.AttachedRigidbody()); }, 2, 2,
                 [](const Ref<Rigidbody2D>& mover, const Ref<Rigidbody2D>& target) {
                     EXPECT_FALSE(target);
                     // Contact is at x = 1, so the limit leaves 0.2 m for the mover to settle
                     // against the collider.
                     EXPECT_LT(mover->Position().x, 1.2f) << "stopped by what is now a static collider";
                     EXPECT_NEAR(mover->Velocity().x, 0, 0.05f);
                 }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine::physicstest
