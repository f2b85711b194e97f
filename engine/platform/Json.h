#pragma once
// The JSON library as the platform files and their tests include it. With JSON_DIAGNOSTICS on, g++ 12
// reports a false -Warray-bounds inside the library's own parent-tracking code; it is silenced for
// the library's lines only, so warnings in our code still show.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
#include <nlohmann/json.hpp>
#pragma GCC diagnostic pop
