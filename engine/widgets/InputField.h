#pragma once
// A single-line text box. Pressing it focuses it (it becomes the EventSystem's selected object and
// SDL text input starts); while focused, each frame's Input::InputString() is typed in at the
// caret, Backspace deletes the character before the caret, Delete the one after it, Left/Right/
// Home/End move the caret, and Return ends the edit, as does a press anywhere else or losing the
// selection. _characterLimit counts characters (0: no limit). While focused it notes motion
// (World::NoteMotion) every frame, for the blinking caret.
//
// onValueChanged(text) follows each frame's changes and each SetText; onEndEdit(text) fires when a
// focused field loses focus. _textComponent shows the text (tags shown as typed) and _placeholder
// is enabled only while the text is empty. The caret is a character index, 0..length.
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/data/PersistentCall.h"
#include "engine/input/IDeselectHandler.h"
#include "engine/input/IPointerClickHandler.h"
#include "engine/input/ISelectHandler.h"
#include "engine/ui/Text.h"
#include "engine/widgets/Selectable.h"

namespace engine {

class Image;

class InputField : public Selectable, public IPointerClickHandler, public ISelectHandler, public IDeselectHandler {
public:
    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;

    const std::string& GetText() const { return _text; }
    // Cut to the character limit; the caret moves to the end when it was past it.
    void SetText(std::string text) { Assign(std::move(text), true); }
    void SetTextWithoutNotify(std::string text) { Assign(std::move(text), false); }
    int CharacterLimit() const { return _characterLimit; }
    // Cuts the current text when it is longer (with onValueChanged).
    void SetCharacterLimit(int limit);

    Text* TextComponent() const { return _textComponent.Get(); }
    void SetTextComponent(Text* text);
    Graphic* Placeholder() const { return _placeholder.Get(); }
    void SetPlaceholder(Graphic* placeholder);

    bool IsFocused() const { return focused_; }
    // Focuses the field (caret at the end) if it is interactable.
    void ActivateInputField();
    // Ends the edit with onEndEdit, if it was focused.
    void DeactivateInputField();
    size_t CaretPosition() const { return caret_; }
    void SetCaretPosition(size_t characterIndex);

    void OnPointerClick(PointerEventData& eventData) override;
    void OnSelect() override;
    void OnDeselect() override;
    void Fields(FieldVisitor& visitor) override;

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    // The authored calls ("_onValueChanged", "_onEndEdit"; a dynamic call gets the text), then the listeners.
    void NotifyChanged();
    std::vector<PersistentCall> _onValueChanged;
    std::vector<PersistentCall> _onEndEdit;
    void Assign(std::string text, bool notify);
    // Applies this frame's typing; false when the edit ended.
    bool TypeFrame(bool& changed);
    void ShowText();
    // Places the blinking caret after the caret_-th character while focused; hidden otherwise.
    void UpdateCaret();

    std::string _text;
    int _characterLimit = 0;
    Ref<Text> _textComponent;
    Ref<Graphic> _placeholder;

    bool focused_ = false;
    size_t caret_ = 0;
    Ref<Image> caretImage_;      // made on first focus, a child of the text component's object
    double caretShownSince_ = 0;  // real time the caret last moved; it blinks from there
};

}  // namespace engine
