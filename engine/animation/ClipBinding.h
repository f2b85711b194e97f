#pragma once
// A clip's tracks found on one animated object: each track's path resolved to the object it moves,
// once, when a player starts the clip. Tracks that name no object, or a property their object
// cannot take, are left out and described in Problems (each with a key that is the same for the
// same track every time, so a player warns about it once). Objects destroyed since binding are
// skipped when sampling.
#include <cstddef>
#include <string>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/core/Ref.h"

namespace engine {

class AnimationPose;
class SceneObject;

class ClipBinding {
public:
    struct Problem {
        size_t key = 0;
        std::string message;
    };

    ClipBinding(const AnimationClip& clip, SceneObject& root);

    const AnimationClip& Clip() const { return *clip_; }
    const std::vector<Problem>& Problems() const { return problems_; }

    // Adds every bound track's value at a clip time (already wrapped) to the pose.
    void Evaluate(float time, AnimationPose& pose) const;
    // Adds what every bound target shows now, for the same targets Evaluate writes.
    void Capture(AnimationPose& pose) const;

private:
    struct BoundCurve {
        Ref<SceneObject> object;
        const ClipCurve* track = nullptr;
    };
    struct BoundSprites {
        Ref<SceneObject> object;
        const SpriteTrack* track = nullptr;
    };

    const AnimationClip* clip_;
    std::vector<BoundCurve> curves_;
    std::vector<BoundSprites> sprites_;
    std::vector<Problem> problems_;
};

}  // namespace engine
