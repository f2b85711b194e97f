#include "engine/data/PendingReferences.h"

#include "engine/data/JsonText.h"

namespace engine {

void PendingReferences::ReportUnsetRequired(ContentReport& report) {
    for (const PendingRequired& entry : required) {
        const bool set = entry.asset ? entry.asset->Get() != nullptr : entry.object && entry.object->GetObject() != nullptr;
        if (set) continue;
        const std::string owner =
            entry.owner.empty() ? std::string() : " (" + JsonText::WithArticle(entry.owner) + " cannot work without it)";
        report.Add(entry.file, entry.path, "missing required reference \"" + entry.field + "\"" + owner);
    }
    required.clear();
}

}  // namespace engine
