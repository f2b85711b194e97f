#include "game/research/ResearchTypes.h"

#include "engine/data/TypeRegistry.h"

void RegisterResearchTypes() {
    [[maybe_unused]] engine::TypeRegistry& types = engine::TypeRegistry::Instance();
}
