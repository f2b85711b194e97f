/*
 * Enters the quiz's asset type, its screen component and the screen's two answer methods in the
 * shared type registry. The screen's other methods are not registered here.
 */
#include "game/minigames/touching/TouchingTypes.h"

#include "engine/data/TypeRegistry.h"
#include "game/minigames/touching/GoodTouchBadTouchController.h"
#include "game/minigames/touching/TouchingQuestion.h"

void RegisterTouchingTypes() {
    using namespace Crossway::GoodTouchBadTouch;
    engine::TypeRegistry& types = engine::TypeRegistry::Instance();

    types.RegisterAsset<TouchingQuestion>();

    types.RegisterComponent<GoodTouchBadTouchController>();
    types.RegisterMethod<&GoodTouchBadTouchController::SelectAnswer>();
    types.RegisterMethod<&GoodTouchBadTouchController::SubmitAnswer>();

}
