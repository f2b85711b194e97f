/*
 * Runs an endless routine, begun by Start, that moves the object a little each frame and rests
 * half a second at each stop.
 */
#include "app/demo/DemoWalker.h"

#include <cstdio>

#include "engine/base/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

void DemoWalker::Start() { StartRoutine(Walk()); }

engine::Routine DemoWalker::Walk() {
    // With three stops leg runs 0, 1, 2, 0; the route needs at least one.
    for (size_t leg = 0;; leg = (leg + 1) % route_.size()) {
        const engine::Vector3 target = route_[leg];
        while (true) {
            const engine::Vector3 here = GetTransform().Position();
            const engine::Vector3 next = engine::Vector3::MoveTowards(here, target, speed_ * engine::Time::DeltaTime());
            GetTransform().SetPosition(next);
            // The last step lands on the target, so a small tolerance suffices.
            if (engine::Vector3::Distance(next, target) < 1e-4f) break;
            co_await engine::NextFrame();
        }
        ++arrivals_;
        char line[160];
        std::snprintf(line, sizeof line, "%s reached stop %zu at (%.1f, %.1f), game time %.2f s", Owner().Name().c_str(),
                      leg, target.x, target.y, engine::Time::GameTime());
        engine::Log::Info(line);
        co_await engine::WaitForSeconds(0.5);
    }
}
