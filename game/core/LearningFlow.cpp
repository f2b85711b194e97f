/*
 * Carries the player's choice of location from the map to the content behind it. The flow's Open
 * hands the flow to the map; an option's Open resolves its asset and passes it to
 * GameManager::OpenContent, which does the waiting. CheckPack goes over the same options ahead of
 * play.
 */
#include "game/core/LearningFlow.h"

#include "engine/base/Log.h"
#include "engine/data/Asset.h"
#include "engine/data/JsonText.h"
#include "engine/data/PackCheck.h"
#include "game/core/ChapterScene.h"
#include "game/core/CanvasController.h"
#include "game/core/GameManager.h"

namespace Crossway {

void LearningFlow::LearningLocationOption::Open() {
    // From returns null only for an empty field and throws for an asset that cannot be opened, so
    // the warning below covers just the empty case.
    IOpenableContent* content = IOpenableContent::From(LocationOpen, "LocationOpen");
    if (!content) {
        engine::Log::Warning("The learning location " + engine::EnumName(Location) + " (\"" + LocationChoiceText +
                             "\") has no LocationOpen: nothing opens");
        return;
    }
    // Returns before the content opens. If a walk on the map lasts 3 s, the content waits for its
    // end, not just for the 2 s.
    GameManager::OpenContent(content, 2.0f);
}

void LearningFlow::LearningLocationOption::Fields(engine::FieldVisitor& visitor) {
    visitor.Field("Location", Location);
    visitor.Field("LocationChoiceText", LocationChoiceText);
    visitor.Field("LocationOpen", LocationOpen);
}

void LearningFlow::Open() { CanvasController::OpenMap(this); }

void LearningFlow::CheckPack(const engine::PackCheckContext& context) {
    const std::vector<ChapterScene> chapters = ChapterScene::All(context);
    for (const LearningFlow* flow : context.AssetsOf<LearningFlow>()) {
        for (size_t i = 0; i < flow->LearningLocationOptions.size(); ++i) {
            const LearningLocationOption& option = flow->LearningLocationOptions[i];
            // Points at one array entry, such as /LearningLocationOptions/1 for the second option;
            // field names are appended to it.
            const std::string path = engine::JsonText::Pointer("/LearningLocationOptions", i);
            if (!option.LocationOpen) {
                context.Report(*flow, path + "/LocationOpen",
                               "the option at " + engine::EnumName(option.Location) +
                                   " opens nothing: set LocationOpen to the content the location opens");
            }
            // Accepts an empty field, so the one reported above is not reported twice.
            IOpenableContent::CheckField(context, *flow, path + "/LocationOpen", option.LocationOpen, "LocationOpen");
            // Runs whatever LocationOpen holds, so one option can be reported for both its content
            // and its location.
            for (const ChapterScene& chapter : chapters) {
                chapter.CheckMapIcon(context, *flow, path + "/Location", option.Location, "the flow offers a location at");
            }
        }
    }
}

void LearningFlow::Fields(engine::FieldVisitor& visitor) {
    visitor.Field("MapChoiceText", MapChoiceText);
    visitor.Field("LearningLocationOptions", LearningLocationOptions);
}

}  // namespace Crossway
