/*
 * Builds a world on a fake platform and advances it in equal frames. The constructor resets
 * process-wide state before making the platform and then the world; the destructor takes them down
 * in the opposite order. RunFor and RunUntil turn seconds into a frame count and go through Step,
 * the one place where the simulated clock moves.
 */
#include "engine/testing/HeadlessRunner.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/Errors.h"
#include "engine/math/Random.h"

namespace engine {

namespace {

// Local to the function, so it exists by the first AddReset even when that call comes from another
// file's static initialiser.
std::vector<void (*)()>& Resets() {
    static std::vector<void (*)()> resets;
    return resets;
}

}  // namespace

void HeadlessRunner::AddReset(void (*reset)()) {
    std::vector<void (*)()>& resets = Resets();
    if (reset && std::find(resets.begin(), resets.end(), reset) == resets.end()) resets.push_back(reset);
}

void HeadlessRunner::RunResets() {
    for (void (*reset)() : Resets()) reset();
}

HeadlessRunner::HeadlessRunner(double frameDeltaSeconds, std::uint32_t seed, bool echoLog)
    : frameDelta_(frameDeltaSeconds), echoWas_(Log::StderrEnabled()) {
    // Throws on a bad delta before the log echo, the random seed or the current platform has been
    // changed.
    SetFrameDelta(frameDeltaSeconds);
    Log::SetStderrEnabled(echoLog);
    Random::InitState(seed);
    RunResets();
    platform_ = std::make_unique<FakePlatform>();
    Platform::SetCurrent(platform_.get());
    world_ = std::make_unique<World>();
}

HeadlessRunner::~HeadlessRunner() {
    // The world goes while its platform is still current; only then can the resets run without the
    // world touching those statics again.
    world_.reset();
    RunResets();
    Platform::SetCurrent(nullptr);
    platform_.reset();
    Log::SetStderrEnabled(echoWas_);
}

SceneObject& HeadlessRunner::CreateObject(std::string name, SceneObject* parent) {
    return world_->CreateObject(std::move(name), parent);
}

void HeadlessRunner::SetFrameDelta(double seconds) {
    if (!(seconds > 0) || !std::isfinite(seconds)) {
        throw ArgumentError("the frame delta must be a positive number of seconds, not " + std::to_string(seconds));
    }
    frameDelta_ = seconds;
}

void HeadlessRunner::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        realTime_ += frameDelta_;
        world_->Step(frameDelta_);
    }
}

void HeadlessRunner::RunFor(double realSeconds) {
    // Counted in frames so that 4.3 s at 60 frames per second is exactly 258 frames.
    const long long frames = static_cast<long long>(std::ceil(realSeconds / frameDelta_ - 1e-6));
    for (long long i = 0; i < frames; ++i) Step();
}

bool HeadlessRunner::RunUntil(const std::function<bool()>& condition, double timeoutRealSeconds) {
    if (condition()) return true;
    // Rounds a part frame up: 0.04 s at 60 frames per second is 2.4 frames, so 3 are run.
    const long long frames = static_cast<long long>(std::ceil(timeoutRealSeconds / frameDelta_ - 1e-6));
    for (long long i = 0; i < frames; ++i) {
        Step();
        if (condition()) return true;
    }
    return false;
}

}  // namespace engine
