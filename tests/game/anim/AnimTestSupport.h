#pragma once
// A world for the animation toolkit's tests on the GameRig (without a sound device: tests that want
// sound open it): a 1280 x 720 canvas (one unit per screen pixel), UI rectangles placed by their
// pivot, and the animation system on its own object.
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/testing/HeadlessRunner.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/anim/AnimationSystem.h"
#include "game/anim/UiPosition.h"
#include "game/core/GameManager.h"
#include "tests/game/GameRig.h"

namespace animtest {

class AnimRig : public gametest::GameRig {
public:
    // Frames of 1/64 s: game and real times add up exactly, so "after 0.5 s" is an exact frame.
    static constexpr double FRAME = 1.0 / 64.0;

    explicit AnimRig(double frame = FRAME) : GameRig({.frameSeconds = frame, .sound = false}) {
        canvas = &runner.CreateObject("Canvas");
        canvas->ReplaceTransform<engine::RectTransform>();
        canvas->AddComponent<engine::Canvas>();
    }

    AnimationSystem& AddSystem(const std::string& name = "AnimationSystem") {
        return runner.CreateObject(name).AddComponent<AnimationSystem>();
    }

    // A 100 x 100 rectangle under parent (the canvas by default) with its pivot at position.
    engine::RectTransform& AddRect(const std::string& name, engine::Vector2 position = {0, 0},
                                   engine::SceneObject* parent = nullptr) {
        engine::SceneObject& object = runner.CreateObject(name, parent ? parent : canvas);
        auto& rect = object.ReplaceTransform<engine::RectTransform>();
        rect.SetAnchorMin({0, 0});
        rect.SetAnchorMax({0, 0});
        rect.SetAnchoredPosition(position);
        return rect;
    }

    // Lets the system's Start add its listener, then raises the event that allows wiggles.
    void AllowWiggles() {
        runner.Step();
        Crossway::GameManager::OnGameEvent.Invoke(Crossway::GameEvent::FirstMapDrag);
    }

    // Every captured log line, one a line, for failure messages.
    std::string LogText() const {
        std::string text;
        for (const engine::LogLine& line : const_cast<engine::HeadlessRunner&>(runner).Log().Lines()) {
            text += std::string(engine::LogLevelName(line.level)) + ": " + line.message + "\n";
        }
        return text;
    }

    static engine::Vector2 At(const engine::Transform& transform) {
        return static_cast<engine::Vector2>(UiPosition::World(transform));
    }

    engine::SceneObject* canvas = nullptr;
};

}  // namespace animtest
