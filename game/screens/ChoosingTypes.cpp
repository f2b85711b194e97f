/*
 * Enters four component types in the shared registry, then two methods of one of them, each under
 * a string that need not follow the C++ name.
 */
#include "game/screens/ChoosingTypes.h"

#include "engine/data/TypeRegistry.h"
#include "game/screens/DilemmaSelection.h"
#include "game/screens/DilemmaSelectionDrag.h"
#include "game/screens/Dragable.h"
#include "game/screens/ScalesOnDilemmaDrag.h"

void RegisterChoosingTypes() {
    using namespace Crossway::UI;
    engine::TypeRegistry& types = engine::TypeRegistry::Instance();

    types.RegisterComponent<Dragable>("Dragable");
    types.RegisterComponent<DilemmaSelectionDrag>("DilemmaSelectionDrag");
    types.RegisterComponent<ScalesOnDilemmaDrag>("ScalesOnDilemmaDrag");
    types.RegisterComponent<DilemmaSelection>("DilemmaSelection");

    // The bool both methods take names the side, true for the left option.
    types.RegisterMethod<DilemmaSelection>("SelectAnswer", &DilemmaSelection::SelectAnswer);
    types.RegisterMethod<DilemmaSelection>("SubmitAnswer", &DilemmaSelection::SubmitAnswer);
}
