/*
 * Adds one component type and two methods to the shared registry, so that content can reach them
 * through the strings given here.
 */
#include "game/screens/DilemmaScreenTypes.h"

#include "engine/data/TypeRegistry.h"
#include "game/screens/DilemmaChoiceUI.h"
#include "game/screens/DilemmaUI.h"

void RegisterDilemmaScreenTypes() {
    using namespace Crossway::UI;
    engine::TypeRegistry& types = engine::TypeRegistry::Instance();

    // DilemmaUI itself is registered with the other screens.
    types.RegisterComponent<DilemmaChoiceUI>("DilemmaChoiceUI");

    types.RegisterMethod<DilemmaUI>("InfoClick", &DilemmaUI::InfoClick);
    types.RegisterMethod<DilemmaChoiceUI>("ClickedOption", &DilemmaChoiceUI::ClickedOption);
}
