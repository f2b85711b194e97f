/*
 * Copies a text into a sibling Text component and remembers the language it did so in, so that
 * Update redraws only after a change.
 */
#include "game/settings/SpokenText.h"

#include "engine/base/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/data/FieldVisitor.h"
#include "engine/ui/Text.h"
#include "game/speech/Localization.h"
#include "game/speech/TextWithSpeech.h"

namespace Crossway::UI {

void SpokenText::Show() {
    // Recorded before the early exits; otherwise a label without a text or a Text would retry, and
    // perhaps warn, every frame.
    shown_ = Localization::TextLanguage;
    if (!_text) return;
    if (engine::Text* label = Owner().GetComponent<engine::Text>()) {
        label->SetText(_text->GetText());
    } else {
        engine::Log::Warning("SpokenText on '" + Path() + "' has no Text on its object to show \"" + _text->Name() +
                             "\" on; add a Text component");
    }
}

void SpokenText::OnEnable() { Show(); }

void SpokenText::Update() {
    if (shown_ != Localization::TextLanguage) Show();
}

void SpokenText::Fields(engine::FieldVisitor& visitor) {
    engine::Behaviour::Fields(visitor);
    visitor.Field("_text", _text);
}

}  // namespace Crossway::UI
