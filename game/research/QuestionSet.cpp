/*
 * Passes each field to the visitor under its member name, the choices as a whole list.
 */
#include "game/research/QuestionSet.h"

#include "engine/data/FieldVisitor.h"

void QuestionSet::Fields(engine::FieldVisitor& visitor) {
    visitor.Field("questionType", questionType);
    visitor.Field("question", question);
    visitor.Field("choices", choices);
    visitor.Field("identifier", identifier);
}
