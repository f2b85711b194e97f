// One physics frame of the uterus minigame with 300 sperm chasing the egg inside an octagonal wall,
// at the minigame's 100 world units a metre and without gravity. The same scene runs twice in
// lockstep:
//   through the game: the egg with its PlayerController (the camera follow every step), the
//     SemenManager spawning the sperm from its template (Semen, Rigidbody2D, CircleCollider2D), and
//     each Semen's FixedUpdate pushing towards the egg every SemenManager::MoveTime seconds and
//     turning to face its way; one World::Step runs exactly one fixed step;
//   on Box2D alone: the same bodies, shapes, materials, start velocities and speeds, the same pushes
//     and turns written straight on the b2Bodies, the same camera arithmetic, then b2World::Step.
//     The wall is solid from both sides in the game, so it is built here as the game's edge collider
//     builds it: the loop in each direction, since one Box2D chain collides from one side only.
// The egg is not tagged "Player", so no sperm fertilises it and the scene stays the same size.
//   game_ms, bare_ms  time of one frame, averaged over the iterations
//   ratio             game / bare (the goal is at most 1.25)
//   contacts, game_contacts  Box2D's contacts at the end in the bare and the game scene
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <vector>

#include "app/common/AllTypes.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/AnimationCurve.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/testing/HeadlessRunner.h"
#include "game/minigames/uterus/PlayerController.h"
#include "game/minigames/uterus/Semen.h"
#include "game/minigames/uterus/SemenManager.h"

