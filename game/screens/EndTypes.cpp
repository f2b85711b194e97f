/*
 * Fills the process's one type registry with the components and methods of the end screens, each
 * under the string it is looked up by. Changing a string here breaks whatever still uses the old
 * one.
 */
#include "game/screens/EndTypes.h"

#include "engine/data/TypeRegistry.h"
#include "game/screens/QuizAnswer.h"
#include "game/screens/QuizUI.h"
#include "game/screens/UIWin.h"

void RegisterEndTypes() {
    engine::TypeRegistry& types = engine::TypeRegistry::Instance();
    types.RegisterComponent<Crossway::UI::QuizAnswer>("QuizAnswer");
    types.RegisterComponent<UIWin>("UIWin");

    types.RegisterMethod<Crossway::UI::QuizUI>("SubmitAnswer", &Crossway::UI::QuizUI::SubmitAnswer);
    types.RegisterMethod<Crossway::UI::QuizUI>("OnToggleChange", &Crossway::UI::QuizUI::OnToggleChange);
    types.RegisterMethod<UIWin>("ContinueGame", &UIWin::ContinueGame);
    types.RegisterMethod<UIWin>("ExitGame", &UIWin::ExitGame);
}
