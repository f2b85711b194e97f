/*
 * Enters the core asset classes, components, callable methods and pack checks in the shared
 * TypeRegistry. An asset class and its pack check are separate entries, so a class can have the
 * first without the second. Methods are registered next to the component they belong to, and those
 * that take a scene name are marked as such.
 */
#include "game/core/CoreTypes.h"

#include "engine/data/TypeRegistry.h"
#include "game/core/ApplicationController.h"
#include "game/core/CanvasController.h"
#include "game/core/ChapterSelector.h"
#include "game/core/ContentReachCheck.h"
#include "game/core/Dilemma.h"
#include "game/core/DilemmaDatabase.h"
#include "game/core/EventSystemPersist.h"
#include "game/core/GameManager.h"
#include "game/core/GenericGameScreen.h"
#include "game/core/Intro.h"
#include "game/core/LearningFlow.h"
#include "game/core/LiteLauncher.h"
#include "game/core/MainCamera.h"
#include "game/core/MinigameController.h"
#include "game/core/NamePlaceholderCheck.h"
#include "game/core/QuestionnaireRequirement.h"
#include "game/core/Quiz.h"
#include "game/core/TopicInformation.h"
#include "game/core/TutorialMessage.h"
#include "game/core/VideoEvent.h"

void RegisterCoreTypes() {
    using namespace Crossway;
    engine::TypeRegistry& types = engine::TypeRegistry::Instance();
    // The argument of these calls is a scene of the pack.
    constexpr auto SCENE_NAME = engine::MethodTable::ArgumentMeaning::SceneName;

    types.RegisterAsset<Dilemma>();
    // Dilemma's check also runs the checks of its two choices, which is why DilemmaChoice has no
    // entry here.
    types.RegisterPackCheck<Dilemma>();

    types.RegisterAsset<DilemmaDatabase>();
    types.RegisterPackCheck<DilemmaDatabase>();

    types.RegisterAsset<LearningFlow>();
    types.RegisterPackCheck<LearningFlow>();

    types.RegisterAsset<VideoEvent>();
    types.RegisterPackCheck<VideoEvent>();

    types.RegisterAsset<::GenericGameScreen>();
    types.RegisterPackCheck<::GenericGameScreen>();

    // These four have no pack check of their own registered here. ContentReachCheck still covers
    // them, since it goes through every content asset.
    types.RegisterAsset<::TopicInformation>();
    types.RegisterAsset<::Quiz>();
    types.RegisterAsset<TutorialMessage>();
    types.RegisterAsset<::QuestionnaireRequirement>();

    // Authoring checks across the whole pack: slips in the name placeholder, content nothing reaches.
    types.RegisterPackCheck<NamePlaceholderCheck>();
    // This class is neither an asset nor a component. It only supplies a static CheckPack.
    types.RegisterPackCheck<ContentReachCheck>();

    // Content calls the game manager's start and quit without arguments.
    types.RegisterComponent<GameManager>();
    // The string is the method's name for content and differs from the C++ name, so renaming
    // StartGameFromContent leaves content untouched while changing the string does not.
    types.RegisterMethod<GameManager>("StartGame", &GameManager::StartGameFromContent);
    types.RegisterMethod<GameManager>("CloseApp", &GameManager::CloseAppFromContent);

    types.RegisterComponent<CanvasController>();

    types.RegisterComponent<ApplicationController>();

    types.RegisterComponent<Intro>();
    types.RegisterMethod<&Intro::LoadScene>(SCENE_NAME);
    types.RegisterMethod<&Intro::ContinueGame>();

    types.RegisterComponent<ChapterSelector>();
    // StartChapter stores its argument as the main scene's name, hence the mark.
    types.RegisterMethod<&ChapterSelector::StartChapter>(SCENE_NAME);

    types.RegisterComponent<LiteLauncher>();
    types.RegisterMethod<&LiteLauncher::LoadScene>(SCENE_NAME);
    types.RegisterMethod<&LiteLauncher::LaunchSTIStories>();
    types.RegisterMethod<&LiteLauncher::LaunchRunningMinigame>();
    types.RegisterMethod<&LiteLauncher::LaunchUterusMinigame>();
    types.RegisterMethod<&LiteLauncher::LaunchMenstruationVideo>();
    types.RegisterMethod<&LiteLauncher::LaunchGTBT>();

    types.RegisterComponent<MinigameController>();
    types.RegisterMethod<&MinigameController::ExitMinigame>();

    types.RegisterComponent<EventSystemPersist>();

    types.RegisterComponent<MainCamera>();
}
