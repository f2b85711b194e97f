#include "game/research/ResearchTypes.h"

#include "engine/data/TypeRegistry.h"
#include "game/research/DatabaseMailing.h"
#include "game/research/Mailing.h"

void RegisterResearchTypes() {
    [[maybe_unused]] engine::TypeRegistry& types = engine::TypeRegistry::Instance();

    types.RegisterComponent<DatabaseMailing>();
    types.RegisterMethod<&DatabaseMailing::Sync>();
    types.RegisterComponent<Pellaro::Utils::Mailing>();
}
