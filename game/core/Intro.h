#pragma once
// The intro scene's buttons: each loads a named scene at once, without the loading screen; and the
// Continue button, shown at the intro's start only when a saved game can be continued and named
// after its character. A saved game
// that cannot be read is moved aside at that start and _messageText says so.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"

class Intro : public engine::Behaviour {
public:
    // The Continue button's label, followed by the saved character's name.
    static constexpr const char* CONTINUE_LABEL = "Continue";
    static constexpr const char* DAMAGED_MESSAGE = "The saved game could not be opened. Start the chapter again.";

    // Queues the load for the end of this frame; an unknown name throws ArgumentError.
    void LoadScene(const std::string& name);
    // Loads the saved game's chapter behind the loading screen and continues it there; when the
    // file has gone bad since the intro started, hides the button and shows the message instead.
    void ContinueGame();

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Start() override;

private:
    void ShowContinue(bool shown, bool damaged, const std::string& name = {});

    // All optional.
    engine::Ref<engine::SceneObject> _continueButton;
    engine::Ref<engine::Text> _continueLabel;
    engine::Ref<engine::Text> _messageText;
};
