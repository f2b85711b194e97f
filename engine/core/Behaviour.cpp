/*
 * Connects a behaviour to its world: enabling goes through Sync, and routines through the world's
 * scheduler, with a list kept here so they can be stopped together.
 */
#include "engine/core/Behaviour.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Reached only on a real change, with the new flag already set for the world to read.
    Owner().GetWorld().Sync(*this);
}

bool Behaviour::IsActiveAndEnabled() const { return enabled_ && Owner().ActiveInHierarchy(); }

RoutineHandle Behaviour::StartRoutine(Routine routine, const char* file, int line) {
    const std::string origin = std::string(file) + ":" + std::to_string(line);
    if (!Owner().ActiveInHierarchy() || Owner().destroying_ || !IsAlive()) {
        Log::Error("A routine started at " + origin + " did not run: '" + Path() + "' is inactive or being destroyed");
        return {};
    }
    // Finished routines are dropped here, which keeps the list from growing with every start.
    std::erase_if(routines_, [](const std::shared_ptr<RoutineState>& state) { return state->done; });
    auto state = Owner().GetWorld().Routines().Start(*this, std::move(routine), origin);
    routines_.push_back(state);
    return RoutineHandle(state);
}

void Behaviour::StopRoutine(const RoutineHandle& routine) {
    // An empty handle, or one for another behaviour's routine, is ignored.
    if (routine.State() && routine.State()->owner == this) Owner().GetWorld().Routines().Stop(*routine.State());
}

void Behaviour::StopAllRoutines() {
    // Stopping may run destructors that start or stop routines of this behaviour; walk a copy.
    const auto routines = std::move(routines_);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly.
    routines_.clear();
    for (const auto& state : routines) Owner().GetWorld().Routines().Stop(*state);
}

}  // namespace engine
