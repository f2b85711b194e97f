/*
 * Edits UTF-8 text at a caret counted in characters, and reports changes and the end of editing.
 * While focused, Update has TypeFrame apply the frame's input, then shows the text, notifies, and
 * gives up focus after a line break. Text set from code goes through Assign instead, which applies
 * the same character limit. The caret must not pass the character count, and it is turned into a
 * byte offset for each edit. Focus and the event system's selection drive each other, so focused_
 * changes before the selection does, to stop the calls from going round.
 */
#include "engine/widgets/InputField.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Errors.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/FieldVisitor.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAnchor.h"
#include "engine/widgets/Utf8Text.h"

namespace engine {
namespace {

std::string CutToLimit(std::string text, int limit) {
    // The cut falls on a character boundary: a limit of 2 on "éab" keeps 3 bytes, "éa". A limit of
    // 0 means none.
    if (limit > 0) text.resize(Utf8Text::ByteOffset(text, static_cast<size_t>(limit)));
    return text;
}

}  // namespace

void InputField::Assign(std::string text, bool notify) {
    text = CutToLimit(std::move(text), _characterLimit);
    // The caret stays where it was unless the new text is too short for it.
    caret_ = std::min(caret_, Utf8Text::CharacterCount(text));
    if (text == _text) return;
    _text = std::move(text);
    ShowText();
    if (notify) NotifyChanged();
}

void InputField::SetCharacterLimit(int limit) {
    if (limit < 0) throw ArgumentError("a character limit is 0 (none) or more, not " + std::to_string(limit));
    _characterLimit = limit;
    // Assign gets a copy, cuts it and compares it with the current text, so listeners are told
    // only when the new limit removed something.
    Assign(_text, true);
}

void InputField::SetTextComponent(Text* text) {
    _textComponent.Reset(text);
    // Typed tags must show as plain characters, which also keeps the caret's plain-text width in
    // step with what is drawn.
    if (text) text->SetRichText(false);
    ShowText();
}

void InputField::SetPlaceholder(Graphic* placeholder) {
    _placeholder.Reset(placeholder);
    ShowText();
}

void InputField::SetCaretPosition(size_t characterIndex) {
    caret_ = std::min(characterIndex, Utf8Text::CharacterCount(_text));
}

void InputField::ActivateInputField() {
    if (focused_ || !IsInteractable()) return;
    // Set before SetSelected, whose OnSelect may call back into this method.
    focused_ = true;
    caret_ = Utf8Text::CharacterCount(_text);
    if (InputSystem* input = InputSystem::CurrentOrNull()) input->SetTextInputActive(true);
    if (EventSystem* events = EventSystem::CurrentOrNull()) events->SetSelected(&Owner());
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    focused_ = false;
    if (InputSystem* input = InputSystem::CurrentOrNull()) input->SetTextInputActive(false);
    // Cleared only while it is still this object; otherwise a selection that has moved elsewhere
    // would be lost.
    if (EventSystem* events = EventSystem::CurrentOrNull(); events && events->CurrentSelected() == &Owner()) {
        events->SetSelected(nullptr);
    }
    // Reached on a line break, a deselection or a disable alike, but once per focus because of the
    // check at the top.
    InvokeAll(_onEndEdit, _text);
    onEndEdit.Invoke(_text);
}

void InputField::NotifyChanged() {
    InvokeAll(_onValueChanged, _text);
    onValueChanged.Invoke(_text);
}

void InputField::OnPointerClick(PointerEventData&) { ActivateInputField(); }

void InputField::OnSelect() { ActivateInputField(); }

void InputField::OnDeselect() { DeactivateInputField(); }

void InputField::Awake() {
    Selectable::Awake();
    if (Text* text = _textComponent.Get()) text->SetRichText(false);
    // Authored text over the limit is cut without notifying.
    _text = CutToLimit(std::move(_text), _characterLimit);
    ShowText();
}

void InputField::Update() {
    Selectable::Update();
    if (focused_) {
        World::Current().NoteMotion();  // the caret blinks
        bool changed = false;
        const size_t caretBefore = caret_;
        // The result is held back so that characters typed before a line break in the same frame
        // are shown and notified before editing ends.
        const bool goesOn = TypeFrame(changed);
        if (changed || caret_ != caretBefore) caretShownSince_ = Time::UnscaledTime();
        if (changed) {
            ShowText();
            NotifyChanged();
        }
        if (!goesOn) DeactivateInputField();
    }
    // Also runs without focus, since that is when the caret gets hidden.
    UpdateCaret();
}

void InputField::UpdateCaret() {
    Text* text = _textComponent.Get();
    if (!focused_ || !text) {
        if (Image* caret = caretImage_.Get()) caret->SetEnabled(false);
        return;
    }
    if (!caretImage_) {
        // Made on first need as a child of the text, so its position is in the text's own
        // rectangle.
        SceneObject& object = Owner().GetWorld().CreateObject("Caret", &text->Owner());
        auto& rect = object.ReplaceTransform<RectTransform>();
        rect.SetAnchorMin({0, 0.5f});
        rect.SetAnchorMax({0, 0.5f});
        rect.SetPivot({0, 0.5f});
        Image& image = object.AddComponent<Image>();
        image.SetRaycastTarget(false);
        caretImage_.Reset(&image);
        caretShownSince_ = Time::UnscaledTime();
    }
    Image& caret = *caretImage_;
    // On for half a second, off for half a second, from the last keystroke or move.
    caret.SetEnabled(std::fmod(Time::UnscaledTime() - caretShownSince_, 1.0) < 0.5);
    caret.SetColor(text->Color());
    auto* rect = dynamic_cast<RectTransform*>(&caret.GetTransform());
    auto* textRect = dynamic_cast<RectTransform*>(&text->GetTransform());
    if (!rect || !textRect) return;
    const float before = text->PlainTextWidth(_text.substr(0, Utf8Text::ByteOffset(_text, caret_)));
    const float whole = text->PlainTextWidth(_text);
    const float room = textRect->Size().x;
    const int column = AnchorColumn(text->Alignment());  // 0 left, 1 centre, 2 right
    // Centred text 80 wide in a room of 200 starts at 60; with 30 of it before the caret, the
    // caret stands at 90.
    const float start = column == 0 ? 0 : column == 1 ? (room - whole) * 0.5f : room - whole;
    rect->SetAnchoredPosition({start + before, 0});
    // At font size 20 the width would be 1.6 and is raised to 2; at 50 it is 4.
    rect->SetSizeDelta({std::max(2.0f, text->FontSize() * 0.08f), text->FontSize() * 1.15f});
}

// Applies one frame of input to the text and caret. False means a line break ended the editing;
// the characters after it and the frame's navigation keys are then dropped.
bool InputField::TypeFrame(bool& changed) {
    const std::string typed = Input::InputString();
    for (size_t at = 0; at < typed.size();) {
        // At least one byte, so the loop moves on whatever length is reported.
        const size_t length = std::max<size_t>(1, Utf8Text::CharacterLength(typed, at));
        const std::string_view character(typed.data() + at, length);
        at += length;
        const unsigned char first = static_cast<unsigned char>(character[0]);
        if (first == '\n' || first == '\r') return false;
        if (first == '\b') {
            // Nothing lies before the caret, and caret_ - 1 would wrap round.
            if (caret_ == 0) continue;
            const size_t start = Utf8Text::ByteOffset(_text, caret_ - 1);
            _text.erase(start, Utf8Text::CharacterLength(_text, start));
            --caret_;
            changed = true;
            continue;
        }
        // Control characters are not inserted; the Delete key is handled below. Being unsigned,
        // the bytes of multi-byte characters are above this range and pass.
        if (first < 0x20 || first == 0x7F) continue;
        // Checked for each character, so a backspace earlier in the frame makes room. Skipping
        // rather than stopping lets a later backspace or line break still act.
        if (_characterLimit > 0 && Utf8Text::CharacterCount(_text) >= static_cast<size_t>(_characterLimit)) continue;
        _text.insert(Utf8Text::ByteOffset(_text, caret_), character);
        ++caret_;
        changed = true;
    }
    const size_t length = Utf8Text::CharacterCount(_text);
    if (Input::GetKeyDown(Key::Delete) && caret_ < length) {
        const size_t start = Utf8Text::ByteOffset(_text, caret_);
        _text.erase(start, Utf8Text::CharacterLength(_text, start));
        changed = true;
    }
    if (Input::GetKeyDown(Key::LeftArrow) && caret_ > 0) --caret_;
    if (Input::GetKeyDown(Key::RightArrow)) caret_ = std::min(caret_ + 1, Utf8Text::CharacterCount(_text));
    if (Input::GetKeyDown(Key::Home)) caret_ = 0;
    if (Input::GetKeyDown(Key::End)) caret_ = Utf8Text::CharacterCount(_text);
    return true;
}

void InputField::ShowText() {
    if (Text* text = _textComponent.Get()) text->SetText(_text);
    // The placeholder shows exactly while the text is empty.
    if (Graphic* placeholder = _placeholder.Get()) placeholder->SetEnabled(_text.empty());
}

void InputField::OnDisable() {
    DeactivateInputField();
    // Update does not run on a disabled component, so the caret has to be hidden here.
    if (Image* caret = caretImage_.Get()) caret->SetEnabled(false);
    Selectable::OnDisable();
}

void InputField::Fields(FieldVisitor& visitor) {
    Selectable::Fields(visitor);
    visitor.Field("_text", _text);
    visitor.Field("_characterLimit", _characterLimit);
    visitor.Field("_textComponent", _textComponent);
    visitor.Field("_placeholder", _placeholder);
    visitor.Field("_onValueChanged", _onValueChanged);
    visitor.Field("_onEndEdit", _onEndEdit);
}

}  // namespace engine
