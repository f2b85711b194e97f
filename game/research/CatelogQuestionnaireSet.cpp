/*
 * Draws one alternative from each catalogue and returns labelled copies, so the asset itself stays
 * unchanged. An empty catalogue stops the whole draw with an exception, and no partial list is
 * returned.
 */
#include "game/research/CatelogQuestionnaireSet.h"

#include <string>

#include "engine/base/Errors.h"
#include "engine/data/FieldVisitor.h"
#include "engine/math/Random.h"
#include "game/core/QuestionnaireRequirement.h"

std::vector<QuestionSet> CatelogQuestionnaireSet::ExtractQuestions() const {
    std::vector<QuestionSet> selected;
    selected.reserve(questionCatelogs.size());
    for (size_t i = 0; i < questionCatelogs.size(); ++i) {
        const std::vector<QuestionSet>& alternatives = questionCatelogs[i].selectableQuestions;
        if (alternatives.empty()) {
            throw engine::InvalidOperationError("Catelog, element " + std::to_string(i) + ", is missing questions.");
        }
        // The upper bound is exclusive, so k is a valid index; the check above rules out an empty
        // range.
        const int k = engine::Random::Draws().Range(0, static_cast<int>(alternatives.size()));
        QuestionSet& question = selected.emplace_back(alternatives[static_cast<size_t>(k)]);
        // Both numbers count from 0: the third alternative of the first catalogue becomes "q0_2".
        question.identifier = "q" + std::to_string(i) + "_" + std::to_string(k);
    }
    return selected;
}

void CatelogQuestionnaireSet::Fields(engine::FieldVisitor& visitor) {
    visitor.Field("requirements", requirements);
    visitor.Field("questionCatelogs", questionCatelogs);
}
