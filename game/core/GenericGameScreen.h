#pragma once
// Content that opens a screen the screen manager knows by name (a content asset).
#include <string>

#include "engine/data/Asset.h"
#include "game/core/IOpenableContent.h"

namespace engine {
class PackCheckContext;
}

class GenericGameScreen : public engine::Asset, public Crossway::IOpenableContent {
public:
    Crossway::LocationType _location = Crossway::LocationType::Home;
    std::string _gameScreenToOpen;

    Crossway::LocationType GetLocation() const override { return _location; }
    std::string OpenText() const override { return ""; }
    void Open() override;
    Crossway::IOpenableContent* OpenAfter() const override { return nullptr; }

    void Fields(engine::FieldVisitor& visitor) override;

    // Each names a screen the screen manager knows, and every chapter scene's CanvasController
    // has that screen set.
    static void CheckPack(const engine::PackCheckContext& context);
};
