#pragma once
// The quiz screen: always a child screen over the current one; each correct answer adds the quiz's
// points to the value it was opened for.
#include "game/core/GameValueType.h"
#include "game/screens/GameScreen.h"

class Quiz;

namespace Crossway::UI {

class QuizUI : public GameScreen {
public:
    void OpenQuiz(Quiz* q, GameValueType gameValueType);
    void ShowQuestion(int i);
    void SubmitAnswer();
    void OnToggleChange();

    void Fields(engine::FieldVisitor& visitor) override;
};

}  // namespace Crossway::UI
