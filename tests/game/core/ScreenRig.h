#pragma once
// A small canvas for the screen manager's tests: a root "Canvas" holding a CanvasController and
// plain GameScreens (each with a "Holder" child), the real map screen, a real game manager on an
// empty dilemma database (so the map finds nothing to offer), the real Escape key through the
// rig's input, and a record of every OnClose (game events are recorded by the GameRig).
#include <map>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "game/core/CanvasController.h"
#include "game/core/DilemmaDatabase.h"
#include "game/core/GameManager.h"
#include "game/screens/CommunityCenterScreen.h"
#include "game/screens/GameScreen.h"
#include "game/screens/MapUI.h"
#include "tests/game/GameRig.h"

namespace crossway_test {

class ScreenRig : public gametest::GameRig {
public:
    ScreenRig() {
        database.SetIdentity("dilemmas/empty", "DilemmaDatabase");
        gameManager = &AddGameManager(database);
        canvas = &runner.CreateObject("Canvas");
        // Built inactive so nothing starts before the whole canvas is wired.
        canvas->SetActive(false);
        manager = &canvas->AddComponent<Crossway::CanvasController>();
        map = &AddScreen<Crossway::UI::MapUI>("Map");
        community = &AddScreen<CommunityCenterScreen>("Community");
        manager->MapUI.Reset(map);
        manager->CommunityCenterUI.Reset(community);
    }

    // A screen under the canvas whose Holder starts shown; its closes are counted under its name.
    template <class T = Crossway::UI::GameScreen>
    T& AddScreen(const std::string& name, bool childWindow = false, bool remainAsChild = false,
                 engine::SceneObject* parent = nullptr) {
        engine::SceneObject& object = runner.CreateObject(name, parent ? parent : canvas);
        T& screen = object.AddComponent<T>();
        screen.Holder.Reset(&runner.CreateObject("Holder", &object));
        screen.ChildWindow = childWindow;
        screen.RemainAsChildOnChange = remainAsChild;
        screen.OnClose.AddListener([this, name] { ++closes[name]; });
        return screen;
    }

    // Runs the manager's Start (and the first frame).
    void Begin() {
        canvas->SetActive(true);
        runner.Step();
    }

    // The device's back button: Escape down for one frame, then up.
    void PressBack() {
        input.InjectKey(engine::Key::Escape, true);
        runner.Step();
        input.InjectKey(engine::Key::Escape, false);
        runner.Step();
    }

    int Closes(const std::string& name) const {
        auto found = closes.find(name);
        return found == closes.end() ? 0 : found->second;
    }

    Crossway::GameManager* gameManager = nullptr;
    engine::SceneObject* canvas = nullptr;
    Crossway::CanvasController* manager = nullptr;
    Crossway::UI::MapUI* map = nullptr;
    CommunityCenterScreen* community = nullptr;
    std::map<std::string, int> closes;
};

}  // namespace crossway_test
