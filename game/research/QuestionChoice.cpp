/*
 * Passes each field to the visitor under its own member name.
 */
#include "game/research/QuestionChoice.h"

#include "engine/data/FieldVisitor.h"

void QuestionChoice::Fields(engine::FieldVisitor& visitor) {
    visitor.Field("choiceText", choiceText);
    visitor.Field("isCorrect", isCorrect);
}
