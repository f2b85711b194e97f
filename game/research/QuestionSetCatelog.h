#pragma once
// The alternatives of one questionnaire question, of which one is drawn per run, and the
// questionnaires that ask it. groups is a bit set of QuestionnaireGroup (Pre | Post asks it in
// both); content lists the groups by name: "groups": ["Pre", "Post"].
#include <string>
#include <vector>

#include "game/research/QuestionSet.h"
#include "game/research/QuestionnaireGroup.h"

namespace engine {
class FieldVisitor;
}

struct QuestionSetCatelog {
    std::string name;
    QuestionnaireGroup groups = QuestionnaireGroup::None;
    std::vector<QuestionSet> selectableQuestions;

    // Whether the group's bit is in groups (None never is).
    bool AsksIn(QuestionnaireGroup group) const;
    static QuestionnaireGroup Combine(QuestionnaireGroup a, QuestionnaireGroup b);

    void Fields(engine::FieldVisitor& visitor);
};
