/*
 * Adds the top bar and the value-change popup to the engine's type registry under fixed names for
 * content to use.
 */
#include "game/screens/TopBarTypes.h"

#include "engine/data/TypeRegistry.h"
#include "game/screens/GameValueChangeNotify.h"
#include "game/screens/UITopBar.h"

void RegisterTopBarTypes() {
    engine::TypeRegistry& types = engine::TypeRegistry::Instance();
    types.RegisterComponent<UITopBar>("UITopBar");
    types.RegisterComponent<GameValueChangeNotify>("GameValueChangeNotify");
}
