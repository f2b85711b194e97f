/*
 * Stores the chosen scene name first, because LoadMainScene takes no argument.
 */
#include "game/core/ChapterSelector.h"

#include "game/core/ApplicationController.h"

void ChapterSelector::StartChapter(const std::string& chapter) {
    ApplicationController::mainSceneName = chapter;
    ApplicationController::LoadMainScene();
}
