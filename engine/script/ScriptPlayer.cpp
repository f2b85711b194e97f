/*
 * Plays a parsed script inside the running game, spread over many frames. Start launches Play,
 * which runs the steps in order and stops at the first failure. RunStep turns targets into screen
 * positions through Locate, sends pointer, text and key input to the input system, and polls Holds
 * for expectations. Failures are kept in failure_ instead of being thrown, so a helper that comes
 * back empty has already called Fail and its caller simply returns.
 */
#include "engine/script/ScriptPlayer.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

#include "engine/base/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/CloseMatches.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// Lists a parent before its children, down the whole tree. FindObject needs this only once a
// lookup has failed, to suggest similar paths.
void CollectPaths(const SceneObject& object, std::vector<std::string>& paths) {
    paths.push_back(object.Path());
    for (const SceneObject* child : object.Children()) CollectPaths(*child, paths);
}

}  // namespace

ScriptPlayer::ScriptPlayer(Script script, std::filesystem::path screenshotFolder, ScreenshotTaker takeScreenshot)
    : script_(std::move(script)), screenshotFolder_(std::move(screenshotFolder)), takeScreenshot_(std::move(takeScreenshot)) {}

void ScriptPlayer::Start() { StartRoutine(Play()); }

Routine ScriptPlayer::Play() {
    // A scene load asked for at start-up is carried out at the end of the first frame.
    co_await NextFrame();
    for (const ScriptStep& step : script_.Steps()) {
        // Awaiting the routine keeps the steps strictly one after another: the next begins when
        // this one has returned.
        co_await StartRoutine(RunStep(step));
        if (Failed()) break;
        // Reached only after success, so a failure in the third step leaves the count at 2.
        ++stepsDone_;
    }
    // Set on failure as well; it means the play is over, not that it passed.
    finished_ = true;
    if (Failed()) {
        Log::Error("Script failed: " + failure_);
    } else {
        Log::Info("Script " + script_.Name() + ": all " + std::to_string(stepsDone_) + " steps done");
    }
}

void ScriptPlayer::Fail(const ScriptStep& step, const std::string& what) {
    // The first failure is kept, and later calls do not replace it.
    if (failure_.empty()) failure_ = script_.Name() + ":" + std::to_string(step.line) + ": " + step.source + ": " + what;
}

// Returns null after recording why. The active scene wins: an inactive match there is reported as
// inactive even if the persistent scene has an active object at the same path.
SceneObject* ScriptPlayer::FindObject(const ScriptStep& step, const std::string& path, bool mustBeActive) {
    World& world = Owner().GetWorld();
    SceneObject* found = world.ActiveScene().Find(path);
    if (!found) found = world.PersistentScene().Find(path);
    if (!found) {
        std::vector<std::string> paths;
        for (Scene* scene : {&world.ActiveScene(), &world.PersistentScene()}) {
            for (const SceneObject* root : scene->Roots()) CollectPaths(*root, paths);
        }
        Fail(step, "no object \"" + path + "\" in the scene" + DidYouMean(path, paths));
        return nullptr;
    }
    if (mustBeActive && !found->ActiveInHierarchy()) {
        Fail(step, "\"" + path + "\" is not active");
        return nullptr;
    }
    return found;
}

// Gives a position in screen pixels, or nothing once Fail has been called. Objects must be active,
// while a written point is scaled without looking at what lies there.
std::optional<Vector2> ScriptPlayer::Locate(const ScriptStep& step, const ScriptTarget& target) {
    if (target.point) {
        const Vector2 screen = Canvas::ScreenSize();
        // On a 1920 x 1080 viewport, [900, 300] becomes 900 * 1920 / 1280 = 1350 and 300 * 1080 /
        // 720 = 450.
        return Vector2(target.point->x * screen.x / ScriptTarget::POINT_SPACE_WIDTH,
                       target.point->y * screen.y / ScriptTarget::POINT_SPACE_HEIGHT);
    }
    SceneObject* object = FindObject(step, target.path, true);
    if (!object) return std::nullopt;
    if (auto* rect = dynamic_cast<RectTransform*>(&object->GetTransform())) {
        // The middle of the part on the screen, as a player taps what they see of it.
        const auto corners = rect->ScreenCorners();
        // Corners may come in any order, as for a rotated element, so the box around them is built
        // by taking the smallest and largest of each axis.
        Vector2 low = corners[0], high = corners[0];
        for (const Vector2& corner : corners) {
            low = {std::min(low.x, corner.x), std::min(low.y, corner.y)};
            high = {std::max(high.x, corner.x), std::max(high.y, corner.y)};
        }
        const Vector2 screen = Canvas::ScreenSize();
        // Cut to the screen: a box from (-100, 50) to (100, 150) becomes (0, 50) to (100, 150),
        // and the tap lands at (50, 100).
        low = {std::max(low.x, 0.0f), std::max(low.y, 0.0f)};
        high = {std::min(high.x, screen.x), std::min(high.y, screen.y)};
        // A box with no area left is refused, which includes elements of zero size and those that
        // merely touch the edge. The negated form also refuses a NaN bound.
        if (!(low.x < high.x && low.y < high.y)) {
            Fail(step, "\"" + target.path + "\" is off the screen; bring it into view first (drag the map or scroll)");
            return std::nullopt;
        }
        return (low + high) * 0.5f;
    }
    // Objects without a RectTransform are placed by the main camera, from their transform's
    // position.
    if (Camera* camera = Camera::Main(object->GetWorld())) return camera->WorldToScreen(object->GetTransform().Position());
    Fail(step, "\"" + target.path + "\" is neither a UI element nor seen by a camera, so it has no place on the screen");
    return std::nullopt;
}

