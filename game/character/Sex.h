#pragma once
// The sex of the player, of a voice and of a guide.
#include "engine/data/EnumInfo.h"

ENGINE_ENUM(Sex, Male = 0, Female = 1, Other = 2)
