// What the player sees: the bundled e2e plays run headless on the real content and renderer in
// windows of 800x480, 1280x720 and 1920x1080, and
// at each of their screenshots every visible text and control is measured against the pixels
// actually behind and around it. A text's pixels are those that change when it alone is not drawn;
// its colour is its most contrasting pixel, and its ratio is taken against the frame without it,
// under its glyphs (the 5th percentile, so a stray pixel of a picture does not decide). A control
// (a selectable's graphic or a draggable card) needs, against each pixel just outside its
// rectangle, one of its colours (fill or edge) that stands out from it. Text needs 4.5:1, a control 3:1. Elements under a graphic
// drawn later (a dimmer or a window over them, or a popup flying over a text) are not measured;
// they cannot be used there. Nor are
// controls that take no input (a locked button), a text caught in the middle of a fade, or the
// plain fill of a control that says what it is with its own text (a list item): that text is
// measured instead, nor the dilemma's card caught in the middle of a drag (MOVING).
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <unordered_map>
#include <vector>

#include "app/common/AllTypes.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/data/ContentPack.h"
#include "engine/data/SceneManager.h"
#include "engine/host/EngineSystems.h"
#include "engine/host/FramePacer.h"
#include "engine/math/Random.h"
#include "engine/platform/DesktopPlatform.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/script/Script.h"
#include "engine/script/ScriptPlayer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/widgets/Selectable.h"
#include "game/core/GameStatics.h"
#include "game/screens/Dragable.h"
#include "tests/game/core/ContrastRatio.h"
#include "tests/game/core/ScreenPlay.h"

namespace contenttest {
namespace {

// A screenshot taken while the player moves this control: what lies behind it changes each frame.
struct Moving {
    const char* screenshot;
    const char* element;
};
const Moving MOVING[] = {{"mid_drag.png", "Canvas/Dilemma/Holder/Card"}};

bool IsMoving(const std::string& screenshot, const std::string& element) {
    for (const Moving& moving : MOVING) {
        if (screenshot == moving.screenshot && element == moving.element) return true;
    }
    return false;
}

// The window of the play being measured, in pixels; set by each test before it plays.
int WIDTH = 1280;
int HEIGHT = 720;

// One drawn frame's pixels: bytes r, g, b, a per pixel, rows top to bottom, and their luminance.
struct Frame {
    std::vector<std::uint8_t> rgba;
    std::vector<double> luminance;

