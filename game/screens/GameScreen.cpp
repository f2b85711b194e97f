/*
 * Shows and hides a screen by switching its Holder and keeps CanvasController informed of what
 * opens. Open picks one of two routes by ChildWindow, while Close only hides the Holder and tells
 * the listeners of OnClose.
 */
#include "game/screens/GameScreen.h"

#include "engine/base/Errors.h"
#include "engine/data/FieldVisitor.h"
#include "game/core/CanvasController.h"

namespace Crossway::UI {

namespace {

// Turns an unset Holder into an error that names the screen's path, instead of a null dereference.
engine::SceneObject& CheckedHolder(const GameScreen& screen) {
    engine::SceneObject* holder = screen.Holder.Get();
    if (!holder) {
        throw engine::MissingReferenceError("the screen on '" + screen.Path() +
                                            "' has no Holder: set Holder to the screen's visible root object");
    }
    return *holder;
}

}  // namespace

void GameScreen::Open() {
    if (ChildWindow) {
        OpenAsChild();
        return;
    }
    CanvasController::SetOpenWindow(this);
    CheckedHolder(*this).SetActive(true);
}

void GameScreen::OpenAsChild() {
    CanvasController::OpenWindowAsChild(this);
    CheckedHolder(*this).SetActive(true);
}

void GameScreen::Close() {
    CheckedHolder(*this).SetActive(false);
    // Raised after the Holder is off, so a listener that asks IsOpen gets false.
    OnClose.Invoke();
}

bool GameScreen::IsOpen() const {
    const engine::SceneObject* holder = Holder.Get();
    // An inactive parent makes this false even when the Holder itself is switched on; an unset
    // Holder counts as closed and does not throw.
    return holder && holder->ActiveInHierarchy();
}

void GameScreen::Fields(engine::FieldVisitor& visitor) {
    engine::Behaviour::Fields(visitor);
    visitor.Field("Holder", Holder, engine::Required);
    visitor.Field("RemainAsChildOnChange", RemainAsChildOnChange);
    visitor.Field("ChildWindow", ChildWindow);
}

}  // namespace Crossway::UI
