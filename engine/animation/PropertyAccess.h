#pragma once
// Reads and writes the values clips animate on one scene object (see AnimationProperty for where
// each goes). Supports says whether the object has what the property needs; Read and Write on an
// object that lacks it read 0 and write nothing.
#include "engine/animation/AnimationClip.h"

namespace engine {

class SceneObject;
class Sprite;

class PropertyAccess {
public:
    static bool Supports(const SceneObject& object, AnimationProperty property);
    // What the property needs ("Image"), for messages.
    static const char* Requirement(AnimationProperty property);
    static float Read(const SceneObject& object, AnimationProperty property);
    static void Write(SceneObject& object, AnimationProperty property, float value);

    // Sprites go to the object's Image, else its SpriteRenderer.
    static bool SupportsSprite(const SceneObject& object);
    static void WriteSprite(SceneObject& object, Sprite* sprite);

    // Properties whose value is on or off, blended by switching rather than mixing.
    static bool IsDiscrete(AnimationProperty property) { return property == AnimationProperty::Active; }
};

}  // namespace engine
