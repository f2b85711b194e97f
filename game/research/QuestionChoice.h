#pragma once
// One choice of a multiple-choice question: its text is shown on the toggle, names it and is the
// stored answer.
#include <string>

namespace engine {
class FieldVisitor;
}

struct QuestionChoice {
    std::string choiceText;
    bool isCorrect = false;

    void Fields(engine::FieldVisitor& visitor);
};