// Moves, presses and releases with a frame between each, so that the states do not fall together
// in one frame. A hold of 0 keeps the button down for one frame. RunStep has checked that an input
// system exists before this asks for it.
Routine ScriptPlayer::Press(Vector2 at, double holdSeconds) {
    InputSystem& input = InputSystem::Current();
    input.InjectPointerMove(at);
    co_await NextFrame();
    input.InjectPointer(at, true);
    if (holdSeconds > 0) {
        co_await WaitForSecondsRealtime(holdSeconds);
    } else {
        co_await NextFrame();
    }
    input.InjectPointer(at, false);
    co_await NextFrame();
}

// Makes one check and leaves the recording of a failure to the caller. FindObject would not do
// here: it calls Fail at once for a missing object, which may still appear before the deadline.
// The reason in why is filled in even when the result is true, and matters only when it is false.
bool ScriptPlayer::Holds(const ScriptStep& step, std::string& why) {
    using Kind = ScriptStep::Kind;
    World& world = Owner().GetWorld();
    SceneObject* object = world.ActiveScene().Find(step.target.path);
    if (!object) object = world.PersistentScene().Find(step.target.path);
    switch (step.kind) {
        case Kind::ExpectActive:
            why = object ? "\"" + step.target.path + "\" is inactive" : "no object \"" + step.target.path + "\"";
            return object && object->ActiveInHierarchy();
        case Kind::ExpectInactive:
            why = "\"" + step.target.path + "\" is active";
            // A missing object counts as inactive, so this also passes after the object has been
            // destroyed.
            return !object || !object->ActiveInHierarchy();
        default: break;
    }
    if (!object) {
        why = "no object \"" + step.target.path + "\"";
        return false;
    }
    const Text* text = object->GetComponent<Text>();
    if (!text) {
        why = "\"" + step.target.path + "\" has no Text";
        return false;
    }
    why = "the text is \"" + text->GetText() + "\"";
    // Equals compares the whole text and contains looks for a part, both with case counting: "Ama"
    // is found in "Hello Ama" but not in "AMA".
    return step.kind == Kind::ExpectTextEquals ? text->GetText() == step.text
                                               : text->GetText().find(step.text) != std::string::npos;
}

