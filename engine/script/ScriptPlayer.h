#pragma once
// Plays a Script against the running world by injecting input, one step after another on real
// time, so it runs the same at time scale 0. Put it on an object kept across scene loads. The
// first failing step ends the play: Failure() then names the script line and what went wrong.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/script/Script.h"

namespace engine {

class ScriptPlayer : public Behaviour {
public:
    // Asks for the next drawn frame to be saved to a file and done to be called with whether it was;
    // false when nothing can draw one.
    using ScreenshotTaker = std::function<bool(const std::filesystem::path&, std::function<void(bool saved)> done)>;

    ScriptPlayer(Script script, std::filesystem::path screenshotFolder, ScreenshotTaker takeScreenshot);

    bool Finished() const { return finished_; }
    bool Failed() const { return !failure_.empty(); }
    const std::string& Failure() const { return failure_; }
    size_t StepsDone() const { return stepsDone_; }
    const std::vector<std::filesystem::path>& Screenshots() const { return screenshots_; }

protected:
    void Start() override;

private:
    Routine Play();
    Routine RunStep(ScriptStep step);
    Routine Press(Vector2 at, double holdSeconds);
    // Saves the next drawn frame as name in the screenshots folder and waits until it is written;
    // saved stays false (the step failed) if it cannot be.
    Routine Screenshot(ScriptStep step, std::string name, bool* saved);

    void Fail(const ScriptStep& step, const std::string& what);
    // The screen point of a target, or nullopt after Fail.
    std::optional<Vector2> Locate(const ScriptStep& step, const ScriptTarget& target);
    SceneObject* FindObject(const ScriptStep& step, const std::string& path, bool mustBeActive);
    // Whether the expectation holds now; sets why it does not.
    bool Holds(const ScriptStep& step, std::string& why);

    static constexpr double SCREENSHOT_WAIT_SECONDS = 10;

    Script script_;
    std::filesystem::path screenshotFolder_;
    ScreenshotTaker takeScreenshot_;
    bool finished_ = false;
    std::string failure_;
    size_t stepsDone_ = 0;
    std::vector<std::filesystem::path> screenshots_;
};

}  // namespace engine
