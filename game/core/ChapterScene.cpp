/*
 * Gathers, for each scene that holds a GameManager, the objects that the content checks compare
 * assets with. All walks the GameManagers found in the pack, makes one ChapterScene per scene and
 * fills it by searching that scene's root objects. Describe and CheckMapIcon then turn those
 * pointers into messages. The pointers refer to content owned elsewhere, so a ChapterScene must
 * not outlive the check context it came from.
 */
#include "game/core/ChapterScene.h"

#include "engine/core/SceneObject.h"
#include "engine/data/TypeRegistry.h"
#include "game/core/CanvasController.h"
#include "game/core/GameManager.h"
#include "game/screens/MapUI.h"
#include "game/speech/Localization.h"

namespace Crossway {
namespace {

// Searches the roots in order and stops at the first match, so an earlier root wins over a later
// one.
template <class T>
T* FirstIn(const engine::BuiltContent& scene) {
    for (engine::SceneObject* root : scene.scene->Roots()) {
        if (T* found = root->GetComponentInChildren<T>(true)) return found;
    }
    return nullptr;
}

}  // namespace

std::vector<ChapterScene> ChapterScene::All(const engine::PackCheckContext& context) {
    std::vector<ChapterScene> chapters;
    for (const engine::FoundComponent<GameManager>& found : context.SceneComponents<GameManager>()) {
        // Only the last entry is compared, which relies on the managers of one scene coming one
        // after another.
        if (!chapters.empty() && chapters.back().source == found.source) continue;  // a second one destroys itself
        ChapterScene chapter;
        chapter.source = found.source;
        chapter.manager = found.component;
        chapter.screens = FirstIn<CanvasController>(*found.source);
        chapter.localization = FirstIn<::Localization>(*found.source);
        for (engine::SceneObject* root : found.source->scene->Roots()) {
            for (UI::MapUI* map : root->GetComponentsInChildren<UI::MapUI>(true)) chapter.maps.push_back(map);
        }
        chapters.push_back(std::move(chapter));
    }
    return chapters;
}

std::string ChapterScene::Describe(const engine::Component& component) const {
    return "the " + engine::TypeRegistry::Instance().NameOf(typeid(component)) + " on '" + component.Path() + "' in " + source->file;
}

void ChapterScene::CheckMapIcon(const engine::PackCheckContext& context, const engine::Asset& asset,
                                const std::string& path, LocationType location, const std::string& what) const {
    const std::string place = engine::EnumName(location);
    for (const UI::MapUI* map : maps) {
        // A chapter may have several maps, and each one without the icon gets its own report.
        if (map->GetLocationIconFromType(location)) continue;
        context.Report(asset, path,
                       what + " " + place + ", but " + Describe(*map) + " has no icon for " + place +
                           ", so the player cannot get there: add a LocationIcon of Type " + place +
                           " to the map's _locationIcons, or move it to a place the map has");
    }
}

}  // namespace Crossway
