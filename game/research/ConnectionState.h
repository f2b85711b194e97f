#pragma once
// The state of a research database connection; messages show it by its name (Closed, Open, ...).
#include "engine/data/EnumInfo.h"

namespace Pellaro::SQLite {

ENGINE_ENUM(ConnectionState, Closed = 0, Open = 1, Connecting = 2, Executing = 3, Fetching = 4, Broken = 5)

}  // namespace Pellaro::SQLite
