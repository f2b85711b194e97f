#pragma once
// A child screen that shows a dilemma's topic information as plain text (no speech); its back
// button goes back through the screen manager. Opened by the dilemma screen's information button.
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "engine/widgets/Button.h"
#include "game/screens/GameScreen.h"

class TopicInformation;

class InformationScreenUI : public Crossway::UI::GameScreen {
public:
    engine::Ref<engine::Text> InfoText;
    engine::Ref<engine::Button> BackButton;

    // Shows the topic's InformationText and opens the screen; nullptr is refused with ArgumentError
    // before anything opens.
    void OpenInfoScreen(TopicInformation* topicInformation);

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;
};
