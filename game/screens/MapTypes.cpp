/*
 * Registers the icon component and two methods, one on the icon and one on the map, under the
 * names by which they are looked up.
 */
#include "game/screens/MapTypes.h"

#include "engine/data/TypeRegistry.h"
#include "game/screens/LocationIcon.h"
#include "game/screens/MapUI.h"

void RegisterMapTypes() {
    using namespace Crossway::UI;
    engine::TypeRegistry& types = engine::TypeRegistry::Instance();
    types.RegisterComponent<LocationIcon>("LocationIcon");
    types.RegisterMethod<LocationIcon>("ClickedLocation", &LocationIcon::ClickedLocation);
    types.RegisterMethod<MapUI>("OnMapDragged", &MapUI::OnMapDragged);
}
