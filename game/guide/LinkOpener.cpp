/*
 * Turns a tap on a label into an opened web address: the click handler asks the Text on its own
 * object which link lies under the pointer, and Awake warns early about setups where no tap could
 * work.
 */
#include "game/guide/LinkOpener.h"

#include <optional>
#include <string>

#include "engine/base/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/input/PointerEventData.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Text.h"

void LinkOpener::Awake() {
    const engine::Text* label = GetComponent<engine::Text>();
    if (!label) {
        engine::Log::Warning("LinkOpener on '" + Path() + "': the object has no Text, so no link can be tapped; put the LinkOpener on the label");
    } else if (!label->RaycastTarget()) {
        engine::Log::Warning("LinkOpener on '" + Path() + "': its Text is not a raycast target, so taps pass through it; set _raycastTarget to true");
    }
}

void LinkOpener::OnPointerClick(engine::PointerEventData& eventData) {
    engine::Text* label = GetComponent<engine::Text>();
    if (!label) return;
    // Empty when the tap hit no link, and then nothing is opened.
    const std::optional<std::string> link = label->FindLinkAt(eventData.position);
    if (!link) return;
    engine::Platform::Current().OpenUrl(*link);
}
