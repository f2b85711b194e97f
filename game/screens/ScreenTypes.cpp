/*
 * Fills the engine's shared type registry in two passes, component classes first and their
 * callable methods second. Each entry pairs a string with a C++ type or a member function pointer,
 * so content is tied to these strings and not to the C++ identifiers. The function only adds
 * entries to the registry singleton and keeps no state of its own.
 */
#include "game/screens/ScreenTypes.h"

#include "engine/data/TypeRegistry.h"
#include "game/core/ApplicationController.h"
#include "game/core/CanvasController.h"
#include "game/core/ChapterSelector.h"
#include "game/core/EventSystemPersist.h"
#include "game/core/Intro.h"
#include "game/core/LiteLauncher.h"
#include "game/core/MainCamera.h"
#include "game/core/MinigameController.h"
#include "game/screens/CommunityCenterScreen.h"
#include "game/screens/DilemmaUI.h"
#include "game/screens/EndScreen.h"
#include "game/screens/GameScreen.h"
#include "game/screens/MapUI.h"
#include "game/screens/QuizUI.h"
#include "game/screens/ValuesLabel.h"
#include "game/screens/VideoManager.h"

void RegisterScreenTypes() {
    using namespace Crossway;
    using namespace Crossway::UI;
    engine::TypeRegistry& types = engine::TypeRegistry::Instance();

    // The string is spelled out by hand, so a class can be renamed in C++ without touching content
    // as long as its string stays the same. Changing the string cuts off content that still uses
    // the old one.
    types.RegisterComponent<GameScreen>("GameScreen");
    types.RegisterComponent<CommunityCenterScreen>("CommunityCenterScreen");
    types.RegisterComponent<CanvasController>("CanvasController");
    types.RegisterComponent<MapUI>("MapUI");
    types.RegisterComponent<DilemmaUI>("DilemmaUI");
    types.RegisterComponent<QuizUI>("QuizUI");
    types.RegisterComponent<EndScreen>("EndScreen");
    types.RegisterComponent<VideoManager>("VideoManager");
    types.RegisterComponent<ApplicationController>("ApplicationController");
    types.RegisterComponent<Intro>("Intro");
    types.RegisterComponent<ChapterSelector>("ChapterSelector");
    types.RegisterComponent<LiteLauncher>("LiteLauncher");
    types.RegisterComponent<MinigameController>("MinigameController");
    types.RegisterComponent<EventSystemPersist>("EventSystemPersist");
    types.RegisterComponent<MainCamera>("MainCamera");
    types.RegisterComponent<ValuesLabel>("ValuesLabel");

    // Methods come after the whole component list, so the class that owns a method has been
    // registered by the time the method is.
    types.RegisterMethod<GameScreen>("Open", &GameScreen::Open);
    types.RegisterMethod<GameScreen>("Close", &GameScreen::Close);
    types.RegisterMethod<CommunityCenterScreen>("OpenCommunity", &CommunityCenterScreen::OpenCommunity);
    types.RegisterMethod<CommunityCenterScreen>("CloseCommunity", &CommunityCenterScreen::CloseCommunity);
    // LoadScene is registered for Intro here and for LiteLauncher below. The template argument
    // says which class an entry belongs to and keeps the two apart.
    types.RegisterMethod<Intro>("LoadScene", &Intro::LoadScene);
    types.RegisterMethod<ChapterSelector>("StartChapter", &ChapterSelector::StartChapter);
    types.RegisterMethod<LiteLauncher>("LoadScene", &LiteLauncher::LoadScene);
    types.RegisterMethod<LiteLauncher>("LaunchSTIStories", &LiteLauncher::LaunchSTIStories);
    types.RegisterMethod<LiteLauncher>("LaunchRunningMinigame", &LiteLauncher::LaunchRunningMinigame);
    types.RegisterMethod<LiteLauncher>("LaunchUterusMinigame", &LiteLauncher::LaunchUterusMinigame);
    types.RegisterMethod<LiteLauncher>("LaunchMenstruationVideo", &LiteLauncher::LaunchMenstruationVideo);
    types.RegisterMethod<LiteLauncher>("LaunchGTBT", &LiteLauncher::LaunchGTBT);
    types.RegisterMethod<MinigameController>("ExitMinigame", &MinigameController::ExitMinigame);
}
