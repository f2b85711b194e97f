/*
 * Hands the fields of one answer toggle to the field visitor after the base class's own; only
 * Button is marked as required.
 */
#include "game/screens/QuizAnswer.h"

#include "engine/data/FieldVisitor.h"

namespace Crossway::UI {

void QuizAnswer::Fields(engine::FieldVisitor& visitor) {
    engine::Behaviour::Fields(visitor);
    visitor.Field("AnswerText", AnswerText);
    visitor.Field("Button", Button, engine::Required);
    visitor.Field("QuestionAnswer", QuestionAnswer);
}

}  // namespace Crossway::UI