// The step is taken by value because a coroutine keeps its parameters across waits, and a
// reference could outlive what it refers to.
Routine ScriptPlayer::RunStep(ScriptStep step) {
    using Kind = ScriptStep::Kind;
    InputSystem* input = InputSystem::CurrentOrNull();
    const bool needsInput = step.kind == Kind::Click || step.kind == Kind::Drag || step.kind == Kind::Type ||
                            step.kind == Kind::Key || step.kind == Kind::Hold;
    // Waits, expectations and screenshots run without an input system; the other kinds use the
    // pointer below unchecked.
    if (needsInput && !input) {
        Fail(step, "there is no input system to send input to");
        co_return;
    }
    switch (step.kind) {
        case Kind::Wait:
            co_await WaitForSecondsRealtime(step.seconds);
            break;
        case Kind::Click:
        case Kind::Hold: {
            const std::optional<Vector2> at = Locate(step, step.target);
            if (!at) co_return;
            co_await StartRoutine(Press(*at, step.kind == Kind::Hold ? step.seconds : 0));
            break;
        }
        case Kind::Drag: {
            const std::optional<Vector2> from = Locate(step, step.target);
            // The end is located only if the start was found, and both before the press, so a bad
            // target fails with no button down.
            const std::optional<Vector2> to = from ? Locate(step, step.to) : std::nullopt;
            if (!from || !to) co_return;
            input->InjectPointerMove(*from);
            co_await NextFrame();
            input->InjectPointer(*from, true);
            co_await NextFrame();
            const double begin = Time::UnscaledTime();
            while (true) {
                // Share of the drag done, capped at 1 so the last move lands on the end point. A
                // quarter second into a 1 s drag from (100, 100) to (500, 100), t is 0.25 and the
                // pointer is at (200, 100).
                const double t = step.seconds > 0 ? std::min(1.0, (Time::UnscaledTime() - begin) / step.seconds) : 1.0;
                input->InjectPointerMove(*from + (*to - *from) * static_cast<float>(t));
                co_await NextFrame();
                // Tested after the wait, so the end position gets a frame of its own before the
                // screenshot or the release.
                if (t >= 1.0) break;
            }
            if (!step.text.empty()) {
                bool saved = false;
                // Taken while the button is still down, so the picture shows the drag in progress.
                co_await StartRoutine(Screenshot(step, step.text, &saved));
                if (!saved) co_return;
            }
            input->InjectPointer(*to, false);
            co_await NextFrame();
            break;
        }
        case Kind::Type: {
            const std::optional<Vector2> at = Locate(step, step.target);
            if (!at) co_return;
            // The press on the field must be finished before the text is sent, and the text has
            // its own frame before Return.
            co_await StartRoutine(Press(*at, 0));
            input->InjectText(step.text);
            co_await NextFrame();
            if (step.submit) {
                input->InjectKey(Key::Return, true);
                co_await NextFrame();
                input->InjectKey(Key::Return, false);
                co_await NextFrame();
            }
            break;
        }
        case Kind::Key: {
            const Key key = *EnumParse<Key>(step.text);
            input->InjectKey(key, true);
            co_await NextFrame();
            input->InjectKey(key, false);
            co_await NextFrame();
            break;
        }
        case Kind::ExpectActive:
        case Kind::ExpectInactive:
        case Kind::ExpectTextEquals:
        case Kind::ExpectTextContains: {
            const double deadline = Time::UnscaledTime() + step.seconds;
            std::string why;
            // Checked before the clock, so even a limit of 0 gets one try. With "within" 3 it is
            // tried each frame until it holds or 3 s have passed.
            while (!Holds(step, why)) {
                if (Time::UnscaledTime() >= deadline) {
                    Fail(step, why);
                    co_return;
                }
                co_await NextFrame();
            }
            break;
        }
        case Kind::Screenshot: {
            bool saved = false;
            // The flag is not read here: a failure has been recorded by Fail, and Play checks for
            // that after the step.
            co_await StartRoutine(Screenshot(step, step.text, &saved));
            break;
        }
    }
}

// Leaves saved untouched unless the file was written, so the caller must set it to false first and
// keep it alive until this routine ends.
Routine ScriptPlayer::Screenshot(ScriptStep step, std::string name, bool* saved) {
    const std::filesystem::path file = screenshotFolder_ / name;
    // Shared with the taker, which may outlive this routine.
    auto outcome = std::make_shared<std::optional<bool>>();
    // Tested left to right, so the taker is not called without a folder or when none was given.
    // The callback holds its own share of outcome, which stays empty until the taker reports true
    // or false.
    if (screenshotFolder_.empty() || !takeScreenshot_ ||
        !takeScreenshot_(file, [outcome](bool written) { *outcome = written; })) {
        Fail(step, screenshotFolder_.empty() ? "no screenshots folder was given (--screenshots DIR)"
                                             : "nothing draws frames to take a screenshot of");
        co_return;
    }
    // The file is written while the next frame is drawn.
    const double deadline = Time::UnscaledTime() + SCREENSHOT_WAIT_SECONDS;
    while (!outcome->has_value()) {
        if (Time::UnscaledTime() >= deadline) {
            Fail(step, "no frame was drawn for the screenshot \"" + name + "\" within " +
                           std::to_string(static_cast<int>(SCREENSHOT_WAIT_SECONDS)) + " s");
            co_return;
        }
        co_await EndOfFrame();
    }
    // The first star reaches the optional, the second its bool: an answer came, and it was that
    // writing failed.
    if (!**outcome) {
        Fail(step, "the screenshot \"" + name + "\" could not be written to " + file.string() + " (the error above says why)");
        co_return;
    }
    screenshots_.push_back(file);
    *saved = true;
}

}  // namespace engine
