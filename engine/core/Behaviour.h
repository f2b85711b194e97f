#pragma once
// A component with an enabled flag and the per-frame lifecycle. The world calls, in this order
// over a behaviour's life:
//   Awake      once, when it is added to an active object or its object first becomes active
//   OnEnable   each time it becomes active and enabled
//   Start      once, before its first Update, in the Start phase of a frame
//   FixedUpdate / Update / LateUpdate   every fixed step / frame while active and enabled
//   OnDisable  each time it stops being active and enabled (also before OnDestroy)
//   OnDestroy  once, when it or its object is destroyed (only if Awake ran)
// An object whose destroy is pending gets no further OnEnable, Start or updates. Routines started
// here belong to this behaviour: they stop when its object is deactivated or it is destroyed,
// not when it is merely disabled.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {

class World;

class Behaviour : public Component {
public:
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    // Runs the routine's first step now, up to its first wait. On an inactive object nothing runs,
    // an error is logged and the handle returned is empty.
    // file and line name the caller in messages (the builtins work on every compiler we build with).
    RoutineHandle StartRoutine(Routine routine, const char* file = __builtin_FILE(), int line = __builtin_LINE());
    void StopRoutine(const RoutineHandle& routine);
    void StopAllRoutines();

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The defaults of the three per-step callbacks mark the behaviour so the frame loop stops
    // calling that callback; an override must not call Behaviour's own (it would stop itself).
    virtual void FixedUpdate() { idle_ |= IDLE_FIXED_UPDATE; }
    virtual void Update() { idle_ |= IDLE_UPDATE; }
    virtual void LateUpdate() { idle_ |= IDLE_LATE_UPDATE; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class World;
    friend class SceneObject;
    friend class RoutineScheduler;

    static constexpr unsigned char IDLE_FIXED_UPDATE = 1;
    static constexpr unsigned char IDLE_UPDATE = 2;
    static constexpr unsigned char IDLE_LATE_UPDATE = 4;

    bool enabled_ = true;
    unsigned char idle_ = 0;  // callbacks found to be the do-nothing defaults
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool destroyed_ = false;     // OnDestroy ran
    size_t registryIndex_ = 0;
    std::vector<std::shared_ptr<RoutineState>> routines_;
};

}  // namespace engine
