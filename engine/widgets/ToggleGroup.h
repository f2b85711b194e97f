#pragma once
// Keeps at most one of its toggles on. Toggles join it through their _group while they are
// enabled. A group that starts with several on keeps the first of them on and turns the others
// off. Unless _allowSwitchOff is set, one stays on: the last one cannot be switched off, and a
// group that starts with none on turns its first toggle on.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {

class Toggle;

class ToggleGroup : public Behaviour {
public:
    bool AllowSwitchOff() const { return _allowSwitchOff; }
    void SetAllowSwitchOff(bool value) { _allowSwitchOff = value; }

    // The toggles that are on, in the order they joined.
    std::vector<Toggle*> ActiveToggles() const;
    Toggle* GetFirstActiveToggle() const;
    bool AnyTogglesOn() const;
    std::vector<Toggle*> Toggles() const;

    // Turns every toggle off, even when switching off is not allowed.
    void SetAllTogglesOff(bool sendCallback = true);
    // One on when switching off is not allowed, at most one on in any case.
    void EnsureValidState();

    void Fields(FieldVisitor& visitor) override;

protected:
    void Start() override;
    void OnEnable() override;

private:
    friend class Toggle;
    void Register(Toggle& toggle);
    void Unregister(Toggle& toggle);
    // The toggle was turned on: every other one goes off.
    void NotifyToggleOn(Toggle& toggle, bool sendCallback);

    bool _allowSwitchOff = false;
    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine
