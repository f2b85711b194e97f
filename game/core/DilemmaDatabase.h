#pragma once
// Every authored dilemma and quiz (a content asset). DilemmaPool is run state: at run time it is
// the AllDilemmas list itself, filtered and grown in place by the game manager.
#include <vector>

#include "engine/data/Asset.h"

class Quiz;

namespace Crossway {

class Dilemma;

class DilemmaDatabase : public engine::Asset {
public:
    std::vector<Dilemma*> AllDilemmas;
    // Points at AllDilemmas once the game manager has prepared the pool.
    std::vector<Dilemma*>* DilemmaPool = nullptr;
    std::vector<Quiz*> AllQuizzes;

    void Fields(engine::FieldVisitor& visitor) override;
};

}  // namespace Crossway
