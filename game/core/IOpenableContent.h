#pragma once
// Content the map, the game manager and the video screen open without knowing its kind.
#include <string>

#include "game/core/LocationType.h"

namespace engine {
class Asset;
}

namespace Crossway {

class IOpenableContent {
public:
    virtual ~IOpenableContent() = default;
    // Which map icon offers it.
    virtual LocationType GetLocation() const = 0;
    // What the tapped icon writes into its description line.
    virtual std::string OpenText() const = 0;
    virtual void Open() = 0;
    // What opens when it has finished, or nullptr.
    virtual IOpenableContent* OpenAfter() const = 0;

    // The content an authored field (named fieldName) holds, as openable content; nullptr for an empty
    // field. Throws InvalidCastError naming the asset and the field when the asset cannot be opened.
    static IOpenableContent* From(engine::Asset* asset, const char* fieldName);
};

}  // namespace Crossway
