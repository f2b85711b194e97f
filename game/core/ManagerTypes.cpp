/*
 * Makes the game manager available to scene content by name.
 */
#include "game/core/ManagerTypes.h"

#include "engine/data/TypeRegistry.h"
#include "game/core/GameManager.h"

void RegisterManagerTypes() {
    engine::TypeRegistry& registry = engine::TypeRegistry::Instance();
    registry.RegisterComponent<Crossway::GameManager>("GameManager");
    // StartGame and CloseApp are static, so the binding uses their non-static wrappers.
    registry.RegisterMethod<Crossway::GameManager>("StartGame", &Crossway::GameManager::StartGameFromContent);
    registry.RegisterMethod<Crossway::GameManager>("CloseApp", &Crossway::GameManager::CloseAppFromContent);
}
