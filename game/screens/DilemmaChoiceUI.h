#pragma once
// One answer option of the dilemma screen (also used by the touching quiz): its label shows the
// answer, it pops in and out by scaling its ScalesOnDilemmaDrag element, and every frame it lights
// up (and reads the answer out once) while the drag card would choose its side.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"
#include "engine/ui/Text.h"

class TextWithSpeech;

namespace Crossway {
class DilemmaChoice;
}

namespace Crossway::UI {

class ScalesOnDilemmaDrag;

class DilemmaChoiceUI : public engine::Behaviour {
public:
    // Seconds the option takes to pop in (drawn uniformly per opening) and to shrink away.
    static constexpr float OPEN_MIN_SECONDS = 0.3f;
    static constexpr float OPEN_MAX_SECONDS = 1.2f;
    static constexpr float CLOSE_SECONDS = 0.35f;

    // The label on this object; looked up when first needed (the option may get its answer before
    // it has started).
    engine::Ref<engine::Text> ChoiceText;
    // Run state: the speech record of the answer shown.
    ::TextWithSpeech* Text = nullptr;
    // Read from the label when the widget starts.
    engine::Color StartColor = engine::Color::white;
    // The label's colour while the card would choose this side; dark enough to read on a light plate.
    engine::Color ActiveColor{0.050980393f, 0.2784314f, 0.6313726f, 1.0f};
    bool LeftAnswer = false;
    engine::Ref<Crossway::UI::ScalesOnDilemmaDrag> ScalesOnDilemmaDrag;

    Crossway::DilemmaChoice* DilemmaChoice() const { return dilemmaChoice; }
    // Stores the answer, takes its speech record and writes its text (with the player's name in
    // place of the escape word) into the label. Throws MissingReferenceError without a label.
    void SetDilemmaChoice(Crossway::DilemmaChoice* choice);

    // Game-time routines. Both throw MissingReferenceError when ScalesOnDilemmaDrag is not set.
    engine::Routine OpenChoice(float wait);
    engine::Routine CloseChoice();
    // Disables the scaler and sets its scale to zero at once; throws like OpenChoice.
    void DeactivateChoice();
    // Submits this option's answer to the game manager; throws InvalidOperationError while the
    // option shows no answer.
    void ClickedOption();

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Start() override;
    void Update() override;

private:
    engine::Text& Label();

    Crossway::DilemmaChoice* dilemmaChoice = nullptr;
    bool highlighted_ = false;
};

}  // namespace Crossway::UI
