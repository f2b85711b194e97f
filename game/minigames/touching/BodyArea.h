#pragma once
// The body areas a touching question is about and a marking is drawn on.
#include "engine/data/EnumInfo.h"

namespace Crossway::GoodTouchBadTouch {

ENGINE_ENUM(BodyArea, Head = 0, Shoulder = 1, UpperBody = 2, Stomach = 3, LowerBody = 4, Hands = 5)

}  // namespace Crossway::GoodTouchBadTouch
