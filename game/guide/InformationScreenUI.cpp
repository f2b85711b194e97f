/*
 * Fills a text label with a topic's wording and opens itself as a child screen, with the back
 * button wired once in Awake to the canvas controller's Back.
 */
#include "game/guide/InformationScreenUI.h"

#include "engine/base/Errors.h"
#include "engine/base/Log.h"
#include "engine/data/FieldVisitor.h"
#include "game/core/CanvasController.h"
#include "game/core/TopicInformation.h"

void InformationScreenUI::Awake() {
    // Set before the button check, so the screen counts as a child window even when no button is
    // set.
    ChildWindow = true;
    if (engine::Button* back = BackButton.Get()) {
        back->onClick.AddListener(*this, [] { Crossway::CanvasController::Back(); });
    } else {
        engine::Log::Warning("InformationScreenUI on '" + Path() + "': BackButton is not set, so the screen only closes with the back key");
    }
}

void InformationScreenUI::OpenInfoScreen(TopicInformation* topicInformation) {
    if (!topicInformation) {
        throw engine::ArgumentError("InformationScreenUI on '" + Path() + "': OpenInfoScreen needs topic information, not none");
    }
    // The text goes in before Open, so the screen never opens on the previous topic's words.
    if (engine::Text* text = InfoText.Get()) text->SetText(topicInformation->InformationText);
    Open();
}

void InformationScreenUI::Fields(engine::FieldVisitor& visitor) {
    Crossway::UI::GameScreen::Fields(visitor);
    visitor.Field("InfoText", InfoText);
    visitor.Field("BackButton", BackButton);
}
