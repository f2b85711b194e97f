#pragma once
// Lets its object drift around the local position it had before its first frame, every frame, by
// 2D Perlin noise walked with game time: at most half of movementAmount from that place on each
// axis, depth unchanged. On a UI rectangle the local position is its anchored position. It notes
// ambient motion every frame (World::NoteAmbientMotion), so a window showing it keeps drawing at
// the gentle rate.
#include "engine/core/Behaviour.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

class TransformFloating : public engine::Behaviour {
public:
    // Total span of the drift along x and y, in local units.
    engine::Vector2 movementAmount{0, 0};
    // How fast the noise is walked along x and y (noise units per second).
    engine::Vector2 movementSpeed{0, 0};
    engine::Vector3 origin{0, 0, 0};
    // 0..1, drawn before the first frame so that objects drift differently.
    float randSeed = 0;

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Start() override;
    void Update() override;
};
