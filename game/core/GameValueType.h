#pragma once
// The three scored values; COUNT is a count, never a value that exists.
#include "engine/data/EnumInfo.h"

namespace Crossway {

ENGINE_ENUM(GameValueType, Friends = 0, Family = 1, Education = 2, COUNT = 3)

}  // namespace Crossway
