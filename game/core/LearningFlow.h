#pragma once
// One map step that lets the player pick among several locations (a content asset).
#include <string>
#include <vector>

#include "engine/data/Asset.h"
#include "engine/data/FieldVisitor.h"
#include "game/core/IOpenableContent.h"

namespace engine {
class PackCheckContext;
}

namespace Crossway {

class LearningFlow : public engine::Asset, public IOpenableContent {
public:
    class LearningLocationOption : public IOpenableContent {
    public:
        LocationType Location = LocationType::Home;
        std::string LocationChoiceText;
        engine::Asset* LocationOpen = nullptr;

        LocationType GetLocation() const override { return Location; }
        std::string OpenText() const override { return LocationChoiceText; }
        // Opens LocationOpen after 2 s and after any walk on the map; an empty LocationOpen warns and
        // opens nothing.
        void Open() override;
        IOpenableContent* OpenAfter() const override { return nullptr; }
        void Fields(engine::FieldVisitor& visitor);
    };

    std::string MapChoiceText;
    std::vector<LearningLocationOption> LearningLocationOptions;

    LocationType GetLocation() const override { return LocationType::Map; }
    std::string OpenText() const override { return ""; }
    // Opens the map with this flow's locations.
    void Open() override;
    IOpenableContent* OpenAfter() const override { return nullptr; }

    void Fields(engine::FieldVisitor& visitor) override;

    // Each option of each flow opens content that can be opened, at a location with an icon on
    // every chapter map.
    static void CheckPack(const engine::PackCheckContext& context);
};

}  // namespace Crossway
