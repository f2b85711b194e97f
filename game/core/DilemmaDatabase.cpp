#include "game/core/DilemmaDatabase.h"

#include "engine/data/FieldVisitor.h"
#include "game/core/Dilemma.h"
#include "game/core/Quiz.h"

namespace Crossway {

// DilemmaPool is run state made from AllDilemmas by the game manager; it is not authored.
void DilemmaDatabase::Fields(engine::FieldVisitor& visitor) {
    visitor.Field("AllDilemmas", AllDilemmas);
    visitor.Field("AllQuizzes", AllQuizzes);
}

}  // namespace Crossway
