/*
 * Runs the coroutines of one world. Start takes over a coroutine frame and resumes it up to its
 * first wait, which the awaiter stores in the RoutineState through BeginWait. Each phase call
 * makes one pass over the list, asks IsOver about the suspended routines and resumes those that
 * are due. Finish frees the coroutine frame after a normal end, a stop or an error, while the
 * state stays listed as done until a pass sweeps it out.
 */
#include "engine/core/RoutineScheduler.h"

#include <algorithm>
#include <limits>

#include "engine/base/Errors.h"
#include "engine/base/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {
namespace {
// Clock comparisons allow for the rounding of summed frame deltas: a 2 s wait at 60 frames per
// second is over on frame 120, not 121.
constexpr double CLOCK_EPSILON = 1e-6;
}  // namespace

void detail::BeginWait(RoutineState& state, RoutineWait wait) { World::Current().Routines().BeginWait(state, std::move(wait)); }

RoutineScheduler::~RoutineScheduler() {
    for (auto& state : routines_) Finish(*state);
}

std::shared_ptr<RoutineState> RoutineScheduler::Start(Behaviour& owner, Routine routine, std::string origin) {
    auto state = std::make_shared<RoutineState>();
    state->handle = routine.Release();
    state->owner = &owner;
    state->origin = std::move(origin);
    // A moved-from Routine has no frame; its state comes back already done and is not listed.
    if (!state->handle) {
        state->done = true;
        return state;
    }
    // Must be set before Resume: the first co_await reaches its state through this pointer.
    state->handle.promise().state = state.get();
    routines_.push_back(state);
    Resume(*state);
    return state;
}

void RoutineScheduler::Stop(RoutineState& state) {
    if (state.done) return;
    // A coroutine frame may not be destroyed while its body executes, so Resume finishes the
    // routine once it has suspended.
    if (state.running) {
        state.stopRequested = true;
        return;
    }
    Finish(state);
}

void RoutineScheduler::BeginWait(RoutineState& state, RoutineWait wait) {
    const TimeState& time = world_.GetTime();
    wait.frame = time.frameCount;
    wait.pass = pass_;
    // The awaiter passes a duration, turned here into a clock value: WaitForSeconds(2) at game
    // time 10 gives until = 12.
    if (wait.kind == RoutineWait::Kind::GameSeconds) wait.until += time.gameTime;
    if (wait.kind == RoutineWait::Kind::RealSeconds) wait.until += time.unscaledTime;
    if (wait.kind == RoutineWait::Kind::Routine && wait.other) wait.other->waiters.push_back(state.weak_from_this());
    state.wait = std::move(wait);
}

void RoutineScheduler::ResumeFixedStep() { ResumePhase(Phase::FixedStep); }
void RoutineScheduler::ResumeFrame() { ResumePhase(Phase::Frame); }
void RoutineScheduler::ResumeEndOfFrame() { ResumePhase(Phase::EndOfFrame); }

size_t RoutineScheduler::RunningCount() const {
    size_t count = 0;
    for (const auto& state : routines_) count += state->done ? 0 : 1;
    return count;
}

double RoutineScheduler::SecondsUntilDue() const {
    const TimeState& time = world_.GetTime();
    double due = std::numeric_limits<double>::infinity();
    for (const auto& state : routines_) {
        if (state->done) continue;
        const RoutineWait& wait = state->wait;
        switch (wait.kind) {
            case RoutineWait::Kind::GameSeconds:
                // Game seconds become real ones: 2 left at time scale 0.5 are due in 4. At scale 0
                // the wait is passed over, as its clock stands still.
                if (time.timeScale > 0) due = std::min(due, std::max(0.0, (wait.until - time.gameTime) / time.timeScale));
                break;
            case RoutineWait::Kind::RealSeconds: due = std::min(due, std::max(0.0, wait.until - time.unscaledTime)); break;
            case RoutineWait::Kind::FixedStep:
                if (time.timeScale > 0) return 0;
                break;
            default: return 0;
        }
    }
    return due;
}

