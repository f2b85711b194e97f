#pragma once
// A headless world with input, an event system and one canvas covering an 800 x 600 screen at one
// canvas unit per pixel, so boxes are placed and pressed in screen pixels. Shared by the input and
// widget tests.
#include <string>

#include "engine/input/EventSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/testing/HeadlessRunner.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine::testsupport {

class UiTestScene {
public:
    static constexpr int WIDTH = 800;
    static constexpr int HEIGHT = 600;

    UiTestScene() {
        Canvas::SetScreenSize({WIDTH, HEIGHT});
        input.SetViewport({WIDTH, HEIGHT, 0, 0, WIDTH, HEIGHT});
        input.Attach(runner.GetWorld());
        events = &runner.CreateWith<EventSystem>("EventSystem");
        SceneObject& canvasObject = runner.CreateObject("Canvas");
        canvasObject.ReplaceTransform<RectTransform>();
        canvas = &canvasObject.AddComponent<Canvas>();
        canvas->SetReferenceResolution({WIDTH, HEIGHT});
    }

    // An object with a rectangle centred on a screen point and an Image, under parent or the canvas.
    SceneObject& Box(std::string name, Vector2 center, Vector2 size, SceneObject* parent = nullptr) {
        SceneObject& object = runner.CreateObject(std::move(name), parent ? parent : &canvas->Owner());
        auto& rect = object.ReplaceTransform<RectTransform>();
        if (!parent) {
            rect.SetAnchorMin({0, 0});
            rect.SetAnchorMax({0, 0});
            rect.SetAnchoredPosition(center);
        } else {
            // Relative to the parent's centre.
            const auto* parentRect = dynamic_cast<RectTransform*>(&parent->GetTransform());
            Vector2 parentCenter;
            const auto corners = parentRect->ScreenCorners();
            parentCenter = (corners[0] + corners[2]) / 2;
            rect.SetAnchoredPosition(center - parentCenter);
        }
        rect.SetSizeDelta(size);
        object.AddComponent<Image>();
        return object;
    }

    void Press(Vector2 at) {
        input.InjectPointer(at, true);
        runner.Step();
    }
    void MoveTo(Vector2 at) {
        input.InjectPointerMove(at);
        runner.Step();
    }
    void Release(Vector2 at) {
        input.InjectPointer(at, false);
        runner.Step();
    }
    void Click(Vector2 at) {
        Press(at);
        Release(at);
    }

    HeadlessRunner runner;
    InputSystem input;
    EventSystem* events = nullptr;
    Canvas* canvas = nullptr;
};

}  // namespace engine::testsupport
