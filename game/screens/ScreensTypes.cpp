/*
 * Adds the screens, their controls and the top bar to the engine's type registry without spelling
 * out a name for them. A component is passed as a template argument alone, and a method as a
 * member pointer that carries both its class and its identity. Each class is registered first and
 * its methods directly after it, so one block holds all that is registered here for that class.
 */
#include "game/screens/ScreensTypes.h"

#include "engine/data/TypeRegistry.h"
#include "game/screens/CommunityCenterScreen.h"
#include "game/screens/DilemmaChoiceUI.h"
#include "game/screens/DilemmaSelection.h"
#include "game/screens/DilemmaSelectionDrag.h"
#include "game/screens/DilemmaUI.h"
#include "game/screens/Dragable.h"
#include "game/screens/EndScreen.h"
#include "game/screens/GameScreen.h"
#include "game/screens/GameValueChangeNotify.h"
#include "game/screens/LocationIcon.h"
#include "game/screens/MapUI.h"
#include "game/screens/OffscreenPlaceHints.h"
#include "game/screens/QuizAnswer.h"
#include "game/screens/QuizUI.h"
#include "game/screens/ScalesOnDilemmaDrag.h"
#include "game/screens/UITopBar.h"
#include "game/screens/UIWin.h"
#include "game/screens/ValuesLabel.h"
#include "game/screens/VideoManager.h"

void RegisterScreensTypes() {
    using namespace Crossway;
    using namespace Crossway::UI;
    engine::TypeRegistry& types = engine::TypeRegistry::Instance();

    // No string is passed, so the name has to come from the C++ type itself. Renaming a class
    // therefore also changes the name that content must use.
    types.RegisterComponent<GameScreen>();
    // The member pointer is itself the template argument. It has to name one function: giving Open
    // an overload would make this expression ambiguous and stop the build until a cast picks one.
    types.RegisterMethod<&GameScreen::Open>();
    types.RegisterMethod<&GameScreen::Close>();

    types.RegisterComponent<CommunityCenterScreen>();
    types.RegisterMethod<&CommunityCenterScreen::OpenCommunity>();
    types.RegisterMethod<&CommunityCenterScreen::CloseCommunity>();

    types.RegisterComponent<MapUI>();
    types.RegisterMethod<&MapUI::OnMapDragged>();

    types.RegisterComponent<LocationIcon>();
    types.RegisterMethod<&LocationIcon::ClickedLocation>();

    types.RegisterComponent<OffscreenPlaceHints>();

    types.RegisterComponent<DilemmaUI>();
    types.RegisterMethod<&DilemmaUI::InfoClick>();

    types.RegisterComponent<DilemmaChoiceUI>();
    types.RegisterMethod<&DilemmaChoiceUI::ClickedOption>();

    types.RegisterComponent<Dragable>();

    types.RegisterComponent<DilemmaSelectionDrag>();

    types.RegisterComponent<ScalesOnDilemmaDrag>();

    types.RegisterComponent<DilemmaSelection>();
    types.RegisterMethod<&DilemmaSelection::SelectAnswer>();
    types.RegisterMethod<&DilemmaSelection::SubmitAnswer>();

    types.RegisterComponent<QuizUI>();
    types.RegisterMethod<&QuizUI::SubmitAnswer>();
    types.RegisterMethod<&QuizUI::OnToggleChange>();

    types.RegisterComponent<QuizAnswer>();

    types.RegisterComponent<UIWin>();
    types.RegisterMethod<&UIWin::ContinueGame>();
    types.RegisterMethod<&UIWin::ExitGame>();

    types.RegisterComponent<EndScreen>();

    types.RegisterComponent<VideoManager>();
    types.RegisterMethod<&VideoManager::Stop>();

    types.RegisterComponent<ValuesLabel>();

    types.RegisterComponent<UITopBar>();

    types.RegisterComponent<GameValueChangeNotify>();
}
