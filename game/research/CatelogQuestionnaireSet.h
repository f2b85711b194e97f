#pragma once
// The research questionnaire (a content asset): its catalogues of questions and the requirements
// that gate the post questionnaire.
#include <vector>

#include "engine/data/Asset.h"
#include "game/research/QuestionSet.h"
#include "game/research/QuestionSetCatelog.h"

class QuestionnaireRequirement;

class CatelogQuestionnaireSet : public engine::Asset {
public:
    std::vector<QuestionnaireRequirement*> requirements;
    std::vector<QuestionSetCatelog> questionCatelogs;

    // One question per catalogue, in catalogue order, each drawn uniformly from engine::Random::Draws
    // (so the dilemma offers do not move) with its identifier set to "q<catalogue>_<alternative>".
    // Throws InvalidOperationError "Catelog, element <i>, is missing questions." for an empty catalogue.
    std::vector<QuestionSet> ExtractQuestions() const;

    void Fields(engine::FieldVisitor& visitor) override;
};
