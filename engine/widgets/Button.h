#pragma once
// A selectable that raises onClick when clicked (pressed and released on it without dragging)
// while interactable; the calls authored in "_onClick" are made first, then the listeners.
#include <vector>

#include "engine/core/Event.h"
#include "engine/data/PersistentCall.h"
#include "engine/input/IPointerClickHandler.h"
#include "engine/widgets/Selectable.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
public:
    Event<> onClick;

    void OnPointerClick(PointerEventData& eventData) override;
    // What a click does: the authored calls, then onClick (scripts and tests click through this too).
    void Press();
    void Fields(FieldVisitor& visitor) override;

private:
    std::vector<PersistentCall> _onClick;
};

}  // namespace engine
