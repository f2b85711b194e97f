/*
 * Hands the completed flag and the gender setting to a field visitor by name.
 */
#include "game/core/QuestionnaireRequirement.h"

#include "engine/data/FieldVisitor.h"

void QuestionnaireRequirement::Fields(engine::FieldVisitor& visitor) {
    visitor.Field("hasBeenCompleted", hasBeenCompleted);
    visitor.Field("genderSpecific", genderSpecific);
}