    int At(int x, int y) const { return y * WIDTH + x; }
    bool Differs(const Frame& other, int at) const {
        for (int c = 0; c < 3; ++c) {
            if (std::abs(int(rgba[at * 4 + c]) - int(other.rgba[at * 4 + c])) > 12) return true;
        }
        return false;
    }
};

Frame Draw(engine::RenderSystem& render, engine::Renderer& renderer) {
    render.DrawFrame();
    Frame frame;
    frame.rgba.resize(size_t(WIDTH) * HEIGHT * 4);
    if (SDL_RenderReadPixels(renderer.Handle(), nullptr, SDL_PIXELFORMAT_RGBA32, frame.rgba.data(), WIDTH * 4) != 0) {
        ADD_FAILURE() << "cannot read the frame back: " << SDL_GetError();
    }
    frame.luminance.resize(size_t(WIDTH) * HEIGHT);
    for (int i = 0; i < WIDTH * HEIGHT; ++i) {
        frame.luminance[i] = Luminance(frame.rgba[i * 4] / 255.0, frame.rgba[i * 4 + 1] / 255.0, frame.rgba[i * 4 + 2] / 255.0);
    }
    return frame;
}

// A rectangle of output pixels, y down, clipped to the output; empty when x1 <= x0 or y1 <= y0.
struct PixelBox {
    int x0, y0, x1, y1;
    PixelBox Grown(int by) const {
        return {std::max(0, x0 - by), std::max(0, y0 - by), std::min(WIDTH, x1 + by), std::min(HEIGHT, y1 + by)};
    }
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
    bool Contains(int x, int y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
};

PixelBox BoxOf(const engine::Graphic& graphic) {
    const auto* rect = dynamic_cast<const engine::RectTransform*>(&graphic.Owner().GetTransform());
    if (!rect) return {0, 0, 0, 0};
    float left = INFINITY, right = -INFINITY, bottom = INFINITY, top = -INFINITY;
    for (const engine::Vector2& corner : rect->ScreenCorners()) {
        left = std::min(left, corner.x), right = std::max(right, corner.x);
        bottom = std::min(bottom, corner.y), top = std::max(top, corner.y);
    }
    return PixelBox{int(std::floor(left)), HEIGHT - int(std::ceil(top)), int(std::ceil(right)), HEIGHT - int(std::floor(bottom))}
        .Grown(0);
}

double Percentile(std::vector<double> values, double share) {
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(share * double(values.size())))];
}

struct Measure {
    std::string screenshot;
    std::string element;  // object path
    bool control;
    double ratio;
};

// Whether a graphic drawn after this one, and not part of it, takes the pointer at its centre.
bool Covered(const engine::UiSystem& ui, const engine::Graphic& graphic, const PixelBox& box,
             const std::unordered_map<const engine::Graphic*, int>& order) {
    const engine::Vector2 centre{(box.x0 + box.x1) / 2.0f, HEIGHT - (box.y0 + box.y1) / 2.0f};
    for (const engine::Graphic* hit : ui.RaycastAll(centre)) {
        const auto at = order.find(hit);
        if (at == order.end() || at->second <= order.at(&graphic)) continue;
        bool inside = false;
        for (const engine::SceneObject* object = &hit->Owner(); object && !inside; object = object->Parent()) {
            inside = object == &graphic.Owner();
        }
        if (!inside) return true;
    }
    return false;
}

// Whether a visible graphic drawn after the text lies over a fifth or more of its box (a value
// popup flying past): what the text looks like then is that graphic's, not the text's.
bool Overdrawn(const std::vector<engine::Graphic*>& graphics, const engine::Graphic& text, const PixelBox& box,
               const std::unordered_map<const engine::Graphic*, int>& order) {
    const int area = (box.x1 - box.x0) * (box.y1 - box.y0);
    for (size_t i = size_t(order.at(&text)) + 1; i < graphics.size(); ++i) {
        const engine::Graphic& later = *graphics[i];
        if (!later.IsActiveAndEnabled() || later.Color().a <= 0) continue;
        const PixelBox over = BoxOf(later);
        const int w = std::min(box.x1, over.x1) - std::max(box.x0, over.x0);
        const int h = std::min(box.y1, over.y1) - std::max(box.y0, over.y0);
        if (w > 0 && h > 0 && w * h * 5 >= area) return true;
    }
    return false;
}

// The text's ratio against what is under its glyphs, or nothing when it shows too few pixels.
std::optional<double> TextRatio(const Frame& with, const Frame& without, const PixelBox& box) {
    std::vector<int> glyphs;
    int core = -1;
    for (int y = box.y0; y < box.y1; ++y) {
        for (int x = box.x0; x < box.x1; ++x) {
            const int at = with.At(x, y);
            if (!with.Differs(without, at)) continue;
            glyphs.push_back(at);
            if (core < 0 || std::abs(with.luminance[at] - without.luminance[at]) >
                                std::abs(with.luminance[core] - without.luminance[core])) {
                core = at;
            }
        }
    }
    if (glyphs.size() < 15) return std::nullopt;
    std::vector<double> ratios;
    for (int at : glyphs) ratios.push_back(LuminanceRatio(with.luminance[core], without.luminance[at]));
    return Percentile(ratios, 0.05);
}

// The control's clearest colour against what lies just outside its rectangle, or nothing when it
// shows too few pixels.
std::optional<double> ControlRatio(const Frame& with, const Frame& without, const PixelBox& box) {
    std::vector<double> own;
    for (int y = box.y0; y < box.y1; ++y) {
        for (int x = box.x0; x < box.x1; ++x) {
            if (with.Differs(without, with.At(x, y))) own.push_back(with.luminance[with.At(x, y)]);
        }
    }
    const PixelBox inner = box.Grown(1), outer = box.Grown(5);
    std::vector<double> around;
    for (int y = outer.y0; y < outer.y1; ++y) {
        for (int x = outer.x0; x < outer.x1; ++x) {
            if (!inner.Contains(x, y)) around.push_back(with.luminance[with.At(x, y)]);
        }
    }
    if (own.size() < 30 || around.empty()) return std::nullopt;
    // Wherever the control meets its surroundings, its edge or its fill must stand out there: each
    // pixel around it is judged against the control's clearest colour for that pixel.
    std::vector<double> colours;
    for (double share : {0.05, 0.25, 0.5, 0.75, 0.95}) colours.push_back(Percentile(own, share));
    std::vector<double> ratios;
    for (double l : around) {
        double best = 1;
        for (double colour : colours) best = std::max(best, LuminanceRatio(colour, l));
        ratios.push_back(best);
    }
    return Percentile(ratios, 0.05);
}

// A control drawn as a plain fill (no picture) with a text of its own on it, such as a list item.
bool SaysItWithItsText(const engine::Graphic& graphic) {
    const auto* image = dynamic_cast<const engine::Image*>(&graphic);
    if (!image || image->GetSprite()) return false;
    for (const engine::Text* label : graphic.Owner().GetComponentsInChildren<engine::Text>()) {
        if (!label->GetText().empty()) return true;
    }
    return false;
}

// Every visible text and control of the world's canvases as now drawn.
void MeasureScreen(engine::EngineSystems& systems, engine::Renderer& renderer, const std::string& screenshot,
                   std::vector<Measure>& out) {
    engine::UiSystem& ui = systems.Ui();
    engine::RenderSystem& render = *systems.Render();
    std::vector<engine::Graphic*> graphics;
    std::unordered_map<const engine::Graphic*, int> order;
    std::unordered_map<const engine::Graphic*, std::string> controls;
    for (engine::Canvas* canvas : ui.CanvasesInDrawOrder()) {
        for (engine::Graphic* graphic : engine::UiSystem::GraphicsInDrawOrder(*canvas)) {
            order.emplace(graphic, int(graphics.size()));
            graphics.push_back(graphic);
        }
        for (engine::Selectable* selectable : canvas->Owner().GetComponentsInChildren<engine::Selectable>()) {
            engine::Graphic* target = selectable->TargetGraphic();
            if (!target) target = selectable->GetComponent<engine::Graphic>();
            if (target && selectable->IsInteractable() && !SaysItWithItsText(*target)) {
                controls.emplace(target, selectable->Owner().Path());
            }
        }
        for (Crossway::UI::Dragable* card : canvas->Owner().GetComponentsInChildren<Crossway::UI::Dragable>()) {
            if (auto* graphic = card->GetComponent<engine::Graphic>(); graphic && card->IsActiveAndEnabled()) {
                controls.emplace(graphic, card->Owner().Path());
            }
        }
    }
    const Frame with = Draw(render, renderer);
    for (engine::Graphic* graphic : graphics) {
        const auto* text = dynamic_cast<const engine::Text*>(graphic);
        const auto control = controls.find(graphic);
        if (!graphic->IsActiveAndEnabled() || (!text && control == controls.end())) continue;
        if (text && text->Color().a < 0.99f) continue;  // a text is authored opaque: this one is fading
        if (text && text->GetText().empty()) continue;
        const PixelBox box = BoxOf(*graphic).Grown(text ? 2 : 0);
        if (box.Empty() || Covered(ui, *graphic, box, order)) continue;
        if (text && Overdrawn(graphics, *graphic, box, order)) continue;
        graphic->SetEnabled(false);
        const Frame without = Draw(render, renderer);
        graphic->SetEnabled(true);
        const std::optional<double> ratio = text ? TextRatio(with, without, box) : ControlRatio(with, without, box);
        const std::string element = text ? graphic->Owner().Path() : control->second;
        if (ratio && !IsMoving(screenshot, element)) out.push_back({screenshot, element, !text, *ratio});
    }
    render.DrawFrame();
}

// Plays the e2e script on the bundled content as the program does headless (seed 1), measuring
// each screenshot's screen.
std::vector<Measure> Play(const std::string& script) {
    std::vector<Measure> measures;
    PlayScreens(script, "", WIDTH, HEIGHT,
                [&measures](engine::EngineSystems& systems, engine::Renderer& renderer, const std::string& name) {
                    MeasureScreen(systems, renderer, name, measures);
                });
    return measures;
}

class ScreenContrast : public testing::TestWithParam<std::tuple<const char*, std::pair<int, int>>> {};

TEST_P(ScreenContrast, EveryTextAndControlStandsOutFromWhatIsBehindIt) {
    const auto& [play, size] = GetParam();
    WIDTH = size.first, HEIGHT = size.second;
    const std::vector<Measure> measures = Play(play);
    ASSERT_FALSE(measures.empty());
    // Each element at its worst over the play.
    std::map<std::pair<std::string, bool>, Measure> worst;
    for (const Measure& measure : measures) {
        const auto key = std::make_pair(measure.element, measure.control);
        if (!worst.count(key) || measure.ratio < worst.at(key).ratio) worst[key] = measure;
    }
    for (const auto& [key, measure] : worst) {
        const double least = measure.control ? 3.0 : 4.5;
        std::printf("%-8s %5.2f  %-70s at %s\n", measure.control ? "control" : "text", measure.ratio,
                    measure.element.c_str(), measure.screenshot.c_str());
        EXPECT_GE(measure.ratio, least) << (measure.control ? "the control " : "the text ") << measure.element
                                        << " at " << measure.screenshot << " in " << WIDTH << "x" << HEIGHT
                                        << " stands out only " << measure.ratio
                                        << ":1; change its colours or the picture behind it";
    }
}

std::string CaseName(const testing::TestParamInfo<ScreenContrast::ParamType>& info) {
    const auto& [play, size] = info.param;
    return std::string(play) + "_" + std::to_string(size.first) + "x" + std::to_string(size.second);
}

INSTANTIATE_TEST_SUITE_P(E2ePlays, ScreenContrast,
                         testing::Combine(testing::Values("intro_to_chapter", "first_dilemmas", "playthrough", "guide", "settings", "help",
                                                          "sti_stories", "touching", "running", "uterus"),
                                          testing::Values(std::make_pair(800, 480), std::make_pair(1280, 720),
                                                          std::make_pair(1920, 1080))),
                         CaseName);

}  // namespace
}  // namespace contenttest