void RoutineScheduler::ResumePhase(Phase phase) {
    ++pass_;
    // Routines started during the pass are appended and seen, but their waits began in this pass.
    for (size_t i = 0; i < routines_.size(); ++i) {
        RoutineState& candidate = *routines_[i];
        if (candidate.done || candidate.running || !IsOver(candidate, phase)) continue;
        // Held for the length of the resume: the routine may start others and grow the list.
        std::shared_ptr<RoutineState> state = routines_[i];
        Resume(*state);
    }
    std::erase_if(routines_, [](const std::shared_ptr<RoutineState>& state) { return state->done; });
}

bool RoutineScheduler::IsOver(RoutineState& state, Phase phase) {
    const RoutineWait& wait = state.wait;
    // A wait begun in pass 5 can end from pass 6 on. Otherwise a routine started during an
    // end-of-frame pass could wait for EndOfFrame and be resumed later in the same walk.
    if (wait.pass >= pass_) return false;
    using Kind = RoutineWait::Kind;
    switch (wait.kind) {
        case Kind::None: return false;
        case Kind::FixedStep: return phase == Phase::FixedStep;
        case Kind::EndOfFrame: return phase == Phase::EndOfFrame;
        // Holds in any phase. Waiters of a stopped or failed routine go on this way, as Resume
        // wakes them itself only after a normal end.
        case Kind::Routine: return !wait.other || wait.other->done;
        default: break;
    }
    const TimeState& time = world_.GetTime();
    // The remaining kinds end only in the Frame phase of a later frame: NextFrame begun in frame 7
    // is over in frame 8.
    if (phase != Phase::Frame || wait.frame >= time.frameCount) return false;
    switch (wait.kind) {
        case Kind::NextFrame: return true;
        case Kind::GameSeconds: return time.gameTime + CLOCK_EPSILON >= wait.until;
        case Kind::RealSeconds: return time.unscaledTime + CLOCK_EPSILON >= wait.until;
        case Kind::Until:
        case Kind::While: {
            bool value = false;
            try {
                value = wait.condition && wait.condition();
            } catch (const std::exception& error) {
                ReportError(state, DescribeException(error));
                Finish(state);
                return false;
            } catch (...) {
                ReportError(state, "an unknown exception");
                Finish(state);
                return false;
            }
            return wait.kind == Kind::Until ? value : !value;
        }
        default: return false;
    }
}

// Clears the old wait first, since the body stores its next one through BeginWait before resume()
// returns.
void RoutineScheduler::Resume(RoutineState& state) {
    // Callers hold a shared_ptr to the state for the length of the resume.
    state.wait = {};
    state.running = true;
    ++resumeDepth_;
    state.handle.resume();
    --resumeDepth_;
    state.running = false;
    // final_suspend keeps the frame suspended after the body has ended, so the promise can still
    // be read here.
    if (std::exception_ptr error = state.handle.promise().error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& caught) {
            ReportError(state, DescribeException(caught));
        } catch (...) {
            ReportError(state, "an unknown exception");
        }
        Finish(state);
        return;
    }
    if (state.stopRequested) {
        Finish(state);
        return;
    }
    if (!state.handle.done()) return;
    Finish(state);
    // Whoever waits for this routine goes on at once, in the order they began to wait.
    const auto waiters = std::move(state.waiters);
    // A waiter may have ended or begun another wait since it registered, hence the checks. Resume
    // recurses: if A waits for B and B for C, the end of C can finish all three.
    for (const auto& weak : waiters) {
        std::shared_ptr<RoutineState> waiter = weak.lock();
        if (waiter && !waiter->done && !waiter->running && waiter->wait.kind == RoutineWait::Kind::Routine &&
            waiter->wait.other.get() == &state) {
            Resume(*waiter);
        }
    }
}

// Sets done and takes the handle out before destroy(), because destructors of the body's locals
// may call back into Stop, which then returns at once.
void RoutineScheduler::Finish(RoutineState& state) {
    if (state.done) return;
    state.done = true;
    Routine::Handle handle = state.handle;
    state.handle = nullptr;
    state.wait = {};
    if (handle) handle.destroy();
}

void RoutineScheduler::ReportError(RoutineState& state, const std::string& what) {
    std::string where = state.owner ? "'" + state.owner->Path() + "' (" + TypeNameOf(*state.owner) + ")" : "a destroyed object";
    Log::Error("The routine started at " + state.origin + " on " + where + " ended with an error: " + what);
}

}  // namespace engine
