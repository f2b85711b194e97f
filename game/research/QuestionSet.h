#pragma once
// One questionnaire question. Its text is also the key of its answer record; identifier is given
// when the question is drawn ("q<catalogue>_<alternative>").
#include <string>
#include <vector>

#include "game/research/QuestionChoice.h"
#include "game/research/QuestionType.h"

namespace engine {
class FieldVisitor;
}

struct QuestionSet {
    QuestionType questionType = QuestionType::InputField;
    std::string question;
    // Empty for an input-field question.
    std::vector<QuestionChoice> choices;
    std::string identifier;

    void Fields(engine::FieldVisitor& visitor);
};
