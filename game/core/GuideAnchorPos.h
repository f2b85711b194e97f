#pragma once
// Where the guiding character stands on screen.
#include "engine/data/EnumInfo.h"

ENGINE_ENUM(GuideAnchorPos, Left = 0, Middle = 1, Right = 2)
