/*
 * Runs a headless world at 0.02 s per step and checks rigid bodies against hand-worked numbers:
 * forces, gravity, platforms, pose exchange with scene objects, collider scaling and attachment,
 * and the life of the physics system itself. All but the last test use PhysicsTest, which holds
 * the runner and one PhysicsSystem; they set up bodies, call Steps and compare poses and
 * velocities. UseUnits has to come before objects are made, because Ground and Body multiply
 * metres by the scale current at that moment. An error logged along the way also fails a test in
 * the fixture's teardown.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/base/Errors.h"
#include "engine/core/World.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "tests/engine/physics/PhysicsTestScene.h"

namespace engine::physicstest {
namespace {

// --- Forces ---

struct Push {
    ForceMode2D mode;
    float unitsPerMetre;
    float mass;
    Vector2 push;            // world units
    // A Force row gives push / mass * 0.02, so 10 on 2 kg is 0.1; an Impulse row gives push /
    // mass, so 50 on 0.5 kg is 100. Push and result are both in world units, so unitsPerMetre does
    // not enter the sum.
    Vector2 velocityChange;  // world units per second, after one fixed step
    friend void PrintTo(const Push& p, std::ostream* out) {
        *out << EnumName(p.mode) << " " << p.push << " on " << p.mass << " kg at " << p.unitsPerMetre << " units per metre";
    }
};

// PhysicsTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class ForceTest : public PhysicsTest, public ::testing::WithParamInterface<Push> {};

TEST_P(ForceTest, ChangesTheVelocityByPushOverMassWhateverTheColliderArea) {
    const Push push = GetParam();
    UseUnits(push.unitsPerMetre);
    physics.SetGravity({0, 0});
    Rigidbody2D& body = Body("Puck", {0, 0});
    // If the area set the mass, 10 on 9 kg would give about 0.022 instead of the 0.1 that 2 kg
    // gives, so an ignored SetMass shows.
    body.GetComponent<BoxCollider2D>()->SetSize({3 * U(), 3 * U()});  // 9 kg of area at density 1
    body.SetMass(push.mass);
    body.SetVelocity(Vector2(1, 0) * U());
    const Vector2 before = body.Velocity();

    body.AddForce(push.push, push.mode);
    // Only the impulse can be checked before a step; a Force changes the velocity when the next
    // step integrates it.
    if (push.mode == ForceMode2D::Impulse) {
        EXPECT_EQ(body.Velocity(), before + push.velocityChange) << "an impulse acts at once";
    }
    Steps(1);
    EXPECT_EQ(body.Velocity(), before + push.velocityChange);
    // With gravity off, a force that was not cleared after the first step would add its change a
    // second time here.
    Steps(1);
    EXPECT_EQ(body.Velocity(), before + push.velocityChange) << "a force lasts one step";
}

INSTANTIATE_TEST_SUITE_P(PhysicsModes, ForceTest,
                         ::testing::Values(Push{ForceMode2D::Force, 1, 2, {10, 0}, {0.1f, 0}},
                                           Push{ForceMode2D::Force, 100, 2, {1000, -500}, {10, -5}},
                                           Push{ForceMode2D::Impulse, 1, 2, {10, 0}, {5, 0}},
                                           Push{ForceMode2D::Impulse, 100, 0.5f, {0, 50}, {0, 100}}),
                         [](const auto& info) {
                             // Test names must be unique and hold only letters, digits and
                             // underscores. Mode and scale tell these rows apart, but a second row
                             // with the same pair would need the mass in its name too.
                             return EnumName(info.param.mode) + "_upm" + std::to_string(static_cast<int>(info.param.unitsPerMetre));
                         });

struct Fall {
    float unitsPerMetre;
    float gravityScale;
    friend void PrintTo(const Fall& f, std::ostream* out) {
        *out << "gravity scale " << f.gravityScale << " at " << f.unitsPerMetre << " units per metre";
    }
};

class GravityScaleTest : public PhysicsTest, public ::testing::WithParamInterface<Fall> {};

TEST_P(GravityScaleTest, ScalesTheFallAndZeroFloats) {
    const Fall fall = GetParam();
    UseUnits(fall.unitsPerMetre);
    Rigidbody2D& body = Body("Balloon", {0, 0}, 0.2f);
    body.SetGravityScale(fall.gravityScale);
    const int steps = 50;
    Steps(steps);
    // The step's semi-implicit integration: v_n = n g dt, y_n = g dt^2 n (n + 1) / 2.
    const float g = -G * fall.gravityScale * U();
    const float dt = static_cast<float>(STEP);
    // At scale 1 and one unit per metre this is -9.81 * 0.02 * 50 = -9.81. The tolerance grows
    // with the unit scale, so it stays one millimetre per second.
    EXPECT_NEAR(body.Velocity().y, g * dt * steps, 1e-3f * U());
    // For the same row y is -9.81 * 0.0004 * 1275 = -5.003. The continuous formula g t^2 / 2 gives
    // -4.905, far outside the tolerance, so the order of integration matters here.
    EXPECT_NEAR(body.Position().y, g * dt * dt * steps * (steps + 1) / 2, 1e-3f * U());
    EXPECT_EQ(body.Velocity().x, 0);
}

INSTANTIATE_TEST_SUITE_P(PhysicsScales, GravityScaleTest,
                         ::testing::Values(Fall{1, 1}, Fall{1, 0}, Fall{1, 2}, Fall{10, 0.5f}, Fall{10, 0}),
                         [](const auto& info) {
                             // A dot is not allowed in a test name, so the scale is written in
                             // tenths: 0.5 becomes "scale5tenths".
                             return "upm" + std::to_string(static_cast<int>(info.param.unitsPerMetre)) + "_scale" +
                                    std::to_string(static_cast<int>(info.param.gravityScale * 10)) + "tenths";
                         });

// --- Bodies that are not pushed ---

struct Platform {
    const char* name;
    // Adds the Rigidbody2D of the kind under test, or nothing, before the test adds the collider.
    std::function<void(SceneObject&)> make;
    friend void PrintTo(const Platform& p, std::ostream* out) { *out << p.name; }
};

class MovedPlatformTest : public PhysicsTest, public ::testing::WithParamInterface<Platform> {};

TEST_P(MovedPlatformTest, APlatformMovedByItsTransformCarriesWhatLandsThere) {
    SceneObject& platform = runner.CreateObject("Platform");
    GetParam().make(platform);
    platform.AddComponent<BoxCollider2D>().SetSize({2, 0.5f});
    // One step with the platform at the origin, so that the next line moves a shape physics has
    // already simulated there rather than merely choosing where it starts.
    Steps(1);
    platform.GetTransform().SetPosition({10, 0, 0});
    Rigidbody2D& landing = Body("Landing", {10, 2}, 0.25f);
    Rigidbody2D& missing = Body("Missing", {0, 2}, 0.25f);
    Steps(100);
    // Half the platform's height plus the ball's radius: 0.25 + 0.25 = 0.5 above the platform's
    // centre at y = 0.
    EXPECT_NEAR(landing.Position().y, 0.25f + 0.25f, 0.02f) << "on the platform where it was moved to";
    // Free fall over 100 steps is 9.81 * 0.0004 * 5050, about 19.8, so a ball that met nothing
    // ends near y = -17.8.
    EXPECT_LT(missing.Position().y, -5) << "nothing left where it was";
    // The step must not write an old pose from physics back over the transform that was set by
    // code.
    EXPECT_NEAR(At(platform).x, 10, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    PhysicsKinds, MovedPlatformTest,
    ::testing::Values(Platform{"ColliderOnly", [](SceneObject&) {}},
                      Platform{"StaticBody", [](SceneObject& o) { o.AddComponent<Rigidbody2D>().SetBodyType(RigidbodyType2D::Static); }},
                      Platform{"KinematicBody",
                               [](SceneObject& o) { o.AddComponent<Rigidbody2D>().SetBodyType(RigidbodyType2D::Kinematic); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, KinematicBodiesPushButAreNotPushed) {
    physics.SetGravity({0, 0});
    Rigidbody2D& paddle = Body("Paddle", {0, 0});
    paddle.SetBodyType(RigidbodyType2D::Kinematic);
    paddle.SetVelocity({1, 0});
    // The faces start 3 units apart (0.5 to 3.5) and close at 11 per second, so the hit comes
    // after about 0.27 s, well inside the 50 steps.
    Rigidbody2D& heavy = Body("Heavy", {4, 0}, 0.5f);
    heavy.SetMass(1000);
    heavy.SetVelocity({-10, 0});
    Steps(50);
    EXPECT_EQ(paddle.Velocity(), Vector2(1, 0));
    EXPECT_NEAR(paddle.Position().x, 1.0f, 1e-4f) << "one second at 1 m/s, the hit notwithstanding";
    EXPECT_GT(heavy.Velocity().x, 0) << "the heavy ball was stopped and carried along";

    // Moving by position reaches the point in one step and keeps the velocity it had.
    paddle.MovePosition({1.0f + 0.02f + 0.5f, 0});
    // The target is the 0.02 an ordinary step would cover plus 0.5 more, so plain velocity alone
    // would stop at 1.02 and fail.
    Steps(1);
    EXPECT_NEAR(paddle.Position().x, 1.52f, 1e-4f);
    EXPECT_EQ(paddle.Velocity(), Vector2(1, 0));
    // Box half-width 0.5 plus ball radius 0.5 puts the centres at least 1 apart once they no
    // longer overlap; 0.01 is left for solver slack.
    EXPECT_GT(heavy.Position().x, paddle.Position().x + 0.99f) << "what was in the way was pushed";
}

// --- Following the object ---

TEST_F(PhysicsTest, TheBodyStartsAtTheObjectsWorldPoseAndWritesBackThroughItsParent) {
    SceneObject& holder = runner.CreateObject("Holder");
    holder.GetTransform().SetPosition({5, 5, 2});
    holder.GetTransform().SetRotation(90);
    SceneObject& child = runner.CreateObject("Child", &holder);
    // The parent's 90 degree turn maps local (1, 0) to (0, 1), so the child's world position is
    // (5, 6) at depth 2 + 3 = 5.
    child.GetTransform().SetLocalPosition({1, 0, 3});
    auto& body = child.AddComponent<Rigidbody2D>();
    child.AddComponent<CircleCollider2D>();
    EXPECT_EQ(body.Position(), Vector2(5, 6));
    EXPECT_NEAR(body.Rotation(), 90, 1e-4f);

    Steps(10);
    // Same sum as in the gravity test: 9.81 * 0.0004 * 55, about 0.216 after ten steps.
    const float fallen = G * 0.02f * 0.02f * 10 * 11 / 2;
    EXPECT_NEAR(body.Position().y, 6 - fallen, 1e-4f);
    EXPECT_EQ(At(child), body.Position()) << "the object's world position is the body's";
    EXPECT_NEAR(child.GetTransform().Position().z, 5, 1e-5f) << "depth is left alone";
    // Writing the world pose back must change the child's local transform only, never the
    // parent's.
    EXPECT_EQ(At(holder), Vector2(5, 5));

    // Moved by code: the body jumps there and keeps falling as fast as it did.
    const Vector2 velocity = body.Velocity();
    child.GetTransform().SetPosition({-3, 20, 5});
    Steps(1);
    EXPECT_NEAR(body.Position().x, -3, 1e-4f);
    // Ten steps gave -1.962 and one more makes about -2.158; a jump that reset the velocity would
    // leave only -0.196.
    EXPECT_NEAR(body.Velocity().y, velocity.y - G * 0.02f, 1e-4f);
    // Set through the body: the object is there at once.
    body.SetPosition({7, 7});
    // No step lies between the two lines, so the write to the transform cannot wait for the next
    // one.
    EXPECT_EQ(At(child), Vector2(7, 7));
}

TEST_F(PhysicsTest, ASleepingBodyMovedIntoTheAirWakesAndFalls) {
    Ground();
    // Placed with its lower face exactly on the ground, so it can come to rest at once and has two
    // seconds to fall asleep.
    Rigidbody2D& body = Body("Crate", {0, 0.5f});
    Steps(100);
    EXPECT_FALSE(body.IsAwake()) << "at rest long enough to sleep";
    body.WakeUp();
    EXPECT_TRUE(body.IsAwake());
    body.Sleep();
    EXPECT_FALSE(body.IsAwake());
    // The body was just put to sleep by hand. If a transform change did not wake it, it would hang
    // at y = 5; awake, it falls about 0.216 in ten steps.
    body.GetTransform().SetPosition({0, 5, 0});
    Steps(10);
    EXPECT_LT(body.Position().y, 4.9f);
}

// --- Sizes and attachment ---

struct Scaled {
    const char* name;
    std::function<void(SceneObject&)> shape;
    Vector3 scale;
    float restHeight;  // of the object's centre above the ground
    friend void PrintTo(const Scaled& s, std::ostream* out) { *out << s.name; }
};

class ScaledShapeTest : public PhysicsTest, public ::testing::WithParamInterface<Scaled> {};

TEST_P(ScaledShapeTest, ShapesScaleWithTheObjectsWorldScale) {
    Ground();
    SceneObject& parent = runner.CreateObject("Parent");
    parent.GetTransform().SetLocalScale({1, 2, 1});
    SceneObject& object = runner.CreateObject("Shape", &parent);
    object.GetTransform().SetLocalScale(GetParam().scale);  // under the parent's (1, 2)
    object.GetTransform().SetPosition({0, 5, 0});
    // Without this the diamond, which lands on its point, could topple and rest at another height.
    object.AddComponent<Rigidbody2D>().SetFixedRotation(true);
    GetParam().shape(object);
    Steps(150);
    EXPECT_NEAR(At(object).y, GetParam().restHeight, 0.03f);
}

// World scale is the row's scale times the parent's (1, 2). Box: height 2, centre at 1. BoxOffset:
// the offset grows to 1 and cancels the half-height of 1, so the object sits at 0. Circle: scale
// (3, 1), and the larger axis sets the radius, 0.5 * 3 = 1.5. Polygon: the lowest point is 1 *
// 0.75 * 2 = 1.5 below the centre.
INSTANTIATE_TEST_SUITE_P(
    PhysicsShapes, ScaledShapeTest,
    ::testing::Values(Scaled{"Box", [](SceneObject& o) { o.AddComponent<BoxCollider2D>(); }, {2, 1, 1}, 1.0f},
                      Scaled{"BoxOffset", [](SceneObject& o) { o.AddComponent<BoxCollider2D>().SetOffset({0, 0.5f}); }, {1, 1, 1}, 0.0f},
                      Scaled{"Circle", [](SceneObject& o) { o.AddComponent<CircleCollider2D>(); }, {3, 0.5f, 1}, 1.5f},
                      Scaled{"Polygon",
                             [](SceneObject& o) {
                                 o.AddComponent<PolygonCollider2D>().SetPoints({{0, -1}, {1, 0}, {0, 1}, {-1, 0}});
                             },
                             {1, 0.75f, 1}, 1.5f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, ColliderJoinsTheNearestBodyUpItsParentsAndFallsBackToOneOfItsOwn) {
    Ground();
    SceneObject& crate = runner.CreateObject("Crate");
    crate.GetTransform().SetPosition({0, 3, 0});
    SceneObject& lid = runner.CreateObject("Lid", &crate);
    auto& box = lid.AddComponent<BoxCollider2D>();
    EXPECT_EQ(box.AttachedRigidbody(), nullptr);
    EXPECT_EQ(physics.BodyCount(), 2u) << "the ground's and the lid's own static bodies";

    auto& body = crate.AddComponent<Rigidbody2D>();
    EXPECT_EQ(box.AttachedRigidbody(), &body);
    // The count stays at 2 because one body leaves as another arrives; the check on the attached
    // body above is what shows the swap.
    EXPECT_EQ(physics.BodyCount(), 2u) << "the lid's own body gave way to the crate's";
    Steps(100);
    EXPECT_NEAR(At(crate).y, 0.5f, 0.02f);

    body.SetEnabled(false);
    EXPECT_EQ(box.AttachedRigidbody(), nullptr);
    EXPECT_TRUE(box.HasShape());
    Rigidbody2D& dropped = Body("Dropped", {0, 3}, 0.25f);
    Steps(100);
    // The lid rests with its centre at 0.5 and its top at 1.0; the ball's radius of 0.25 comes on
    // top.
    EXPECT_NEAR(dropped.Position().y, 1.25f, 0.02f) << "the lid stays as a static collider";

    // Enabled again it takes back the lid, and an edge that had a body of its own meanwhile; the
    // mass stays the body's own whatever its colliders' areas.
    auto& edge = crate.AddComponent<EdgeCollider2D>();
    // The crate's body is still disabled, so the new edge cannot join it and gets a static body
    // too.
    EXPECT_EQ(physics.BodyCount(), 4u) << "ground, lid, edge and the dropped ball";
    body.SetEnabled(true);
    EXPECT_EQ(box.AttachedRigidbody(), &body);
    EXPECT_EQ(edge.AttachedRigidbody(), &body);
    EXPECT_EQ(physics.BodyCount(), 3u);
    body.SetMass(3);
    // 30 / 3 = 10, read before any step so that gravity has no part in it.
    body.AddForce({0, 30}, ForceMode2D::Impulse);
    EXPECT_NEAR(body.Velocity().y, 10, 1e-4f);
}

TEST_F(PhysicsTest, ChangingUnitsPerMetreRebuildsBodiesWhereTheyAre) {
    Rigidbody2D& body = Body("Ball", {1, 2}, 2);  // 2 cm across at 100 units per metre
    body.SetVelocity({3, 0});
    physics.SetUnitsPerMetre(100);
    EXPECT_EQ(body.Position(), Vector2(1, 2)) << "world positions stay";
    EXPECT_EQ(body.Velocity(), Vector2(3, 0)) << "velocities stay in world units";
    EXPECT_EQ(physics.BodyCount(), 1u);
    Steps(1);
    // -9.81 * 100 * 0.02 = -19.62 after a single step.
    EXPECT_NEAR(body.Velocity().y, -G * 100 * 0.02f, 1e-2f) << "gravity is in metres, so 100 units per metre";
    EXPECT_THROW(physics.SetUnitsPerMetre(0), ArgumentError);
}

// Uses a plain TEST because the PhysicsTest fixture would already hold a PhysicsSystem, and a
// second one in the same world is refused.
TEST(PhysicsSystemTest, TakesInWhatIsAlreadyEnabledAndLeavesItWithoutBodiesWhenGone) {
    HeadlessRunner runner(STEP);
    SceneObject& ground = runner.CreateObject("Ground");
    ground.AddComponent<BoxCollider2D>().SetSize({10, 1});
    SceneObject& crate = runner.CreateObject("Crate");
    crate.GetTransform().SetPosition({0, 3, 0});
    auto& body = crate.AddComponent<Rigidbody2D>();
    auto& box = crate.AddComponent<BoxCollider2D>();
    SceneObject& off = runner.CreateObject("Off");
    off.AddComponent<CircleCollider2D>().SetEnabled(false);
    // Stepping without a physics system leaves the body at its transform, which shows that nothing
    // else applies gravity.
    runner.Step(10);
    EXPECT_FALSE(body.HasBody()) << "no physics yet";
    EXPECT_EQ(body.Position(), Vector2(0, 3));

    {
        PhysicsSystem physics(runner.GetWorld());
        EXPECT_THROW(PhysicsSystem second(runner.GetWorld()), InvalidOperationError);
        EXPECT_EQ(physics.BodyCount(), 2u) << "the ground and the crate, not the disabled circle";
        EXPECT_EQ(box.AttachedRigidbody(), &body);
        runner.Step(100);
        // This ground is centred on y = 0 with its top at 0.5, so a crate with a half-height of
        // 0.5 rests at 1.0.
        EXPECT_NEAR(body.Position().y, 1.0f, 0.02f);
    }
    // The system is gone but the components live on; they must let go of their bodies and shapes
    // rather than keep handles into a destroyed simulation.
    EXPECT_FALSE(body.HasBody());
    EXPECT_FALSE(box.HasShape());
    EXPECT_EQ(PhysicsSystem::CurrentOrNull(), nullptr);
    runner.Step(5);
    Destroy(crate);
    runner.Step(1);

    PhysicsSystem again(runner.GetWorld());
    // Only the ground is left to take in: the crate was destroyed and the circle is still
    // disabled.
    EXPECT_EQ(again.BodyCount(), 1u);
}

}  // namespace
}  // namespace engine::physicstest
