// Drawing one 1280x720 frame of a busy screen on the software renderer: 300 widgets (a plate
// and a button each) and 50 text labels on one canvas, as the questionnaire and map screens have.
#include <benchmark/benchmark.h>

#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/testing/HeadlessRunner.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/widgets/Button.h"

namespace {

engine::RectTransform& Place(engine::SceneObject& object, float x, float y, float width, float height) {
    auto& rect = object.ReplaceTransform<engine::RectTransform>();
    rect.SetAnchoredPosition({x, y});
    rect.SetSizeDelta({width, height});
    return rect;
}

void BM_DrawBusyScreen(benchmark::State& state) {
    const int widgets = static_cast<int>(state.range(0));
    const int labels = static_cast<int>(state.range(1));
    engine::HeadlessRunner runner;
    auto renderer = engine::Renderer::CreateOffscreen(1280, 720);
    engine::RenderSystem render(runner.GetWorld(), *renderer);
    engine::UiSystem ui(runner.GetWorld(), render);
    engine::SceneObject& canvas = runner.CreateObject("Canvas");
    canvas.ReplaceTransform<engine::RectTransform>();
    canvas.AddComponent<engine::Canvas>();
    for (int i = 0; i < widgets; ++i) {
        engine::SceneObject& widget = runner.CreateObject("Widget" + std::to_string(i), &canvas);
        Place(widget, -600.0f + 60.0f * static_cast<float>(i % 20), -330.0f + 44.0f * static_cast<float>(i / 20), 56, 40);
        // Plates are opaque, as on the game's screens, but for one in ten that is see-through.
        const float alpha = i % 10 == 0 ? 0.6f : 1.0f;
        widget.AddComponent<engine::Image>().SetColor(engine::Color(0.2f, 0.5f, 0.3f, alpha));
        widget.AddComponent<engine::Button>();
    }
    for (int i = 0; i < labels; ++i) {
        engine::SceneObject& label = runner.CreateObject("Label" + std::to_string(i), &canvas);
        Place(label, -500.0f + 250.0f * static_cast<float>(i % 5), -300.0f + 60.0f * static_cast<float>(i / 5), 240, 50);
        auto& text = label.AddComponent<engine::Text>();
        text.SetText("Question <b>" + std::to_string(i) + "</b>: how do you feel?");
        text.SetFontSize(20);
    }
    runner.Step();  // lays out and renders the labels once
    for (auto _ : state) render.DrawFrame();
    state.counters["widgets"] = widgets;
    state.counters["labels"] = labels;
}
// The target screen, then each half alone to tell where the time goes.
BENCHMARK(BM_DrawBusyScreen)->Args({300, 50})->Args({300, 0})->Args({0, 50})->Args({0, 0})->Unit(benchmark::kMillisecond);

}  // namespace
