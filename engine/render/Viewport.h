#pragma once
// The part of the output the game draws into, in output pixels (top-left origin, y down). The
// renderer owns it (Renderer::GetViewport) and draws into it; the camera, the canvases, pointer
// input and scripted screen points all work in its "screen" space: pixels from its bottom-left
// corner, y up.
//
// Letterboxed (the game's rule, ForOutput): the layouts are made for 16:9 and checked down to 5:3
// (an 800 x 480 phone held sideways), so
//   - a window at least as wide as 5:3 is used whole, wider than 16:9 included (the canvases
//     stretch their layouts to it, as they always did);
//   - a narrower window (portrait, square, 4:3, 16:10) gets the largest 16:9 rectangle that fits,
//     centred, with bars above and below.
// Otherwise (Whole) the viewport is the whole output.
#include "engine/math/Vector2.h"

namespace engine {

struct Viewport {
    // The rectangle a narrow window is letterboxed to.
    static constexpr int LAYOUT_ASPECT_WIDTH = 16;
    static constexpr int LAYOUT_ASPECT_HEIGHT = 9;
    // The narrowest window used whole.
    static constexpr int NARROWEST_WHOLE_WIDTH = 5;
    static constexpr int NARROWEST_WHOLE_HEIGHT = 3;

    int outputWidth = 1280;
    int outputHeight = 720;
    int x = 0;
    int y = 0;
    int width = 1280;
    int height = 720;

    // The letterbox rule above for an output of that many pixels; ArgumentError for a size that is
    // not positive.
    static Viewport ForOutput(int outputWidth, int outputHeight);
    // The whole output; ArgumentError for a size that is not positive.
    static Viewport Whole(int outputWidth, int outputHeight);

    bool IsWholeOutput() const { return x == 0 && y == 0 && width == outputWidth && height == outputHeight; }
    Vector2 Size() const { return {static_cast<float>(width), static_cast<float>(height)}; }
    // An output pixel position (from the output's top-left, y down) as a screen point; points in
    // the bars fall outside 0..Size().
    Vector2 OutputToScreen(float outputX, float outputY) const;

    friend bool operator==(const Viewport&, const Viewport&) = default;
};

}  // namespace engine
