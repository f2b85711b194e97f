/*
 * Keeps an on/off state in step with its group, checkmark and listeners. Clicks, setters and the
 * group itself all change the state through Set. _group is the group wanted, registeredIn_ the one
 * that currently lists this toggle; they differ while the toggle is disabled.
 */
#include "engine/widgets/Toggle.h"

#include "engine/data/FieldVisitor.h"
#include "engine/ui/Graphic.h"
#include "engine/widgets/ToggleGroup.h"

namespace engine {

void Toggle::SetGroup(ToggleGroup* group) {
    _group.Reset(group);
    if (ToggleGroup* old = registeredIn_.Get(); old && old != group) old->Unregister(*this);
    registeredIn_.Reset();
    // While disabled only _group is stored, and OnEnable registers later.
    if (group && IsActiveAndEnabled()) {
        group->Register(*this);
        registeredIn_.Reset(group);
        if (_isOn) group->NotifyToggleOn(*this, true);
    }
}

void Toggle::SetCheckmark(Graphic* graphic) {
    _graphic.Reset(graphic);
    ShowState();
}

void Toggle::Set(bool on, bool notify) {
    if (_isOn == on) return;
    ToggleGroup* group = registeredIn_.Get();
    // This toggle is still on and counts itself, so a size of 1 means it is the last one.
    if (!on && group && !group->AllowSwitchOff() && group->ActiveToggles().size() == 1) return;
    // Changed before the group is told, so listeners of the toggles going off already find this
    // one on.
    _isOn = on;
    if (on && group) group->NotifyToggleOn(*this, notify);
    ShowState();
    if (notify) {
        InvokeAll(_onValueChanged, _isOn);
        onValueChanged.Invoke(_isOn);
    }
}

void Toggle::ShowState() {
    if (Graphic* checkmark = _graphic.Get()) checkmark->SetEnabled(_isOn);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!IsInteractable()) return;
    SetIsOn(!_isOn);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* group = _group.Get(); group && registeredIn_.Get() != group) {
        group->Register(*this);
        registeredIn_.Reset(group);
    }
    ShowState();
}

void Toggle::OnDisable() {
    if (ToggleGroup* group = registeredIn_.Get()) group->Unregister(*this);
    // _group is kept, so enabling the toggle again rejoins it.
    registeredIn_.Reset();
    Selectable::OnDisable();
}

void Toggle::Fields(FieldVisitor& visitor) {
    Selectable::Fields(visitor);
    visitor.Field("_isOn", _isOn);
    visitor.Field("_group", _group);
    visitor.Field("_graphic", _graphic);
    visitor.Field("_onValueChanged", _onValueChanged);
}

}  // namespace engine
