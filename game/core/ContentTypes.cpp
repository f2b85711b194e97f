/*
 * Enters the content asset classes and the Localization component in the shared TypeRegistry, each
 * with its type name spelled out as a string. The function keeps no state of its own; its whole
 * effect is on the registry.
 */
#include "game/core/ContentTypes.h"

#include "engine/data/TypeRegistry.h"
#include "game/core/Dilemma.h"
#include "game/core/DilemmaDatabase.h"
#include "game/core/GenericGameScreen.h"
#include "game/core/LearningFlow.h"
#include "game/core/QuestionnaireRequirement.h"
#include "game/core/Quiz.h"
#include "game/core/TopicInformation.h"
#include "game/core/TutorialMessage.h"
#include "game/core/VideoEvent.h"
#include "game/speech/Localization.h"
#include "game/speech/LocalizationDb.h"
#include "game/speech/TextWithSpeech.h"

void RegisterContentTypes() {
    using namespace Crossway;
    engine::TypeRegistry& registry = engine::TypeRegistry::Instance();
    registry.RegisterAsset<Dilemma>("Dilemma");
    registry.RegisterAsset<DilemmaDatabase>("DilemmaDatabase");
    registry.RegisterAsset<LearningFlow>("LearningFlow");
    registry.RegisterAsset<VideoEvent>("VideoEvent");
    // The leading :: picks a class from the global namespace, where the unprefixed ones live in
    // Crossway.
    registry.RegisterAsset<::GenericGameScreen>("GenericGameScreen");
    registry.RegisterAsset<::TopicInformation>("TopicInformation");
    registry.RegisterAsset<::Quiz>("Quiz");
    registry.RegisterAsset<TutorialMessage>("TutorialMessage");
    registry.RegisterAsset<::QuestionnaireRequirement>("QuestionnaireRequirement");
    registry.RegisterAsset<::TextWithSpeech>("TextWithSpeech");
    registry.RegisterAsset<::LocalizationDb>("LocalizationDb");
    // Localization sits on a scene object, so it is registered as a component and not as an asset.
    registry.RegisterComponent<::Localization>("Localization");
}
