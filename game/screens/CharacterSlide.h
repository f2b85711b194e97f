#pragma once
// The select-and-confirm pattern's slide of the character rectangle, shared by the dilemma's answer
// options and the touching quiz: made where the slide begins (it notes the game time and where the
// rectangle stands), then stepped once a frame; each step puts the rectangle at the unclamped
// interpolation towards the target along the curve at elapsed / seconds, until the seconds are over.
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector3.h"

namespace engine {
class RectTransform;
}

namespace Crossway::UI {

class CharacterSlide {
public:
    CharacterSlide(engine::RectTransform& character, const engine::Vector3& target);
    // False, moving nothing, once more than seconds of game time have passed since the slide began.
    bool Step(float seconds, const engine::AnimationCurve& curve);

private:
    engine::RectTransform& character_;
    double start_;
    engine::Vector3 from_;
    engine::Vector3 target_;
};

}  // namespace Crossway::UI
