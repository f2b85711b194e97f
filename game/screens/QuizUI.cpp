#include "game/screens/QuizUI.h"

#include "engine/base/Errors.h"
#include "engine/data/FieldVisitor.h"

// The quiz's questions, answer toggles and scoring are built with the quiz screen; until then each
// operation says so.
namespace Crossway::UI {

namespace {

[[noreturn]] void NotBuilt(const char* operation) {
    throw engine::NotImplementedError(std::string("QuizUI.") + operation + " is built with the quiz screen");
}

}  // namespace

void QuizUI::OpenQuiz(Quiz* q, GameValueType gameValueType) {
    (void)q;
    (void)gameValueType;
    NotBuilt("OpenQuiz");
}

void QuizUI::ShowQuestion(int i) {
    (void)i;
    NotBuilt("ShowQuestion");
}

void QuizUI::SubmitAnswer() { NotBuilt("SubmitAnswer"); }

void QuizUI::OnToggleChange() { NotBuilt("OnToggleChange"); }

void QuizUI::Fields(engine::FieldVisitor& visitor) { GameScreen::Fields(visitor); }

}  // namespace Crossway::UI
