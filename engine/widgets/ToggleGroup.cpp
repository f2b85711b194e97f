/*
 * Holds the enabled toggles in joining order and switches off the others when one goes on.
 * Toggle::Set calls NotifyToggleOn, which calls Set(false) on the rest; that call does not come
 * back here, so the exchange ends. Because Set refuses to switch off the last toggle, the group
 * lifts _allowSwitchOff for as long as it switches toggles off itself.
 */
#include "engine/widgets/ToggleGroup.h"

#include <algorithm>

#include "engine/data/FieldVisitor.h"
#include "engine/widgets/Toggle.h"

namespace engine {
namespace {

// Lets toggles go off for the length of a scope, even when a listener throws.
class SwitchOffAllowed {
public:
    // Keeps the earlier value, so nested scopes work: an inner one restores true, the outermost
    // the real setting.
    explicit SwitchOffAllowed(bool& flag) : flag_(flag), was_(flag) { flag_ = true; }
    ~SwitchOffAllowed() { flag_ = was_; }
    SwitchOffAllowed(const SwitchOffAllowed&) = delete;
    SwitchOffAllowed& operator=(const SwitchOffAllowed&) = delete;

private:
    bool& flag_;
    bool was_;
};

}  // namespace

std::vector<Toggle*> ToggleGroup::Toggles() const {
    std::vector<Toggle*> live;
    for (const Ref<Toggle>& toggle : toggles_) {
        if (Toggle* t = toggle.Get()) live.push_back(t);
    }
    return live;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> on = Toggles();
    std::erase_if(on, [](const Toggle* toggle) { return !toggle->IsOn(); });
    return on;
}

Toggle* ToggleGroup::GetFirstActiveToggle() const {
    const std::vector<Toggle*> on = ActiveToggles();
    return on.empty() ? nullptr : on.front();
}

bool ToggleGroup::AnyTogglesOn() const { return GetFirstActiveToggle() != nullptr; }

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    SwitchOffAllowed allowed(_allowSwitchOff);
    // Toggles() returns a copy, so a listener that makes a toggle join or leave does not disturb
    // the loop.
    for (Toggle* toggle : Toggles()) toggle->Set(false, sendCallback);
}

void ToggleGroup::EnsureValidState() {
    const std::vector<Toggle*> all = Toggles();
    if (!_allowSwitchOff && !all.empty() && !AnyTogglesOn()) all.front()->Set(true, true);
    const std::vector<Toggle*> on = ActiveToggles();
    // With the second and third of three toggles on, the second stays on and the third goes off.
    if (on.size() > 1) NotifyToggleOn(*on.front(), true);
}

void ToggleGroup::Start() { EnsureValidState(); }

void ToggleGroup::OnEnable() {
    std::erase_if(toggles_, [](const Ref<Toggle>& toggle) { return !toggle; });
}

void ToggleGroup::Register(Toggle& toggle) {
    // A toggle listed twice would count twice in ActiveToggles, and Set would no longer recognise
    // it as the last one on.
    if (std::find(toggles_.begin(), toggles_.end(), &toggle) == toggles_.end()) toggles_.emplace_back(&toggle);
}

void ToggleGroup::Unregister(Toggle& toggle) {
    std::erase_if(toggles_, [&](const Ref<Toggle>& entry) { return !entry || entry == &toggle; });
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool sendCallback) {
    SwitchOffAllowed allowed(_allowSwitchOff);  // each other one may go off: this one stays on
    for (Toggle* other : Toggles()) {
        if (other != &toggle) other->Set(false, sendCallback);
    }
}

void ToggleGroup::Fields(FieldVisitor& visitor) {
    Behaviour::Fields(visitor);
    // toggles_ is not visited: toggles add themselves when enabled.
    visitor.Field("_allowSwitchOff", _allowSwitchOff);
}

}  // namespace engine
