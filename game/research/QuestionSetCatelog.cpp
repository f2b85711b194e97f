#include "game/research/QuestionSetCatelog.h"

#include "engine/data/FieldVisitor.h"

bool QuestionSetCatelog::AsksIn(QuestionnaireGroup group) const {
    return (static_cast<int>(groups) & static_cast<int>(group)) != 0;
}

QuestionnaireGroup QuestionSetCatelog::Combine(QuestionnaireGroup a, QuestionnaireGroup b) {
    return static_cast<QuestionnaireGroup>(static_cast<int>(a) | static_cast<int>(b));
}

void QuestionSetCatelog::Fields(engine::FieldVisitor& visitor) {
    visitor.Field("name", name);
    // The bit set is authored as the list of its groups, so each one is a name content can spell.
    std::vector<QuestionnaireGroup> list;
    for (QuestionnaireGroup group : {QuestionnaireGroup::Pre, QuestionnaireGroup::Post}) {
        if (AsksIn(group)) list.push_back(group);
    }
    visitor.Field("groups", list);
    groups = QuestionnaireGroup::None;
    for (QuestionnaireGroup group : list) groups = Combine(groups, group);
    visitor.Field("selectableQuestions", selectableQuestions);
}
