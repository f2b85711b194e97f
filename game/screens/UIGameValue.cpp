#include "game/screens/UIGameValue.h"

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/widgets/Button.h"

// Lists the authored members of one top bar icon; gameValue and thresholdRoutine are left out
// because they are filled in at run time.
void UIGameValue::Fields(engine::FieldVisitor& visitor) {
    visitor.Field("type", type);
    visitor.Field("rootRect", rootRect);
    visitor.Field("button", button);
    visitor.Field("typeIcon", typeIcon);
    visitor.Field("valueText", valueText);
}
