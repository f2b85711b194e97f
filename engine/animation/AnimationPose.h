#pragma once
// The values one or more clips give their targets at one moment: property values and sprites per
// object, collected by sampling and written by Apply. Later entries for the same target win. The
// object pointers are only good while the frame that built the pose runs.
#include <vector>

#include "engine/animation/AnimationClip.h"

namespace engine {

class SceneObject;
class Sprite;

class AnimationPose {
public:
    struct Value {
        SceneObject* object = nullptr;
        AnimationProperty property = AnimationProperty::PositionX;
        float value = 0;
    };
    struct SpriteValue {
        SceneObject* object = nullptr;
        Sprite* sprite = nullptr;
    };

    void Clear();
    void Set(SceneObject& object, AnimationProperty property, float value);
    void SetSprite(SceneObject& object, Sprite* sprite);
    // The last value set for the target, or nullptr.
    const float* Find(const SceneObject* object, AnimationProperty property) const;
    const SpriteValue* FindSprite(const SceneObject* object) const;
    const std::vector<Value>& Values() const { return values_; }
    const std::vector<SpriteValue>& Sprites() const { return sprites_; }

    // The pose part way (weight 0..1) from one clip's pose to another's, into out. Targets both
    // poses hold mix; targets only `to` holds mix from their value in `base` (what they showed
    // when the change began; targets missing there take `to` as it is); targets only `from` holds
    // are left out, so they keep what they show. On/off values and sprites switch to `to` once the
    // weight passes 0.5.
    static void Blend(const AnimationPose& from, const AnimationPose& base, const AnimationPose& to, float weight,
                      AnimationPose& out);

    void Apply() const;

private:
    std::vector<Value> values_;
    std::vector<SpriteValue> sprites_;
};

}  // namespace engine
