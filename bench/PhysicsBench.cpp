// One fixed physics step of N circles (0.5 m radius) chasing a moving point inside an octagonal wall
// of 40 m radius, without gravity: each step every body is pulled towards the point. The same scene
// runs twice in lockstep, through the engine (objects with Rigidbody2D, CircleCollider2D and a
// behaviour that adds the pull in FixedUpdate; one World::Step that runs exactly one fixed step) and
// on Box2D alone (the pull and b2World::Step), so the counters compare like with like:
//   engine_ms, bare_ms  time of one step, averaged over the iterations
//   ratio               engine / bare
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/testing/HeadlessRunner.h"

namespace {

constexpr float STEP = 0.02f;
constexpr float RADIUS = 0.5f;
constexpr float WALL_RADIUS = 40;
constexpr float PULL = 5;  // metres per second squared towards the target
constexpr float SPACING = 1.4f;
constexpr int WARM_UP_STEPS = 50;

// The point the bodies chase: a circle of 15 m radius, once round in about 12.6 s.
engine::Vector2 TargetAt(double seconds) {
    const double angle = 0.5 * seconds;
    return {static_cast<float>(15 * std::cos(angle)), static_cast<float>(15 * std::sin(angle))};
}

// Bodies start on a square grid about the centre, well inside the wall.
std::vector<engine::Vector2> StartPositions(int count) {
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    const float origin = -0.5f * SPACING * static_cast<float>(side - 1);
    std::vector<engine::Vector2> positions;
    for (int i = 0; i < count; ++i) {
        positions.push_back({origin + SPACING * static_cast<float>(i % side), origin + SPACING * static_cast<float>(i / side)});
    }
    return positions;
}

// The octagon counter-clockwise, its first corner repeated to close it.
std::vector<engine::Vector2> Wall() {
    std::vector<engine::Vector2> corners;
    for (int i = 0; i <= 8; ++i) {
        const double angle = 2 * 3.14159265358979323846 * (i % 8) / 8;
        corners.push_back({static_cast<float>(WALL_RADIUS * std::cos(angle)), static_cast<float>(WALL_RADIUS * std::sin(angle))});
    }
    return corners;
}

// --- Through the engine ---

engine::Vector2 engineTarget;

class TargetMover : public engine::Behaviour {
protected:
    void FixedUpdate() override { engineTarget = TargetAt(engine::Time::FixedTime()); }
};

class Chaser : public engine::Behaviour {
protected:
    void Start() override { body_ = GetComponent<engine::Rigidbody2D>(); }
    void FixedUpdate() override {
        const engine::Vector2 towards = (engineTarget - body_->Position()).Normalized();
        body_->AddForce(towards * (PULL * body_->Mass()));
    }

private:
    engine::Rigidbody2D* body_ = nullptr;
};

struct EngineScene {
    engine::HeadlessRunner runner{STEP};
    engine::PhysicsSystem physics{runner.GetWorld()};

    explicit EngineScene(int count) {
        physics.SetGravity({0, 0});
        runner.CreateObject("Target").AddComponent<TargetMover>();
        runner.CreateObject("Wall").AddComponent<engine::EdgeCollider2D>().SetPoints(Wall());
        int index = 0;
        for (engine::Vector2 position : StartPositions(count)) {
            engine::SceneObject& object = runner.CreateObject("Chaser " + std::to_string(index++));
            object.GetTransform().SetPosition({position.x, position.y, 0});
            object.AddComponent<engine::Rigidbody2D>();
            object.AddComponent<engine::CircleCollider2D>().SetRadius(RADIUS);
            object.AddComponent<Chaser>();
        }
    }
    void Step() { runner.Step(); }
};

// --- Box2D alone ---

struct BareScene {
    b2World world{b2Vec2(0, 0)};
    std::vector<b2Body*> bodies;
    long long steps = 0;

    explicit BareScene(int count) {
        b2BodyDef wallDef;
        b2Body* wall = world.CreateBody(&wallDef);
        // Box2D's chains collide on the right of their direction: clockwise keeps the bodies in.
        std::vector<b2Vec2> corners;
        const std::vector<engine::Vector2> octagon = Wall();
        for (size_t i = octagon.size() - 1; i > 0; --i) corners.emplace_back(octagon[i].x, octagon[i].y);
        b2ChainShape chain;
        chain.CreateLoop(corners.data(), static_cast<int32>(corners.size()));
        wall->CreateFixture(&chain, 0);

        b2CircleShape circle;
        circle.m_radius = RADIUS;
        b2FixtureDef fixture;
        fixture.shape = &circle;
        fixture.density = 1 / (3.14159265f * RADIUS * RADIUS);  // 1 kg, as the engine's default mass
        fixture.friction = 0.4f;
        for (engine::Vector2 position : StartPositions(count)) {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.position.Set(position.x, position.y);
            def.angularDamping = 0.05f;
            b2Body* body = world.CreateBody(&def);
            body->CreateFixture(&fixture);
            bodies.push_back(body);
        }
    }
    void Step() {
        ++steps;
        const engine::Vector2 target = TargetAt(steps * static_cast<double>(STEP));
        for (b2Body* body : bodies) {
            const b2Vec2 position = body->GetPosition();
            const engine::Vector2 towards = (target - engine::Vector2(position.x, position.y)).Normalized();
            body->ApplyForceToCenter(PULL * body->GetMass() * b2Vec2(towards.x, towards.y), true);
        }
        world.Step(STEP, 8, 3);
    }
};

void BM_PhysicsStep(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    EngineScene engineScene(count);
    BareScene bareScene(count);
    // The engine's first frame starts the behaviours; from the next one every frame is one fixed
    // step with the pull, as the bare scene's steps are.
    engineScene.Step();
    bareScene.world.Step(STEP, 8, 3);
    ++bareScene.steps;
    for (int i = 0; i < WARM_UP_STEPS; ++i) {
        engineScene.Step();
        bareScene.Step();
    }
    using Clock = std::chrono::steady_clock;
    Clock::duration engineTime{}, bareTime{};
    for (auto _ : state) {
        const auto start = Clock::now();
        engineScene.Step();
        const auto between = Clock::now();
        bareScene.Step();
        const auto end = Clock::now();
        engineTime += between - start;
        bareTime += end - between;
    }
    const double engineMs = std::chrono::duration<double, std::milli>(engineTime).count();
    const double bareMs = std::chrono::duration<double, std::milli>(bareTime).count();
    state.counters["engine_ms"] = benchmark::Counter(engineMs, benchmark::Counter::kAvgIterations);
    state.counters["bare_ms"] = benchmark::Counter(bareMs, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = bareMs > 0 ? engineMs / bareMs : 0;
    state.counters["bodies"] = static_cast<double>(engineScene.physics.BodyCount());
    state.counters["contacts"] = bareScene.world.GetContactCount();
}
BENCHMARK(BM_PhysicsStep)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
