/*
 * Joins the three game values into one line of text and rewrites it on every update, so nothing
 * has to listen for value changes.
 */
#include "game/screens/ValuesLabel.h"

#include "engine/base/Log.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"

namespace Crossway::UI {

std::string ValuesLabel::Describe() {
    if (!GameManager::Instance) return "";
    std::string text;
    for (GameValueType type : {GameValueType::Friends, GameValueType::Family, GameValueType::Education}) {
        // The dot goes in only when something stands before it, so the line neither starts nor
        // ends with one.
        if (!text.empty()) text += " \u00B7 ";
        text += engine::EnumName(type) + " " + std::to_string(GameManager::GetValue(type).CurrentValue());
    }
    return text;
}

void ValuesLabel::Start() {
    if (!GetComponent<engine::Text>()) {
        engine::Log::Warning("the ValuesLabel on '" + Path() + "' has no Text on its object to write into");
    }
}

void ValuesLabel::Update() {
    if (engine::Text* label = GetComponent<engine::Text>()) label->SetText(Describe());
}

}  // namespace Crossway::UI
