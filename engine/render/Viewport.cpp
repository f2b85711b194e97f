#include "engine/render/Viewport.h"

#include <string>

#include "engine/base/Errors.h"

namespace engine {

Viewport Viewport::Whole(int outputWidth, int outputHeight) {
    if (outputWidth <= 0 || outputHeight <= 0) {
        throw ArgumentError("the output must have a positive size, not " + std::to_string(outputWidth) + " x " +
                            std::to_string(outputHeight) + " pixels");
    }
    return {outputWidth, outputHeight, 0, 0, outputWidth, outputHeight};
}

Viewport Viewport::ForOutput(int outputWidth, int outputHeight) {
    Viewport viewport = Whole(outputWidth, outputHeight);
    // Compared in whole numbers so that 800 x 480 is exactly 5:3.
    const long long width = outputWidth, height = outputHeight;
    if (width * NARROWEST_WHOLE_HEIGHT >= height * NARROWEST_WHOLE_WIDTH) return viewport;
    viewport.height = static_cast<int>(width * LAYOUT_ASPECT_HEIGHT / LAYOUT_ASPECT_WIDTH);
    if (viewport.height < 1) viewport.height = 1;
    viewport.y = (outputHeight - viewport.height) / 2;
    return viewport;
}

Vector2 Viewport::OutputToScreen(float outputX, float outputY) const {
    // Pixel rows count from the top in the output and from the bottom on the screen: the
    // viewport's last row is screen row 0.
    return {outputX - static_cast<float>(x), static_cast<float>(y + height - 1) - outputY};
}

}  // namespace engine
