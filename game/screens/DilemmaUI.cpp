#include "game/screens/DilemmaUI.h"

#include "engine/base/Errors.h"
#include "engine/data/FieldVisitor.h"

// The dilemma screen's opening, options and after-answer sequence are built with the dilemma
// screen; until then each of them says so.
namespace Crossway::UI {

engine::Event<Dilemma*> DilemmaUI::OnDilemmaOpened;

namespace {

[[noreturn]] void NotBuilt(const char* operation) {
    throw engine::NotImplementedError(std::string("DilemmaUI.") + operation + " is built with the dilemma screen");
}

}  // namespace

void DilemmaUI::OpenDilemma(Dilemma* d) {
    (void)d;
    NotBuilt("OpenDilemma");
}

void DilemmaUI::SubmitAnswer(bool left) {
    (void)left;
    NotBuilt("SubmitAnswer");
}

// Not a routine yet: the error reaches the code that asked for it instead of only the log.
engine::Routine DilemmaUI::Choice(DilemmaChoice* dilemmaChoice) {
    (void)dilemmaChoice;
    NotBuilt("Choice");
}

void DilemmaUI::CloseDilemmaEvent() { NotBuilt("CloseDilemmaEvent"); }

void DilemmaUI::InfoClick() { NotBuilt("InfoClick"); }

void DilemmaUI::Fields(engine::FieldVisitor& visitor) { GameScreen::Fields(visitor); }

}  // namespace Crossway::UI
