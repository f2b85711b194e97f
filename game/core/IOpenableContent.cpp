/*
 * Decides with one test, a cast to IOpenableContent, whether an authored asset can be opened. From
 * throws when the test fails, CheckField reports it, and both take their wording from CannotOpen.
 */
#include "game/core/IOpenableContent.h"

#include "engine/base/Errors.h"
#include "engine/data/Asset.h"
#include "engine/data/PackCheck.h"

namespace Crossway {

namespace {

// Asset must not be null; both callers rule that out first. Type and source file are left out when
// empty.
std::string CannotOpen(const engine::Asset* asset, const char* fieldName) {
    std::string message = std::string(fieldName) + " holds \"" + asset->Name() + "\"";
    if (!asset->TypeName().empty()) message += " (a " + asset->TypeName() + ")";
    if (!asset->SourceFile().empty()) message += " from " + asset->SourceFile();
    message += ", which cannot be opened: use a Dilemma, LearningFlow, VideoEvent or GenericGameScreen there";
    return message;
}

}  // namespace

IOpenableContent* IOpenableContent::From(engine::Asset* asset, const char* fieldName) {
    if (!asset) return nullptr;
    // Asset and IOpenableContent are unrelated bases, so only a dynamic_cast can cross between
    // them.
    if (auto* openable = dynamic_cast<IOpenableContent*>(asset)) return openable;
    throw engine::InvalidCastError(CannotOpen(asset, fieldName));
}

void IOpenableContent::CheckField(const engine::PackCheckContext& context, const engine::Asset& owner,
                                  const std::string& path, const engine::Asset* held, const char* fieldName) {
    if (!held || dynamic_cast<const IOpenableContent*>(held)) return;
    context.Report(owner, path, CannotOpen(held, fieldName));
}

}  // namespace Crossway
