/*
 * Places the object at a noise offset from the origin that Start records. Each frame computes the
 * position afresh from game time, so no error builds up, but a move made by other code is
 * overwritten at the next Update.
 */
#include "game/anim/TransformFloating.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/FieldVisitor.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "game/anim/UiPosition.h"

void TransformFloating::Start() {
    origin = UiPosition::Local(GetTransform());
    randSeed = engine::Random::Value();
}

void TransformFloating::Update() {
    engine::World::Current().NoteAmbientMotion();
    const float t = static_cast<float>(engine::Time::GameTime());
    const float nx = engine::Mathf::PerlinNoise(t * movementSpeed.x, randSeed);
    // The arguments are swapped against the line above; in the same order, equal speeds would give
    // equal values and a purely diagonal drift.
    const float ny = engine::Mathf::PerlinNoise(randSeed, t * movementSpeed.y);
    // Subtracting half the span centres the drift: with an amount of 10, noise 0.8 gives 8 - 5 =
    // 3.
    UiPosition::SetLocal(GetTransform(), origin + engine::Vector3(nx * movementAmount.x - movementAmount.x / 2,
                                                                  ny * movementAmount.y - movementAmount.y / 2, 0));
}

void TransformFloating::Fields(engine::FieldVisitor& visitor) {
    engine::Behaviour::Fields(visitor);
    visitor.Field("movementAmount", movementAmount);
    visitor.Field("movementSpeed", movementSpeed);
}
