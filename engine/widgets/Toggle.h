#pragma once
// An on/off selectable: a click flips it while interactable, its _graphic (a checkmark) is enabled
// only while it is on, and onValueChanged(isOn) follows each change. In a ToggleGroup, turning it
// on turns the group's other toggles off first; a group that does not allow switching off keeps
// its last toggle on. Joining a group while on counts as being turned on. The calls authored in
// "_onValueChanged" are made before the listeners (a "dynamic" call gets the new state).
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/data/PersistentCall.h"
#include "engine/input/IPointerClickHandler.h"
#include "engine/widgets/Selectable.h"

namespace engine {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
public:
    Event<bool> onValueChanged;

    bool IsOn() const { return _isOn; }
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }

    ToggleGroup* Group() const { return _group.Get(); }
    // Leaves the old group and joins the new one (nullptr: none).
    void SetGroup(ToggleGroup* group);
    Graphic* Checkmark() const { return _graphic.Get(); }
    void SetCheckmark(Graphic* graphic);

    void OnPointerClick(PointerEventData& eventData) override;
    void Fields(FieldVisitor& visitor) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void ShowState();

    std::vector<PersistentCall> _onValueChanged;

    bool _isOn = true;
    Ref<ToggleGroup> _group;
    Ref<Graphic> _graphic;
    Ref<ToggleGroup> registeredIn_;
};

}  // namespace engine
