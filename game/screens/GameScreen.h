#pragma once
// The base of every screen: a visible root (Holder) that is active while the screen is open. Screens
// open and close through the screen manager, as the main screen or as a child on top of it. Open and
// Close throw MissingReferenceError when Holder is not set.
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace Crossway::UI {

class GameScreen : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> Holder;
    bool RemainAsChildOnChange = false;
    bool ChildWindow = false;
    // Raised every time the screen closes, also when it was closed already.
    engine::Event<> OnClose;

    // As a child when ChildWindow is set, else as the main screen; then Holder is shown.
    virtual void Open();
    void OpenAsChild();
    // Hides Holder, then raises OnClose.
    virtual void Close();
    bool IsOpen() const;

    void Fields(engine::FieldVisitor& visitor) override;
};

}  // namespace Crossway::UI
