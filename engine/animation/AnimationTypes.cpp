/*
 * Hands the clip asset and both player components to the shared TypeRegistry in one call, so
 * content can name them as types.
 */
#include "engine/animation/AnimationTypes.h"

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/data/TypeRegistry.h"

namespace engine {

void RegisterAnimationTypes() {
    TypeRegistry& registry = TypeRegistry::Instance();
    registry.RegisterAsset<AnimationClip>();
    registry.RegisterComponent<Animation>();
    registry.RegisterComponent<Animator>();
}

}  // namespace engine
