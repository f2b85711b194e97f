/*
 * Collects sampled values in two lists, mixes two such poses into a third and writes the result to
 * the objects. Setting a target again only appends: the finders search from the back and Apply
 * writes from the front, so both let the last entry win.
 */
#include "engine/animation/AnimationPose.h"

#include "engine/animation/PropertyAccess.h"
#include "engine/core/SceneObject.h"

namespace engine {

void AnimationPose::Clear() {
    values_.clear();
    sprites_.clear();
}

void AnimationPose::Set(SceneObject& object, AnimationProperty property, float value) {
    values_.push_back({&object, property, value});
}

void AnimationPose::SetSprite(SceneObject& object, Sprite* sprite) { sprites_.push_back({&object, sprite}); }

// The result points into values_, so it is good only until the pose is next changed.
const float* AnimationPose::Find(const SceneObject* object, AnimationProperty property) const {
    for (auto it = values_.rbegin(); it != values_.rend(); ++it) {
        if (it->object == object && it->property == property) return &it->value;
    }
    return nullptr;
}

const AnimationPose::SpriteValue* AnimationPose::FindSprite(const SceneObject* object) const {
    for (auto it = sprites_.rbegin(); it != sprites_.rend(); ++it) {
        if (it->object == object) return &*it;
    }
    return nullptr;
}

void AnimationPose::Blend(const AnimationPose& from, const AnimationPose& base, const AnimationPose& to, float weight,
                          AnimationPose& out) {
    // Cleared before the inputs are read, so out must not be one of them.
    out.Clear();
    const bool switched = weight > 0.5f;
    for (const Value& target : to.values_) {
        const float* start = from.Find(target.object, target.property);
        if (!start) start = base.Find(target.object, target.property);
        if (!start) {
            out.values_.push_back(target);
        } else if (PropertyAccess::IsDiscrete(target.property)) {
            out.values_.push_back({target.object, target.property, switched ? target.value : *start});
        } else {
            // From 10 to 20 at weight 0.25 this gives 12.5.
            out.values_.push_back({target.object, target.property, *start + (target.value - *start) * weight});
        }
    }
    for (const SpriteValue& target : to.sprites_) {
        if (switched) {
            out.sprites_.push_back(target);
        } else if (const SpriteValue* shown = from.FindSprite(target.object)) {
            // Sprites do not consult base: one that only `to` holds is left out until the switch,
            // and the object keeps what it shows.
            out.sprites_.push_back(*shown);
        }
    }
}

void AnimationPose::Apply() const {
    for (const Value& value : values_) PropertyAccess::Write(*value.object, value.property, value.value);
    for (const SpriteValue& sprite : sprites_) PropertyAccess::WriteSprite(*sprite.object, sprite.sprite);
}

}  // namespace engine
