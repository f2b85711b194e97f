/*
 * Keeps an index within a list of options, mirrors the chosen option in a caption, and builds the
 * open list anew each time it is shown. Show puts a blocker and then the list under the outermost
 * canvas, and their click listeners lead back to Hide and Choose. Choose and SetValue both end in
 * Set, which clamps, refreshes the caption and only then notifies. The list_ reference doubles as
 * the open flag, so it must be reset as soon as the list closes.
 */
#include "engine/widgets/Dropdown.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/World.h"
#include "engine/data/FieldVisitor.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/widgets/Button.h"

namespace engine {
namespace {

constexpr float LABEL_PADDING = 10;  // canvas units between an item's edge (or picture) and its label
const Color SELECTED_ITEM_COLOR{0.85f, 0.9f, 1.0f, 1.0f};

// Fills the parent less the insets. With the anchors on the parent's corners, the size delta is
// added to the parent's size, and the centre moves by half the difference of the insets: 20 on the
// left and 10 on the right give a delta of -30 and a shift of +5.
RectTransform& Stretched(SceneObject& object, Vector2 insetLow, Vector2 insetHigh) {
    auto& rect = object.ReplaceTransform<RectTransform>();
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({1, 1});
    rect.SetPivot({0.5f, 0.5f});
    rect.SetSizeDelta(-(insetLow + insetHigh));
    rect.SetAnchoredPosition((insetLow - insetHigh) / 2);
    return rect;
}

// The walk goes on to the root instead of stopping at the first canvas, so the last one found is
// the outermost. The result is null when there is none.
Canvas* OutermostCanvas(const SceneObject& object) {
    Canvas* found = nullptr;
    for (const SceneObject* at = &object; at; at = at->Parent()) {
        if (Canvas* canvas = at->GetComponent<Canvas>()) found = canvas;
    }
    return found;
}

// The list hangs below the dropdown when it fits in the canvas, else stands above it when that
// fits, else is pushed up from the canvas's bottom edge so every item can be reached.
float ListTop(const UiRect& canvas, float dropdownBottom, float dropdownTop, float listHeight) {
    const float bottom = canvas.y;
    const float top = canvas.y + canvas.height;
    // In a canvas from -300 to 300, a list 200 high under a dropdown from -150 to -120 would end
    // at -350, so it stands above with its top at 80. A list 500 high on a dropdown from -50 to
    // -20 fits neither way and gets its top at 200.
    if (dropdownBottom - listHeight >= bottom) return dropdownBottom;
    if (dropdownTop + listHeight <= top) return dropdownTop + listHeight;
    return std::min(top, bottom + listHeight);
}

}  // namespace

int Dropdown::Clamped(int value) const {
    // Must come first: with no options the upper bound would be -1, and std::clamp needs its low
    // bound not to exceed its high one.
    if (_options.empty()) return 0;
    return std::clamp(value, 0, static_cast<int>(_options.size()) - 1);
}

void Dropdown::SetOptions(std::vector<OptionData> options) {
    _options = std::move(options);
    // A shorter list can change the value here without any notification.
    _value = Clamped(_value);
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const std::string& text : texts) _options.push_back({text, nullptr});
    // Appending leaves the index valid, but a list that was empty now has an option 0 to show.
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    _options.clear();
    _value = 0;
    RefreshShownValue();
}

void Dropdown::Set(int value, bool notify) {
    // Clamped before the comparison, so with three options and a value of 2, setting 7 counts as
    // no change and stays silent.
    value = Clamped(value);
    if (value == _value) return;
    _value = value;
    // The value and caption are already up to date when the callbacks run.
    RefreshShownValue();
    if (notify) {
        InvokeAll(_onValueChanged, _value);
        onValueChanged.Invoke(_value);
    }
}

void Dropdown::RefreshShownValue() {
    // Clamped again because the options may have been edited since _value was last set.
    const OptionData* shown = _options.empty() ? nullptr : &_options[static_cast<size_t>(Clamped(_value))];
    if (Text* caption = _captionText.Get()) caption->SetText(shown ? shown->text : std::string());
    if (Image* picture = _captionImage.Get()) {
        picture->SetSprite(shown ? shown->image : nullptr);
        // An Image without a sprite can still draw a plain block, as the list's background does,
        // so it is switched off.
        picture->SetEnabled(shown && shown->image);
    }
}

