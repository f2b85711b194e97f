#pragma once
// A selectable showing one of its options (_value, an index into _options) in _captionText and
// _captionImage. A click opens the list: a full-canvas blocker and, on top of it, a list just below
// the dropdown (above it, or pushed up from the canvas's bottom edge, when it would not fit below)
// with one item per option (an Image with a Button, and a Text child; an Image child
// for an option's picture), built as the last children of the outermost canvas so they cover
// everything else in it. Options that do not fit one column in the canvas's height fill as many
// columns as they need, each as wide as the dropdown, kept inside the canvas. Choosing an item sets the value and closes the list; a click anywhere
// else only closes it. onValueChanged(value) fires when the value changes, not when it is set to
// the value it has.
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/data/PersistentCall.h"
#include "engine/input/IPointerClickHandler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/widgets/OptionData.h"
#include "engine/widgets/Selectable.h"

namespace engine {

class Dropdown : public Selectable, public IPointerClickHandler {
public:
    Event<int> onValueChanged;

    const std::vector<OptionData>& Options() const { return _options; }
    // The value is kept in range and the caption refreshed.
    void SetOptions(std::vector<OptionData> options);
    void AddOptions(const std::vector<std::string>& texts);
    void ClearOptions();

    int Value() const { return _value; }
    // Clamped to the options; fires onValueChanged when it changes.
    void SetValue(int value) { Set(value, true); }
    void SetValueWithoutNotify(int value) { Set(value, false); }
    // Shows the current option in the caption (after the options were edited in place).
    void RefreshShownValue();

    Text* CaptionText() const { return _captionText.Get(); }
    void SetCaptionText(Text* text);
    Image* CaptionImage() const { return _captionImage.Get(); }
    void SetCaptionImage(Image* image);
    // Canvas units; 0 makes items as tall as the dropdown.
    float ItemHeight() const { return _itemHeight; }
    void SetItemHeight(float height) { _itemHeight = height; }

    bool IsExpanded() const { return static_cast<bool>(list_); }
    void Show();
    void Hide();
    // The open list's object, or nullptr.
    SceneObject* List() const { return list_.Get(); }

    void OnPointerClick(PointerEventData& eventData) override;
    void Fields(FieldVisitor& visitor) override;

protected:
    void Awake() override;
    void OnDisable() override;

private:
    // Made before the listeners when the value changes; a dynamic call gets the value.
    std::vector<PersistentCall> _onValueChanged;
    void Set(int value, bool notify);
    void Choose(int index);
    int Clamped(int value) const;

    std::vector<OptionData> _options;
    int _value = 0;
    Ref<Text> _captionText;
    Ref<Image> _captionImage;
    float _itemHeight = 0;

    Ref<SceneObject> list_;
    Ref<SceneObject> blocker_;
};

}  // namespace engine
