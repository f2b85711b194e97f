#pragma once
// Content the map, the game manager and the video screen open without knowing its kind.
#include <string>

#include "game/core/LocationType.h"

namespace engine {
class Asset;
class PackCheckContext;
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
    // The same rule for the pack check: reports, at path inside owner, a field that holds an asset
    // that cannot be opened.
    static void CheckField(const engine::PackCheckContext& context, const engine::Asset& owner, const std::string& path,
                           const engine::Asset* held, const char* fieldName);
};

}  // namespace Crossway
