/*
 * Loads small scenes from JSON and checks what the physics components make of them: fields that
 * must arrive unchanged, and shapes that must be refused. Problems show up in two places. The
 * content report must be empty after a load, while a refused shape is logged as an error that
 * Errors() collects from the runner's log. A bad shape met while loading leaves its collider in
 * place without a shape, whereas a setter given one at run time throws and keeps the old shape.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/base/Errors.h"
#include "engine/data/SceneBuilder.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PolygonCollider2D.h"
#include "tests/engine/physics/PhysicsTestScene.h"

namespace engine::physicstest {
namespace {

using ::testing::HasSubstr;

// Builds a scene file's objects into the active scene the way the scene loader does.
class PhysicsAuthoredTest : public ::testing::Test {
protected:
    // The JSON names its components by type string, so the types are registered before a test
    // calls Load.
    void SetUp() override { RegisterPhysicsTypes(); }

    // Takes the scene's objects as comma-separated JSON without the enclosing brackets. The ASSERT
    // at the end returns from Load only, so after a failed load the calling test still runs on.
    void Load(const std::string& objects) {
        ContentReport report;
        const nlohmann::json scene = nlohmann::json::parse("{\"objects\": [" + objects + "]}");
        SceneBuilder builder(runner.GetWorld().ActiveScene(), nullptr, report);
        builder.AddScene(scene, "scenes/Test.json");
        // The order matters: objects exist before references between them are resolved, and
        // nothing goes live until those references are settled.
        builder.Build();
        builder.ResolveReferences();
        builder.Activate();
        ASSERT_TRUE(report.Empty()) << report.Format();
    }
    // Throws when the path is unknown, so tests can chain calls on the result without a null
    // check. Levels are joined by a slash, as in Level/Rock.
    SceneObject& Find(const std::string& path) {
        SceneObject* found = runner.GetWorld().ActiveScene().Find(path);
        if (!found) throw KeyNotFoundError("no object " + path);
        return *found;
    }
    // Joins the error lines, each ended by a newline. Lines of other levels are left out, so an
    // empty result means only that no error was logged.
    std::string Errors() {
        std::string text;
        for (const LogLine& line : runner.Log().Lines()) {
            if (line.level == LogLevel::Error) text += line.message + "\n";
        }
        return text;
    }

    // The runner is declared before the physics system, which is built from its world. Members are
    // destroyed in reverse order, so physics goes first.
    HeadlessRunner runner{STEP};
    PhysicsSystem physics{runner.GetWorld()};
};

TEST_F(PhysicsAuthoredTest, ScenesNameThePhysicsComponentsAndTheirFields) {
    Load(R"(
        {"name": "Floor", "tag": "Ground", "components": [
            {"type": "EdgeCollider2D", "_points": [[-10, 0], [10, 0]], "_friction": 0.9}]},
        {"name": "Ball", "transform": {"position": [0, 3]}, "components": [
            {"type": "Rigidbody2D", "_mass": 3, "_gravityScale": 0.5, "_linearDrag": 0.25, "_fixedRotation": true},
            {"type": "CircleCollider2D", "_radius": 0.5, "_offset": [0, 0.5], "_bounciness": 0.2}]},
        {"name": "Lift", "transform": {"position": [5, 0]}, "components": [
            {"type": "Rigidbody2D", "_bodyType": "Kinematic", "_bullet": true},
            {"type": "BoxCollider2D", "_size": [2, 0.5], "_isTrigger": true},
            {"type": "PolygonCollider2D", "_points": [[0, 0], [1, 0], [0, 1]], "_density": 4}]}
    )");
    auto* ball = Find("Ball").GetComponent<Rigidbody2D>();
    ASSERT_NE(ball, nullptr);
    EXPECT_FLOAT_EQ(ball->Mass(), 3);
    EXPECT_FLOAT_EQ(ball->GravityScale(), 0.5f);
    EXPECT_FLOAT_EQ(ball->LinearDrag(), 0.25f);
    EXPECT_TRUE(ball->FixedRotation());
    EXPECT_FLOAT_EQ(Find("Ball").GetComponent<CircleCollider2D>()->Bounciness(), 0.2f);
    auto* lift = Find("Lift").GetComponent<Rigidbody2D>();
    EXPECT_EQ(lift->BodyType(), RigidbodyType2D::Kinematic);
    EXPECT_TRUE(lift->IsBullet());
    EXPECT_TRUE(Find("Lift").GetComponent<BoxCollider2D>()->IsTrigger());
    EXPECT_FLOAT_EQ(Find("Lift").GetComponent<PolygonCollider2D>()->Density(), 4);
    EXPECT_FLOAT_EQ(Find("Floor").GetComponent<EdgeCollider2D>()->Friction(), 0.9f);

    // Enough steps for the ball to fall 3 units at half gravity and settle. Its circle sits 0.5
    // above the body's origin with radius 0.5, so its lowest point is the origin itself and the
    // body rests at y = 0.
    runner.Step(150);
    EXPECT_NEAR(ball->Position().y, 0, 0.02f) << "the offset circle rests on the edge with the body's origin on it";
    EXPECT_EQ(Errors(), "");
}

struct BadShape {
    // Also used as the test's name suffix, so it must be unique and hold only characters
    // googletest accepts in a name.
    const char* name;
    const char* component;  // a component of the object Level/Rock
    const char* fragment;   // what the error says after "<Type> on 'Level/Rock': "
    // JSON text pasted into Rock's transform; rows that don't test scaling leave it at the
    // default.
    const char* scale = "[1, 1]";
    friend void PrintTo(const BadShape& b, std::ostream* out) { *out << b.name; }
};

class BadShapeTest : public PhysicsAuthoredTest, public ::testing::WithParamInterface<BadShape> {};

// The load itself must report nothing, since these values are well-formed JSON of the right kind.
// The refusal is found in the log, the collider stays on the object without a shape, and no body
// is made.
TEST_P(BadShapeTest, IsRefusedWithAnErrorNamingTheObjectAndField) {
    Load(std::string(R"({"name": "Level", "children": [{"name": "Rock", "transform": {"scale": )") + GetParam().scale +
         "}, \"components\": [" + GetParam().component + "]}]}");
    EXPECT_THAT(Errors(), HasSubstr(std::string("on 'Level/Rock': ") + GetParam().fragment));
    const auto colliders = Find("Level/Rock").GetComponents<Collider2D>();
    ASSERT_EQ(colliders.size(), 1u);
    EXPECT_FALSE(colliders[0]->HasShape());
    EXPECT_EQ(physics.BodyCount(), 0u);
}

// Several rows differ in which check catches them. ConcaveArrow turns left at /1 and /2 but right
// at /3, the point named. BowTie crosses itself too, but its turns have mixed signs, so it counts
// as concave. Star turns the same way at all five corners, so only a crossing check finds it.
// EdgeLoopOfTwo has three points, but the last repeats the first. SquashedByScale has a valid size
// that becomes 1 by 0 once scaled.
INSTANTIATE_TEST_SUITE_P(
    PhysicsShapes, BadShapeTest,
    ::testing::Values(
        BadShape{"PolygonOfTwo", R"({"type": "PolygonCollider2D", "_points": [[0, 0], [1, 0]]})", "_points has 2 points"},
        BadShape{"PolygonOfNine",
                 R"({"type": "PolygonCollider2D", "_points": [[1, 0], [0.77, 0.64], [0.17, 0.98], [-0.5, 0.87], [-0.94, 0.34],
                     [-0.94, -0.34], [-0.5, -0.87], [0.17, -0.98], [0.77, -0.64]]})",
                 "_points has 9 points"},
        BadShape{"ConcaveArrow", R"({"type": "PolygonCollider2D", "_points": [[0, 0], [2, 1], [0, 2], [0.5, 1]]})",
                 "_points: the shape is concave at /3 (0.50, 1.00)"},
        BadShape{"BowTie", R"({"type": "PolygonCollider2D", "_points": [[0, 0], [1, 1], [1, 0], [0, 1]]})", "_points: the shape is concave"},
        BadShape{"Star", R"({"type": "PolygonCollider2D", "_points": [[0, 1], [0.59, -0.81], [-0.95, 0.31], [0.95, 0.31], [-0.59, -0.81]]})",
                 "_points: the shape crosses itself"},
        BadShape{"ThreeInALine", R"({"type": "PolygonCollider2D", "_points": [[0, 0], [1, 0], [2, 0], [1, 1]]})",
                 "_points: the shape has three points in a line at /1 (1.00, 0.00)"},
        BadShape{"RepeatedPoint", R"({"type": "PolygonCollider2D", "_points": [[0, 0], [1, 0], [1, 0], [1, 1]]})",
                 "_points: the shape has /1 (1.00, 0.00) and /2 (1.00, 0.00) at the same place"},
        BadShape{"FlatBox", R"({"type": "BoxCollider2D", "_size": [0, 1]})", "_size is (0.00, 1.00); both sides must be above 0"},
        BadShape{"ZeroCircle", R"({"type": "CircleCollider2D", "_radius": 0})", "_radius is 0"},
        BadShape{"NegativeFriction", R"({"type": "CircleCollider2D", "_friction": -0.5})", "_friction is -0.5; it must be 0 or more"},
        BadShape{"EdgeOfOne", R"({"type": "EdgeCollider2D", "_points": [[3, 3]]})", "_points has 1 point; an edge collider needs at least 2"},
        BadShape{"EdgeLoopOfTwo", R"({"type": "EdgeCollider2D", "_points": [[0, 0], [1, 0], [0, 0]]})", "_points closes a loop"},
        BadShape{"SquashedByScale", R"({"type": "BoxCollider2D", "_size": [1, 1]})",
                 "_size is too small to simulate at the object's world scale (1.00, 0.00)", "[1, 0]"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsAuthoredTest, ASetterRefusesABadShapeAndKeepsTheOldOne) {
    SceneObject& rock = runner.CreateObject("Rock");
    auto& polygon = rock.AddComponent<PolygonCollider2D>();
    // A new polygon starts with a usable outline; without one, the later checks that the old shape
    // is kept would prove nothing.
    ASSERT_TRUE(polygon.HasShape());
    const std::vector<Vector2> square = polygon.Points();
    try {
        // The same outline as the ConcaveArrow row. A try block is used because the message is
        // checked as well as the type; FAIL is reached only when nothing is thrown.
        polygon.SetPoints({{0, 0}, {2, 1}, {0, 2}, {0.5f, 1}});
        FAIL() << "a concave outline was taken";
    } catch (const ArgumentError& error) {
        EXPECT_THAT(error.what(), HasSubstr("PolygonCollider2D on 'Rock': _points: the shape is concave"));
    }
    EXPECT_EQ(polygon.Points(), square);
    EXPECT_TRUE(polygon.HasShape());
    auto& box = rock.AddComponent<BoxCollider2D>();
    EXPECT_THROW(box.SetSize({1, -1}), ArgumentError);
    // The size before the refused call was the default of 1 by 1.
    EXPECT_EQ(box.Size(), Vector2(1, 1));
    EXPECT_TRUE(box.HasShape());
}

}  // namespace
}  // namespace engine::physicstest
