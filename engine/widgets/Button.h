#pragma once
// A selectable that raises onClick when clicked (pressed and released on it without dragging)
// while interactable.
#include "engine/core/Event.h"
#include "engine/input/IPointerClickHandler.h"
#include "engine/widgets/Selectable.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
public:
    Event<> onClick;

    void OnPointerClick(PointerEventData& eventData) override;
};

}  // namespace engine
