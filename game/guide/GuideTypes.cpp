#include "game/guide/GuideTypes.h"

#include "engine/data/TypeRegistry.h"
#include "game/guide/InformationScreenUI.h"
#include "game/guide/UIInfoWindow.h"

void RegisterGuideTypes() {
    static const bool registered = [] {
        engine::TypeRegistry& registry = engine::TypeRegistry::Instance();
        registry.RegisterComponent<UIInfoWindow>("UIInfoWindow");
        registry.RegisterComponent<InformationScreenUI>("InformationScreenUI");
        registry.RegisterMethod<UIInfoWindow>("ExitWindow", &UIInfoWindow::ExitWindow);
        registry.RegisterMethod<UIInfoWindow>("NextPage", &UIInfoWindow::NextPage);
        registry.RegisterMethod<UIInfoWindow>("PrevPage", &UIInfoWindow::PrevPage);
        return true;
    }();
    (void)registered;
}