void Dropdown::SetCaptionText(Text* text) {
    _captionText.Reset(text);
    RefreshShownValue();
}

void Dropdown::SetCaptionImage(Image* image) {
    _captionImage.Reset(image);
    RefreshShownValue();
}

void Dropdown::OnPointerClick(PointerEventData&) {
    if (!IsInteractable()) return;
    if (IsExpanded()) {
        Hide();
    } else {
        Show();
    }
}

void Dropdown::Show() {
    // Refusing an empty list also guarantees a count of at least 1 for the row and column
    // arithmetic below.
    if (IsExpanded() || !IsActiveAndEnabled() || _options.empty()) return;
    Canvas* canvas = OutermostCanvas(Owner());
    auto* canvasRect = canvas ? dynamic_cast<RectTransform*>(&canvas->GetTransform()) : nullptr;
    auto* ownRect = dynamic_cast<RectTransform*>(&GetTransform());
    if (!canvasRect || !ownRect) {
        Log::Error("the Dropdown on '" + Path() +
                   "' cannot open: it needs a RectTransform and a Canvas with a RectTransform above it");
        return;
    }
    // The dropdown's lower corners in the canvas's own space give the list's top edge and width.
    const auto corners = ownRect->ScreenCorners();
    // Corner 0 is lower left, 1 upper left and 3 lower right. Going through screen space accounts
    // for scaling between the dropdown and the canvas.
    Vector2 lowLeft, topLeft, lowRight;
    if (!canvasRect->ScreenPointToLocal(corners[0], lowLeft) || !canvasRect->ScreenPointToLocal(corners[1], topLeft) ||
        !canvasRect->ScreenPointToLocal(corners[3], lowRight)) {
        return;
    }
    const float width = Vector2::Distance(lowLeft, lowRight);
    const float itemHeight = _itemHeight > 0 ? _itemHeight : Vector2::Distance(lowLeft, topLeft);
    World& world = Owner().GetWorld();
    SceneObject& canvasObject = canvas->Owner();

    // Created before the list, because later siblings lie on top; the other way round the blocker
    // would take the items' clicks.
    SceneObject& blocker = world.CreateObject("Dropdown Blocker", &canvasObject);
    Stretched(blocker, {0, 0}, {0, 0});
    // Invisible, but the Image gives pointer raycasts something to hit.
    blocker.AddComponent<Image>().SetColor(Color::clear);
    blocker.AddComponent<Button>().onClick.AddListener(*this, [this] { Hide(); });
    blocker_.Reset(&blocker);

    SceneObject& list = world.CreateObject("Dropdown List", &canvasObject);
    auto& listRect = list.ReplaceTransform<RectTransform>();
    listRect.SetAnchorMin(canvasRect->Pivot());  // the anchor point is then the canvas's local origin
    listRect.SetAnchorMax(canvasRect->Pivot());
    // The position set below is therefore the list's upper-left corner.
    listRect.SetPivot({0, 1});
    // Options that would not fit one column in the canvas's height go on in further columns to the
    // right (the list is moved left as far as it must to stay inside the canvas).
    const UiRect area = canvasRect->Rect();
    const int count = static_cast<int>(_options.size());
    // With 10 options 30 high in a canvas 100 high, 3 fit, giving 3 rows and (10 + 2) / 3 = 4
    // columns. At least one row is kept even when an item is taller than the canvas, and a zero
    // height avoids the division.
    const int fitting = itemHeight > 0 ? static_cast<int>(std::floor(area.height / itemHeight)) : count;
    const int rows = std::clamp(fitting, 1, count);
    const int columns = (count + rows - 1) / rows;
    const float listHeight = itemHeight * static_cast<float>(rows);
    const float listWidth = width * static_cast<float>(columns);
    // In a canvas from -400 to 400, a list 300 wide wanted at 200 moves left to 100. When it is
    // wider than the canvas, the left edge wins and the overflow is on the right.
    const float left = std::max(area.x, std::min(lowLeft.x, area.x + area.width - listWidth));
    listRect.SetAnchoredPosition({left, ListTop(area, lowLeft.y, topLeft.y, listHeight)});
    listRect.SetSizeDelta({listWidth, listHeight});
    list.AddComponent<Image>();
    list_.Reset(&list);

    Text* caption = _captionText.Get();
    for (size_t i = 0; i < _options.size(); ++i) {
        const OptionData& option = _options[i];
        SceneObject& item = world.CreateObject("Item " + std::to_string(i) + ": " + option.text, &list);
        auto& itemRect = item.ReplaceTransform<RectTransform>();
        itemRect.SetAnchorMin({0, 1});
        itemRect.SetAnchorMax({0, 1});
        itemRect.SetPivot({0, 1});
        // Items run down each column first: with 3 rows, item 7 is in row 1 of column 2.
        const int row = static_cast<int>(i) % rows, column = static_cast<int>(i) / rows;
        itemRect.SetAnchoredPosition({width * static_cast<float>(column), -itemHeight * static_cast<float>(row)});
        itemRect.SetSizeDelta({width, itemHeight});
        item.AddComponent<Image>().SetColor(static_cast<int>(i) == _value ? SELECTED_ITEM_COLOR : Color::white);
        const int index = static_cast<int>(i);
        item.AddComponent<Button>().onClick.AddListener(*this, [this, index] { Choose(index); });

        float labelLeft = LABEL_PADDING;
        if (option.image) {
            SceneObject& picture = world.CreateObject("Item Image", &item);
            auto& pictureRect = picture.ReplaceTransform<RectTransform>();
            pictureRect.SetAnchorMin({0, 0.5f});
            pictureRect.SetAnchorMax({0, 0.5f});
            pictureRect.SetPivot({0, 0.5f});
            pictureRect.SetAnchoredPosition({LABEL_PADDING / 2, 0});
            // For an item 40 high the picture spans 5 to 35 and the label starts at 50.
            pictureRect.SetSizeDelta({itemHeight - LABEL_PADDING, itemHeight - LABEL_PADDING});
            auto& image = picture.AddComponent<Image>();
            image.SetSprite(option.image);
            image.SetPreserveAspect(true);
            // Clicks must reach the item's own Image and Button, so neither the picture nor the
            // label takes raycasts.
            image.SetRaycastTarget(false);
            labelLeft += itemHeight;
        }
        SceneObject& label = world.CreateObject("Item Label", &item);
        Stretched(label, {labelLeft, 0}, {LABEL_PADDING, 0});
        auto& text = label.AddComponent<Text>();
        text.SetText(option.text);
        text.SetRaycastTarget(false);
        text.SetAlignment(TextAnchor::MiddleLeft);
        if (caption) {
            text.SetFont(caption->GetFont());
            text.SetFontSize(caption->FontSize());
            text.SetColor(caption->Color());
        } else {
            text.SetColor(Color::black);
        }
    }
}

