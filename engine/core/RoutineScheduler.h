#pragma once
// Keeps the started routines of one world and resumes those whose wait is over, in the order
// they were started. The world calls the three Resume* phases at their points of the frame.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {

class Behaviour;
class World;

class RoutineScheduler {
public:
    explicit RoutineScheduler(World& world) : world_(world) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    std::shared_ptr<RoutineState> Start(Behaviour& owner, Routine routine, std::string origin);
    // Ends the routine; its frame is freed at once, or as soon as it suspends if it is running.
    void Stop(RoutineState& state);

    void ResumeFixedStep();
    void ResumeFrame();
    void ResumeEndOfFrame();

    size_t RunningCount() const;
    // Real seconds until the first running routine may go on: 0 when one waits for a frame, a
    // fixed step, a condition or another routine; the time left when all wait on a clock (game
    // seconds stretched by the time scale, never at time scale 0); infinity with none running.
    double SecondsUntilDue() const;

    // Called by a suspending routine.
    void BeginWait(RoutineState& state, RoutineWait wait);

private:
    enum class Phase { FixedStep, Frame, EndOfFrame };
    void ResumePhase(Phase phase);
    bool IsOver(RoutineState& state, Phase phase);
    void Resume(RoutineState& state);
    void Finish(RoutineState& state);
    void ReportError(RoutineState& state, const std::string& what);

    World& world_;
    std::vector<std::shared_ptr<RoutineState>> routines_;
    unsigned long long pass_ = 0;
    int resumeDepth_ = 0;
};

}  // namespace engine
