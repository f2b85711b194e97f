/*
 * Switches an answer option's confirm button on or off together with its fade, and lists the
 * option's widgets for the field visitor.
 */
#include "game/screens/UIDilemmaOption.h"

#include "engine/data/FieldVisitor.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/widgets/Button.h"
#include "game/anim/ImageFade.h"
#include "game/screens/DilemmaChoiceUI.h"

namespace Crossway::UI {

void UIDilemmaOption::ShowConfirm(bool shown) const {
    // The button and its fade are tested separately, so an option authored with just one of them
    // still has that one updated.
    if (engine::Button* confirm = confirmButtton.Get()) confirm->SetInteractable(shown);
    if (ImageFade* fade = confirmButttonFade.Get()) {
        if (shown) {
            fade->FadeIn();
        } else {
            fade->FadeOut();
        }
    }
}

void UIDilemmaOption::Fields(engine::FieldVisitor& visitor) {
    visitor.Field("rootRect", rootRect);
    visitor.Field("selectButton", selectButton);
    visitor.Field("confirmButtton", confirmButtton);
    visitor.Field("confirmButttonFade", confirmButttonFade);
    visitor.Field("text", text);
    visitor.Field("choiceUI", choiceUI);
}

}  // namespace Crossway::UI