void Dropdown::Hide() {
    for (Ref<SceneObject>* part : {&list_, &blocker_}) {
        if (SceneObject* object = part->Get()) {
            // Inactive at once, so it takes no more events; gone at the end of the frame.
            object->SetActive(false);
            Destroy(*object);
        }
        // Destruction is deferred, so the reference is dropped now for IsExpanded to turn false
        // and a new Show to work in the same frame.
        part->Reset();
    }
}

void Dropdown::Choose(int index) {
    // Closed first, so listeners of the value change find the dropdown shut and may open it again.
    Hide();
    SetValue(index);
}

void Dropdown::Awake() {
    Selectable::Awake();
    // A value loaded from data may be out of range; it is corrected without notifying.
    _value = Clamped(_value);
    RefreshShownValue();
}

void Dropdown::OnDisable() {
    // The list hangs under the canvas, not under this object, so it would stay open if not closed
    // here.
    Hide();
    Selectable::OnDisable();
}

void Dropdown::Fields(FieldVisitor& visitor) {
    Selectable::Fields(visitor);
    visitor.Field("_options", _options);
    visitor.Field("_value", _value);
    visitor.Field("_captionText", _captionText);
    visitor.Field("_captionImage", _captionImage);
    visitor.Field("_itemHeight", _itemHeight);
    visitor.Field("_onValueChanged", _onValueChanged);
}

}  // namespace engine
