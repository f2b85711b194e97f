/*
 * Looks up texts in a catalogue and holds the static language choices that SpokenText and
 * AudioController read. FindTextObject works through the instance Awake registers and throws when
 * the setup is incomplete, while a text it cannot find brings a warning and null. GetLocalization
 * uses its own object's catalogue and logs an error instead.
 */
#include "game/speech/Localization.h"

#include "engine/base/Errors.h"
#include "engine/base/Log.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

Localization::Language Localization::VoiceOverLanguage = Localization::Language::Krio;
bool Localization::VoiceOverLanguageChosen = false;
Localization::Language Localization::TextLanguage = Localization::Language::Krio;
engine::Ref<Localization> Localization::Instance;

namespace {

// " (asked by 'Canvas/Market')" for a scene object or component, nothing without a requester.
std::string AskedBy(const engine::Object* requester) {
    if (!requester) return "";
    std::string who;
    if (const auto* component = dynamic_cast<const engine::Component*>(requester)) {
        who = component->Path();
    } else if (const auto* object = dynamic_cast<const engine::SceneObject*>(requester)) {
        who = object->Path();
    } else {
        who = engine::TypeNameOf(*requester);
    }
    return " (asked by '" + who + "')";
}

}  // namespace

TextWithSpeech* Localization::FindTextObject(const std::string& text, bool isMainChar, const engine::Object* requester) {
    if (text.empty()) throw engine::ArgumentError("Trying to find TextWithSpeech for an empty string.");
    Localization* instance = Instance.Get();
    if (!instance) {
        throw engine::InvalidOperationError("No Localization is in the scene to look up \"" + text +
                                            "\": add a Localization component with its LocalizationsDb");
    }
    if (!instance->LocalizationsDb) {
        throw engine::InvalidOperationError("The Localization on " + instance->Path() +
                                            " has no LocalizationsDb: set it to the text catalogue");
    }
    for (TextWithSpeech* entry : instance->LocalizationsDb->TextsWithSpeech) {
        // Null entries are skipped, and the answer flag keeps apart an answer and another line
        // with the same words.
        if (!entry || entry->IsAnswer != isMainChar) continue;
        // Callers may pass either what GetText returns or the Text field; the first entry matching
        // either way wins.
        if (entry->GetText() == text || entry->Text == text) return entry;
    }
    engine::Log::Warning("No TextWithSpeech found for <i>" + text + "</i>" + AskedBy(requester));
    return nullptr;
}

TextWithSpeech* Localization::GetLocalization(const std::string& text, const std::string& fileName) const {
    (void)fileName;
    // A missing catalogue ends like a missing entry, with the error and null; fileName plays no
    // part.
    TextWithSpeech* found = LocalizationsDb ? LocalizationsDb->GetObject(text) : nullptr;
    if (!found) engine::Log::Error("no object for: " + text);
    return found;
}

void Localization::Fields(engine::FieldVisitor& visitor) {
    Behaviour::Fields(visitor);
    visitor.Field("LocalizationsDb", LocalizationsDb);
}

void Localization::Awake() {
    // The first to wake stays registered; a later one is left in place but not used by
    // FindTextObject.
    if (!Instance) Instance = this;
}
