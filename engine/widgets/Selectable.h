#pragma once
// The base of the interactive widgets: whether it takes input at all (_interactable) and the
// colour of a target graphic following its state. Pressing it selects its object in the
// EventSystem (the keyboard focus). Subclasses read IsInteractable before acting on an event.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/data/EnumInfo.h"
#include "engine/input/IPointerDownHandler.h"
#include "engine/input/IPointerEnterHandler.h"
#include "engine/input/IPointerExitHandler.h"
#include "engine/input/IPointerUpHandler.h"
#include "engine/ui/Graphic.h"
#include "engine/widgets/ColorBlock.h"

namespace engine {

class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    ENGINE_NESTED_ENUM(SelectionState, Normal, Highlighted, Pressed, Disabled)

    bool Interactable() const { return _interactable; }
    void SetInteractable(bool value);
    // Interactable, active and enabled.
    bool IsInteractable() const { return _interactable && IsActiveAndEnabled(); }

    Graphic* TargetGraphic() const { return _targetGraphic.Get(); }
    // The tint applies to the graphic's colour as it is now.
    void SetTargetGraphic(Graphic* graphic);
    const ColorBlock& Colors() const { return _colors; }
    void SetColors(const ColorBlock& colors);

    SelectionState CurrentSelectionState() const;
    // The tint the state asks for (the target graphic reaches it after the fade).
    Color StateColor() const;

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;

    void Fields(FieldVisitor& visitor) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    // Re-evaluates the state after a change; subclasses call it when their own state moves.
    void RefreshTransition(bool instant = false);

private:
    bool _interactable = true;
    Ref<Graphic> _targetGraphic;
    ColorBlock _colors;

    bool pressed_ = false;
    bool hovered_ = false;
    Color baseColor_ = Color::white;
    Ref<Graphic> tinted_;  // the graphic whose base colour is baseColor_
    Color tintFrom_ = Color::white;
    Color tintTo_ = Color::white;
    Color tint_ = Color::white;
    float fadeElapsed_ = 0;
};

}  // namespace engine
