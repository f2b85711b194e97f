#include "game/core/IOpenableContent.h"

#include "engine/base/Errors.h"
#include "engine/data/Asset.h"

namespace Crossway {

IOpenableContent* IOpenableContent::From(engine::Asset* asset, const char* fieldName) {
    if (!asset) return nullptr;
    if (auto* openable = dynamic_cast<IOpenableContent*>(asset)) return openable;
    std::string message = std::string(fieldName) + " holds \"" + asset->Name() + "\"";
    if (!asset->TypeName().empty()) message += " (a " + asset->TypeName() + ")";
    if (!asset->SourceFile().empty()) message += " from " + asset->SourceFile();
    message += ", which cannot be opened: use a Dilemma, LearningFlow, VideoEvent or GenericGameScreen there";
    throw engine::InvalidCastError(message);
}

}  // namespace Crossway
