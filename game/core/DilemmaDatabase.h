#pragma once
// Every authored dilemma and quiz (a content asset). DilemmaPool is run state: at run time it is
// the AllDilemmas list itself, filtered and grown in place by the game manager.
#include <vector>

#include "engine/data/Asset.h"

class Quiz;

namespace engine {
class PackCheckContext;
}

namespace Crossway {

class Dilemma;

class DilemmaDatabase : public engine::Asset {
public:
    std::vector<Dilemma*> AllDilemmas;
    // Points at AllDilemmas once the game manager has prepared the pool.
    std::vector<Dilemma*>* DilemmaPool = nullptr;
    std::vector<Quiz*> AllQuizzes;

    void Fields(engine::FieldVisitor& visitor) override;

    // Each database a chapter scene's GameManager plays holds dilemmas, and for a girl and for a
    // boy at least one the map can offer when the game starts: available from the start, meant for
    // them, and (on the maps of the scenes that play it) at a place with an icon other than where
    // the player starts.
    static void CheckPack(const engine::PackCheckContext& context);
};

}  // namespace Crossway
