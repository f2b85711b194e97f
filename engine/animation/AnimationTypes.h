#pragma once
// Registers the animation types under the names content files use in "type": the "AnimationClip"
// asset and the "Animation" and "Animator" components. Their enums (ClipWrapMode,
// AnimationProperty) are declared with ENGINE_ENUM and read by name wherever they appear.
namespace engine {
void RegisterAnimationTypes();
}  // namespace engine
