#pragma once
// The dilemma screen: the location's background, the asking character, the question and, a moment
// later, the two answer options; after an answer it decides what follows.
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "game/screens/GameScreen.h"

namespace Crossway {
class Dilemma;
class DilemmaChoice;
}

namespace Crossway::UI {

class DilemmaUI : public GameScreen {
public:
    static engine::Event<Dilemma*> OnDilemmaOpened;

    void OpenDilemma(Dilemma* d);
    static void SubmitAnswer(bool left);
    // What follows an answer; run by the screen manager on its own object.
    engine::Routine Choice(DilemmaChoice* dilemmaChoice);
    void CloseDilemmaEvent();
    void InfoClick();

    void Fields(engine::FieldVisitor& visitor) override;
};

}  // namespace Crossway::UI
