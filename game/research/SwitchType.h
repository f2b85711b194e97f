#pragma once
// Which way a questionnaire page slide goes.
#include "engine/data/EnumInfo.h"

ENGINE_ENUM(SwitchType, Next = 0, Previous = 1)