namespace {

using Crossway::UterusMinigame::PlayerController;
using Crossway::UterusMinigame::Semen;
using Crossway::UterusMinigame::SemenManager;

constexpr int SPERM = 300;
constexpr float STEP = 0.02f;
constexpr float UNITS_PER_METRE = 100;
constexpr int WARM_UP_STEPS = 50;
// As the bundled scene authors them (world units, kilograms).
constexpr float EGG_RADIUS = 36;
constexpr float EGG_MASS = 10;
constexpr float EGG_DRAG = 1.5f;
constexpr float EGG_BOUNCINESS = 0.3f;
constexpr float EGG_FRICTION = 0.1f;
constexpr float SPERM_RADIUS = 8;
constexpr float SPERM_OFFSET = 14;
constexpr float SPERM_MASS = 1.5f;
constexpr float SPERM_DRAG = 0.8f;
constexpr float SPERM_BOUNCINESS = 0.2f;
constexpr float SPERM_FRICTION = 0.1f;
constexpr float ANGULAR_DRAG = 0.05f;
constexpr float WALL_RADIUS = 900;
constexpr float SPACING = 24;
constexpr float RADIANS_TO_DEGREES = 57.29578f;
const engine::Vector2 EGG_START{0, 300};
const engine::Vector2 SPERM_CENTRE{0, -400};

std::vector<engine::Vector2> SpermPositions() {
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(SPERM))));
    const float origin = -0.5f * SPACING * static_cast<float>(side - 1);
    std::vector<engine::Vector2> positions;
    for (int i = 0; i < SPERM; ++i) {
        positions.push_back({SPERM_CENTRE.x + origin + SPACING * static_cast<float>(i % side),
                             SPERM_CENTRE.y + origin + SPACING * static_cast<float>(i / side)});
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

// --- Through the game ---

struct GameScene {
    engine::HeadlessRunner runner{STEP};
    engine::PhysicsSystem physics{runner.GetWorld()};
    PlayerController* egg = nullptr;
    std::vector<Semen*> sperm;

    GameScene() {
        RegisterAllTypes();
        physics.SetGravity({0, 0});
        physics.SetUnitsPerMetre(UNITS_PER_METRE);
        engine::SceneObject& view = runner.CreateObject("Camera");
        view.GetTransform().SetPosition({0, 0, -10});
        view.AddComponent<engine::Camera>();
        runner.CreateObject("Walls").AddComponent<engine::EdgeCollider2D>().SetPoints(Wall());

        engine::SceneObject& eggObject = runner.CreateObject("Egg");
        eggObject.GetTransform().SetPosition({EGG_START.x, EGG_START.y, 0});
        auto& eggBody = eggObject.AddComponent<engine::Rigidbody2D>();
        eggBody.SetGravityScale(0);
        eggBody.SetMass(EGG_MASS);
        eggBody.SetLinearDrag(EGG_DRAG);
        eggBody.SetFixedRotation(true);
        auto& eggShape = eggObject.AddComponent<engine::CircleCollider2D>();
        eggShape.SetRadius(EGG_RADIUS);
        eggShape.SetBounciness(EGG_BOUNCINESS);
        eggShape.SetFriction(EGG_FRICTION);
        egg = &eggObject.AddComponent<PlayerController>();
        egg->CharacterBody.Reset(&eggBody);

        engine::SceneObject& managerObject = runner.CreateObject("SemenManager");
        managerObject.SetActive(false);
        SemenManager& manager = managerObject.AddComponent<SemenManager>();
        manager.Player.Reset(egg);
        manager.MinMoveSpeed = 20;
        manager.MaxMoveSpeed = 24;
        manager.SpawnFalloff = engine::AnimationCurve::Constant(0, 1, 1);
        engine::SceneObject& templateObject = runner.CreateObject("Sperm", &managerObject);
        templateObject.SetActive(false);
        auto& body = templateObject.AddComponent<engine::Rigidbody2D>();
        body.SetGravityScale(0);
        body.SetMass(SPERM_MASS);
        body.SetLinearDrag(SPERM_DRAG);
        body.SetFixedRotation(true);
        auto& shape = templateObject.AddComponent<engine::CircleCollider2D>();
        shape.SetRadius(SPERM_RADIUS);
        shape.SetOffset({SPERM_OFFSET, 0});
        shape.SetBounciness(SPERM_BOUNCINESS);
        shape.SetFriction(SPERM_FRICTION);
        Semen& semen = templateObject.AddComponent<Semen>();
        semen.PhysicsBody.Reset(&body);
        manager.EnemyTemplate.Reset(&semen);
        managerObject.SetActive(true);

        for (engine::Vector2 at : SpermPositions()) {
            templateObject.GetTransform().SetPosition({at.x, at.y, 0});
            Semen* spawned = manager.Spawn();
            spawned->GetTransform().SetPosition({at.x, at.y, 0});
            sperm.push_back(spawned);
        }
    }
    void Step() { runner.Step(); }
};

// --- Box2D alone ---

struct BareSperm {
    b2Body* body;
    float speed;
    float lastMove = std::numeric_limits<float>::lowest();
};

struct BareScene {
    b2World world{b2Vec2(0, 0)};
    b2Body* egg = nullptr;
    std::vector<BareSperm> sperm;
    b2Vec2 camera{0, 0};
    long long steps = 0;

    static b2Vec2 Metres(engine::Vector2 units) { return {units.x / UNITS_PER_METRE, units.y / UNITS_PER_METRE}; }

    static void SetMass(b2Body* body, float kilograms) {
        b2MassData data;
        body->GetMassData(&data);
        data.I *= kilograms / data.mass;
        data.mass = kilograms;
        body->SetMassData(&data);
    }

    // The game scene's bodies as they stand after its spawns: positions, velocities and speeds.
    explicit BareScene(const GameScene& game) {
        const b2BodyDef wallDef;
        b2Body* wall = world.CreateBody(&wallDef);
        std::vector<b2Vec2> corners;
        const std::vector<engine::Vector2> octagon = Wall();
        for (size_t i = 0; i + 1 < octagon.size(); ++i) corners.push_back(Metres(octagon[i]));
        for (int pass = 0; pass < 2; ++pass) {
            if (pass == 1) std::reverse(corners.begin(), corners.end());
            b2ChainShape chain;
            chain.CreateLoop(corners.data(), static_cast<int32>(corners.size()));
            wall->CreateFixture(&chain, 0);
        }

        b2BodyDef eggDef;
        eggDef.type = b2_dynamicBody;
        eggDef.position = Metres(EGG_START);
        eggDef.linearDamping = EGG_DRAG;
        eggDef.angularDamping = ANGULAR_DRAG;
        eggDef.fixedRotation = true;
        egg = world.CreateBody(&eggDef);
        b2CircleShape eggCircle;
        eggCircle.m_radius = EGG_RADIUS / UNITS_PER_METRE;
        b2FixtureDef eggFixture;
        eggFixture.shape = &eggCircle;
        eggFixture.density = 1;
        eggFixture.friction = EGG_FRICTION;
        eggFixture.restitution = EGG_BOUNCINESS;
        egg->CreateFixture(&eggFixture);
        SetMass(egg, EGG_MASS);

        b2CircleShape circle;
        circle.m_radius = SPERM_RADIUS / UNITS_PER_METRE;
        circle.m_p.Set(SPERM_OFFSET / UNITS_PER_METRE, 0);
        b2FixtureDef fixture;
        fixture.shape = &circle;
        fixture.density = 1;
        fixture.friction = SPERM_FRICTION;
        fixture.restitution = SPERM_BOUNCINESS;
        for (const Semen* semen : game.sperm) {
            const engine::Rigidbody2D& from = *semen->PhysicsBody.Get();
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.position = Metres(from.Position());
            def.linearVelocity = Metres(from.Velocity());
            def.linearDamping = SPERM_DRAG;
            def.angularDamping = ANGULAR_DRAG;
            def.fixedRotation = true;
            b2Body* body = world.CreateBody(&def);
            body->CreateFixture(&fixture);
            SetMass(body, SPERM_MASS);
            sperm.push_back({body, semen->Speed});
        }
    }

    // What the game's behaviours do in one fixed step, then the step.
    void Step() {
        ++steps;
        const float now = static_cast<float>(steps) * STEP;
        const b2Vec2 eggAt = egg->GetPosition();
        for (BareSperm& one : sperm) {
            const b2Vec2 at = one.body->GetPosition();
            if (one.lastMove < now - static_cast<float>(SemenManager::MoveTime)) {
                b2Vec2 towards = eggAt - at;
                towards.Normalize();
                const float force = one.speed * one.speed * one.speed * SemenManager::PlayerChaseIncrease / UNITS_PER_METRE;
                one.body->ApplyForceToCenter(force * towards, true);
                one.lastMove = now;
            }
            const b2Vec2 velocity = one.body->GetLinearVelocity();
            if (velocity.LengthSquared() > 0) one.body->SetTransform(at, std::atan2(velocity.y, velocity.x));
        }
        b2Vec2 towardsEgg = UNITS_PER_METRE * eggAt - camera;
        towardsEgg.Normalize();
        camera += 5 * towardsEgg;
        world.Step(STEP, engine::PhysicsSystem::VELOCITY_ITERATIONS, engine::PhysicsSystem::POSITION_ITERATIONS);
    }
};

void BM_UterusFrame(benchmark::State& state) {
    GameScene gameScene;
    // The game's first frame starts the behaviours and pushes every sperm once; from then on every
    // frame is one fixed step, as each of the bare scene's steps is.
    BareScene bareScene(gameScene);
    gameScene.Step();
    bareScene.Step();
    for (int i = 0; i < WARM_UP_STEPS; ++i) {
        gameScene.Step();
        bareScene.Step();
    }
    using Clock = std::chrono::steady_clock;
    Clock::duration gameTime{}, bareTime{};
    for (auto _ : state) {
        const auto start = Clock::now();
        gameScene.Step();
        const auto between = Clock::now();
        bareScene.Step();
        const auto end = Clock::now();
        gameTime += between - start;
        bareTime += end - between;
    }
    const double gameMs = std::chrono::duration<double, std::milli>(gameTime).count();
    const double bareMs = std::chrono::duration<double, std::milli>(bareTime).count();
    state.counters["game_ms"] = benchmark::Counter(gameMs, benchmark::Counter::kAvgIterations);
    state.counters["bare_ms"] = benchmark::Counter(bareMs, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = bareMs > 0 ? gameMs / bareMs : 0;
    state.counters["bodies"] = static_cast<double>(gameScene.physics.BodyCount());
    state.counters["contacts"] = bareScene.world.GetContactCount();
    state.counters["game_contacts"] = gameScene.physics.ContactCount();
}
BENCHMARK(BM_UterusFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
