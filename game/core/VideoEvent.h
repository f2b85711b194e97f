#pragma once
// A short video as content (a content asset): plays on the video screen, then opens what follows.
#include "engine/data/Asset.h"
#include "engine/data/MediaAsset.h"
#include "game/core/IOpenableContent.h"

class QuestionnaireRequirement;

namespace engine {
class PackCheckContext;
}

namespace Crossway {

class VideoEvent : public engine::Asset, public IOpenableContent {
public:
    engine::VideoClip* Video = nullptr;
    LocationType Location = LocationType::Home;
    engine::Asset* OpensAfter = nullptr;
    QuestionnaireRequirement* completesRequirement = nullptr;

    LocationType GetLocation() const override { return Location; }
    std::string OpenText() const override { return ""; }
    void Open() override;
    // OpensAfter as openable content, nullptr when empty.
    IOpenableContent* OpenAfter() const override;

    void Fields(engine::FieldVisitor& visitor) override;

    // What each video opens after it can be opened.
    static void CheckPack(const engine::PackCheckContext& context);
};

}  // namespace Crossway
