#pragma once
// The languages texts are written and spoken in.
#include "engine/data/EnumInfo.h"

ENGINE_ENUM(Language, English = 0, Krio = 1)
