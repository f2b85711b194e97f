#pragma once
// A scene of the pack where dilemmas are played (one that holds a GameManager), with the managers
// and maps built in it: what the content model's pack checks hold the content against. Valid only
// during the pack check that found it.
#include <string>
#include <vector>

#include "engine/data/PackCheck.h"
#include "game/core/LocationType.h"

class Localization;

namespace Crossway {

class CanvasController;
class GameManager;
namespace UI {
class MapUI;
}

class ChapterScene {
public:
    const engine::BuiltContent* source = nullptr;
    GameManager* manager = nullptr;
    // The first of each in the scene; nullptr when it has none.
    CanvasController* screens = nullptr;
    ::Localization* localization = nullptr;
    std::vector<UI::MapUI*> maps;

    // In pack.json order; empty when no scene has a GameManager.
    static std::vector<ChapterScene> All(const engine::PackCheckContext& context);

    // "the GameManager on 'GameManager' in scenes/Chapter1.json"
    std::string Describe(const engine::Component& component) const;
    // Reports, at path of asset, each map of the scene that has no icon for location; what says
    // who is there ("the dilemma is asked at").
    void CheckMapIcon(const engine::PackCheckContext& context, const engine::Asset& asset, const std::string& path,
                      LocationType location, const std::string& what) const;
};

}  // namespace Crossway
