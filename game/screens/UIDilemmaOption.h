#pragma once
// The widgets of one selectable answer option (a record authored on the screen that uses it): the
// select button, the confirm button with its fade, the option's label and its option widget.
#include "engine/core/Ref.h"

class ImageFade;

namespace engine {
class Button;
class FieldVisitor;
class RectTransform;
class Text;
}  // namespace engine

namespace Crossway::UI {

class DilemmaChoiceUI;

struct UIDilemmaOption {
    engine::Ref<engine::RectTransform> rootRect;
    // Tapping it selects the option (its binding to SelectAnswer is authored).
    engine::Ref<engine::Button> selectButton;
    // Tapping it submits the option (bound by the selection when it starts).
    engine::Ref<engine::Button> confirmButtton;
    // Fades a picture of the confirm button that is not the button's tinted target graphic (the
    // button's colour transitions write that graphic's colour and would cut the fade short).
    engine::Ref<::ImageFade> confirmButttonFade;
    engine::Ref<engine::Text> text;
    engine::Ref<DilemmaChoiceUI> choiceUI;

    // Shown: the confirm button interactable and faded in; hidden: not interactable and faded out.
    void ShowConfirm(bool shown) const;

    void Fields(engine::FieldVisitor& visitor);
};

}  // namespace Crossway::UI
