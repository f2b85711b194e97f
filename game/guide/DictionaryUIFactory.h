#pragma once
// Builds the word description panel's list once per scene load, before its first frame: one copy
// of the entry template per dictionary word, under the content rectangle, which is sized to hold
// them (the entries' own placement is the content's authored layout). The factory then removes
// itself from its object.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"

class DictionaryData;

class DictionaryUIFactory : public engine::Behaviour {
public:
    // Sizes the content to (its width, n * h + n * SPACING), n the words and h the template's height,
    // with its local y at minus half that height; removes the content's children (last first); adds
    // a copy of the template per word, named after it, with the word and its description in the
    // copy's "Word" and "Description" labels. A template without either label throws
    // MissingReferenceError at the first entry; the entries before it stay. Unset fields throw
    // MissingReferenceError before anything changes.
    void CreateUserInterface();

    static constexpr float SPACING = 20;

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Start() override;

private:
    friend struct DictionaryUIFactoryAccess;  // the tests' view of the authored fields

    // An inactive entry kept outside the content: a rectangle with the children "Word" and
    // "Description", each with a Text.
    engine::Ref<engine::RectTransform> _entryTemplate;
    engine::Ref<engine::RectTransform> _contentTransform;
    DictionaryData* _dictionary = nullptr;
};
