#pragma once
// A headless world with an offscreen renderer and one canvas whose reference resolution is the
// output size, so one canvas unit is one pixel. Elements are placed by their bottom-left corner in
// screen pixels (y up); pixel checks read the renderer's rows (y down).
#include <functional>
#include <memory>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/render/Renderer.h"
#include "engine/testing/HeadlessRunner.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine::uitest {

class UiTestScene {
public:
    explicit UiTestScene(int width = 200, int height = 100)
        : renderer(Renderer::CreateOffscreen(width, height)), ui(runner.GetWorld()),
          canvas(AddCanvas("Canvas", 0)) {
        Canvas::SetScreenSize({static_cast<float>(width), static_cast<float>(height)});
    }

    Canvas& AddCanvas(const std::string& name, int sortingOrder) {
        SceneObject& object = runner.CreateObject(name);
        object.ReplaceTransform<RectTransform>();
        Canvas& added = object.AddComponent<Canvas>();
        added.SetReferenceResolution(
            {static_cast<float>(renderer->Width()), static_cast<float>(renderer->Height())});
        added.SetSortingOrder(sortingOrder);
        return added;
    }

    // An element anchored at its parent's bottom-left corner, pivot bottom-left.
    RectTransform& AddElement(const std::string& name, const Vector2& bottomLeft, const Vector2& size,
                              SceneObject* parent = nullptr) {
        SceneObject& object = runner.CreateObject(name, parent ? parent : &canvas.Owner());
        RectTransform& rect = object.ReplaceTransform<RectTransform>();
        rect.SetAnchorMin({0, 0});
        rect.SetAnchorMax({0, 0});
        rect.SetPivot({0, 0});
        rect.SetAnchoredPosition(bottomLeft);
        rect.SetSizeDelta(size);
        return rect;
    }

    template <class T>
    T& AddGraphic(const std::string& name, const Vector2& bottomLeft, const Vector2& size, SceneObject* parent = nullptr) {
        return AddElement(name, bottomLeft, size, parent).Owner().AddComponent<T>();
    }

    void Draw(const Color& background = Color::black) {
        renderer->Clear(background);
        ui.Draw(*renderer);
        renderer->Present();
    }

    // Pixels in renderer rows [top, bottom) and columns [left, right) that satisfy the test.
    int CountPixels(const std::function<bool(const Color&)>& test, int left, int top, int right, int bottom) const {
        int count = 0;
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) count += test(renderer->ReadPixel(x, y)) ? 1 : 0;
        }
        return count;
    }
    int CountPixels(const std::function<bool(const Color&)>& test) const {
        return CountPixels(test, 0, 0, renderer->Width(), renderer->Height());
    }

    static bool IsLit(const Color& color) { return color.r + color.g + color.b > 0.1f; }

    std::unique_ptr<Renderer> renderer;  // outlives the world, whose labels hold its textures
    HeadlessRunner runner;
    UiSystem ui;
    Canvas& canvas;
};

}  // namespace engine::uitest
