/*
 * Fills the one shared type registry with the asset and component classes of the research screens,
 * together with those of their methods that can be reached through it. Each class is registered
 * first and its methods follow as member pointers in template arguments, so renaming or removing
 * one of them stops the build here.
 */
#include "game/research/ResearchTypes.h"

#include "engine/data/TypeRegistry.h"
#include "game/research/CatelogQuestionnaireSet.h"
#include "game/research/DatabaseMailing.h"
#include "game/research/LoginController.h"
#include "game/research/LogoutController.h"
#include "game/research/Mailing.h"
#include "game/research/UIQuestion.h"
#include "game/research/UIQuestionnaireRandomized.h"

void RegisterResearchTypes() {
    engine::TypeRegistry& types = engine::TypeRegistry::Instance();

    types.RegisterAsset<CatelogQuestionnaireSet>();

    types.RegisterComponent<UIQuestion>();

    types.RegisterComponent<UIQuestionnaireRandomized>();
    types.RegisterMethod<&UIQuestionnaireRandomized::NextQuestion>();
    types.RegisterMethod<&UIQuestionnaireRandomized::PreviousQuestion>();
    types.RegisterMethod<&UIQuestionnaireRandomized::Finish>();
    types.RegisterMethod<&UIQuestionnaireRandomized::PreQuestionnaireEventTest>();
    types.RegisterMethod<&UIQuestionnaireRandomized::PostQuestionnaireEventTest>();

    types.RegisterComponent<LoginController>();
    types.RegisterMethod<&LoginController::LoginButton>();
    types.RegisterMethod<&LoginController::LoginSucceeded>();
    types.RegisterMethod<&LoginController::LoginFailed>();

    types.RegisterComponent<LogoutController>();
    types.RegisterMethod<&LogoutController::LogoutButton>();

    types.RegisterComponent<DatabaseMailing>();
    types.RegisterMethod<&DatabaseMailing::Sync>();
    // Registered as a type only, like UIQuestion and the catalogue: none of its methods is put in
    // the registry here.
    types.RegisterComponent<Pellaro::Utils::Mailing>();
}
