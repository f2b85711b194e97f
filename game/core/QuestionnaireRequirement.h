#pragma once
// Something the player must have done before the post questionnaire (a content asset): completed
// by the content that names it (a dilemma answered, a video that played to its end, a minigame
// left). The questionnaire screen clears it when it starts and reads it on every map opening.
#include "engine/data/Asset.h"
#include "engine/data/EnumInfo.h"

// Note the order differs from Sex: Female is 1, Male 2.
ENGINE_ENUM(GenderSpec, Both = 0, Female = 1, Male = 2)

class QuestionnaireRequirement : public engine::Asset {
public:
    bool hasBeenCompleted = false;
    GenderSpec genderSpecific = GenderSpec::Both;

    void Fields(engine::FieldVisitor& visitor) override;
};
