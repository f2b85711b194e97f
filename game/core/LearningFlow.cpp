#include "game/core/LearningFlow.h"

#include "engine/base/Log.h"
#include "engine/data/Asset.h"
#include "game/core/CanvasController.h"
#include "game/core/GameManager.h"

namespace Crossway {

void LearningFlow::LearningLocationOption::Open() {
    IOpenableContent* content = IOpenableContent::From(LocationOpen, "LocationOpen");
    if (!content) {
        engine::Log::Warning("The learning location " + engine::EnumName(Location) + " (\"" + LocationChoiceText +
                             "\") has no LocationOpen: nothing opens");
        return;
    }
    GameManager::OpenContent(content, 2.0f);
}

void LearningFlow::LearningLocationOption::Fields(engine::FieldVisitor& visitor) {
    visitor.Field("Location", Location);
    visitor.Field("LocationChoiceText", LocationChoiceText);
    visitor.Field("LocationOpen", LocationOpen);
}

void LearningFlow::Open() { CanvasController::OpenMap(this); }

void LearningFlow::Fields(engine::FieldVisitor& visitor) {
    visitor.Field("MapChoiceText", MapChoiceText);
    visitor.Field("LearningLocationOptions", LearningLocationOptions);
}

}  // namespace Crossway
