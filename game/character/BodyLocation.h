#pragma once
// The picture parts of a puppet.
#include "engine/data/EnumInfo.h"

ENGINE_ENUM(BodyLocation, Head = 0, Torso = 1, UpperRightArm = 2, UpperLeftArm = 3, LowerRgtArm = 4, LowerLftArm = 5,
            Waist = 6, ThighLft = 7, ThighRgt = 8, LegLft = 9, LegRgt = 10)
