#pragma once
// A world with no window, stepped by hand: fixed frame deltas and a simulated real clock, a fake
// platform, captured log lines and analytics, and a fixed random seed. Tests and benchmarks make
// one, say "run 4.3 s" and then check what happened. It makes no window, renderer or input system;
// rigs that need them attach those systems to its world.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/base/LogCapture.h"
#include "engine/core/World.h"
#include "engine/platform/FakePlatform.h"

namespace engine {

class HeadlessRunner {
public:
    static constexpr double DEFAULT_FRAME_DELTA = 1.0 / 60.0;
    static constexpr std::uint32_t DEFAULT_SEED = 12345;

    // Quiet: log lines are captured and not echoed to stderr unless echoLog is set.
    explicit HeadlessRunner(double frameDeltaSeconds = DEFAULT_FRAME_DELTA, std::uint32_t seed = DEFAULT_SEED,
                            bool echoLog = false);
    ~HeadlessRunner();
    HeadlessRunner(const HeadlessRunner&) = delete;
    HeadlessRunner& operator=(const HeadlessRunner&) = delete;

    // Process-wide state of the code under test (its statics) that every runner puts back as it is
    // made and again once its world is gone, so the cases of one test program start alike whether
    // they run one per process or all in one. Added once per program (adding one twice keeps one),
    // typically from static initialisation; run in the order added.
    static void AddReset(void (*reset)());

    World& GetWorld() { return *world_; }
    FakePlatform& Platform() { return *platform_; }
    LogCapture& Log() { return log_; }
    AnalyticsCapture& Analytics() { return platform_->AnalyticsEvents(); }

    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
    template <class T, class... ArgsT>
    T& CreateWith(std::string name, ArgsT&&... args) {
        return CreateObject(std::move(name)).AddComponent<T>(std::forward<ArgsT>(args)...);
    }

    double FrameDelta() const { return frameDelta_; }
    // Throws ArgumentError unless seconds is finite and above 0.
    void SetFrameDelta(double seconds);
    // Real seconds that have passed on the simulated clock.
    double RealTime() const { return realTime_; }

    void Step(int frames = 1);
    // Steps frames until the real clock has advanced by at least the given seconds.
    void RunFor(double realSeconds);
    // Steps frames until the condition holds (checked after each frame) or the real-time budget runs
    // out; returns whether it held. A condition already true returns at once.
    bool RunUntil(const std::function<bool()>& condition, double timeoutRealSeconds);

private:
    static void RunResets();

    double frameDelta_;
    double realTime_ = 0;
    bool echoWas_;
    LogCapture log_;
    std::unique_ptr<FakePlatform> platform_;
    std::unique_ptr<World> world_;
};

}  // namespace engine
