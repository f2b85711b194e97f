#pragma once
// One value icon of the top bar, authored as an entry of UITopBar's _icons: the value it shows, the
// root whose pivot the bounce and the low-value wiggle move, the quiz button, the filled image and
// the number.
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/data/FieldVisitor.h"
#include "game/core/GameValueType.h"

namespace engine {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace Crossway {
class GameValue;
}

struct UIGameValue {
    Crossway::GameValueType type = Crossway::GameValueType::Friends;
    engine::Ref<engine::RectTransform> rootRect;
    // Interactable only while the value is at or below the top bar's low threshold.
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Image> typeIcon;
    // Optional: the value as a number (0..100) beside the icon, set with the fill.
    engine::Ref<engine::Text> valueText;
    // Not authored: the top bar points it at the manager's value when it starts; its logic reads
    // GameManager::GetValue instead.
    Crossway::GameValue* gameValue = nullptr;
    // Not authored: the icon's running low-value routine.
    engine::RoutineHandle thresholdRoutine;

    void Fields(engine::FieldVisitor& visitor);
};
