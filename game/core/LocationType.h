#pragma once
// Where content happens; also the key of the map's location icons.
#include "engine/data/EnumInfo.h"

namespace Crossway {

ENGINE_ENUM(LocationType, Home = 0, School = 1, Hospital = 2, Neighbourhood = 3, Market = 4, Church = 5, Map = 6,
            Mosque = 7, CommunityCenter = 8, COUNT = 9)

}  // namespace Crossway
