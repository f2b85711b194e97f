/*
 * Fills a list with labelled copies of a template and then destroys its own component.
 * CreateUserInterface checks its references first, sizes the content, clears the old children and
 * only then adds the copies. When it throws, Start does not reach the Destroy, so the component
 * stays.
 */
#include "game/guide/DictionaryUIFactory.h"

#include <string>
#include <vector>

#include "engine/base/Errors.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/Instantiate.h"
#include "engine/ui/Text.h"
#include "game/guide/DictionaryData.h"
#include "game/guide/RectPlacement.h"

void DictionaryUIFactory::Start() {
    CreateUserInterface();
    engine::Destroy(*this);
}

void DictionaryUIFactory::CreateUserInterface() {
    engine::RectTransform* entryTemplate = _entryTemplate.Get();
    engine::RectTransform* content = _contentTransform.Get();
    const std::string where = "DictionaryUIFactory on '" + Path() + "'";
    if (!entryTemplate) throw engine::MissingReferenceError(where + ": _entryTemplate is not set; give it the entry to copy");
    if (!content) throw engine::MissingReferenceError(where + ": _contentTransform is not set; give it the list's rectangle");
    if (!_dictionary) throw engine::MissingReferenceError(where + ": _dictionary is not set; give it a DictionaryData asset");

    const float entryHeight = entryTemplate->Size().y;
    const auto count = static_cast<float>(_dictionary->dictionary.size());
    // SPACING is counted once per word, the last included: 3 words with a template 50 high give
    // 150 + 60 = 210, and a local y of -105.
    const float height = count * entryHeight + count * SPACING;
    RectPlacement::SetHeight(*content, height);
    RectPlacement::SetLocalPosition(*content, {RectPlacement::LocalPosition(*content).x, -height / 2});

    // A copy of the child list, so that destroying the children cannot disturb the walk over it.
    const std::vector<engine::SceneObject*> old = content->Owner().Children();
    for (auto child = old.rbegin(); child != old.rend(); ++child) engine::Destroy(**child);

    for (const DictionaryData::WordDescription& entry : _dictionary->dictionary) {
        engine::SceneObject& copy = engine::Instantiate(entryTemplate->Owner(), &content->Owner());
        copy.SetName(entry.word);
        const std::pair<const char*, const std::string*> labels[] = {{"Word", &entry.word},
                                                                     {"Description", &entry.description}};
        for (const auto& [child, text] : labels) {
            engine::SceneObject* labelObject = copy.Find(child);
            engine::Text* label = labelObject ? labelObject->GetComponent<engine::Text>() : nullptr;
            if (!label) {
                // The copy is already under the content, so it is removed before the throw to
                // leave no half-filled entry.
                engine::Destroy(copy);
                throw engine::MissingReferenceError(where + ": the entry template '" + entryTemplate->Owner().Name() +
                                                    "' has no child \"" + child + "\" with a Text; give it one");
            }
            label->SetText(*text);
        }
        // Copies of the inactive template start inactive too; they appear only once both labels
        // are set.
        copy.SetActive(true);
    }
}

void DictionaryUIFactory::Fields(engine::FieldVisitor& visitor) {
    engine::Behaviour::Fields(visitor);
    visitor.Field("_entryTemplate", _entryTemplate, engine::Required);
    visitor.Field("_contentTransform", _contentTransform, engine::Required);
    visitor.Field("_dictionary", _dictionary, engine::Required);
}
