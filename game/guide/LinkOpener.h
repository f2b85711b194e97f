#pragma once
// Opens the link the player taps in the rich-text label on its object: the <link="..."> run under
// the tap hands its identifier to the platform as a web address (engine::Platform::OpenUrl, which
// refuses anything but http and https with a warning). A tap on plain text opens nothing. The label
// must be a raycast target for the tap to reach it.
#include "engine/core/Behaviour.h"
#include "engine/input/IPointerClickHandler.h"

class LinkOpener : public engine::Behaviour, public engine::IPointerClickHandler {
public:
    void OnPointerClick(engine::PointerEventData& eventData) override;

protected:
    void Awake() override;
};
