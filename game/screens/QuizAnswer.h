#pragma once
// One answer toggle of the quiz screen: the label that shows the answer, the toggle the player
// turns on, and the answer it stands for (set by the quiz screen when it builds the question).
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "engine/widgets/Toggle.h"
#include "game/core/Quiz.h"

namespace Crossway::UI {

class QuizAnswer : public engine::Behaviour {
public:
    engine::Ref<engine::Text> AnswerText;
    engine::Ref<engine::Toggle> Button;
    Quiz::QuestionAnswer QuestionAnswer;

    void Fields(engine::FieldVisitor& visitor) override;
};

}  // namespace Crossway::UI
