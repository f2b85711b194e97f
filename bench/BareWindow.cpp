// bare_window: the yardstick for the game's start-up (scripts/bench-startup). A bare SDL program that
// opens a window, draws one picture and one line of text, presents them, prints the same start-up
// line as the game, measured the same way, and stays open until it is closed or sent SIGTERM.
// Usage: bare_window PICTURE.png [WIDTHxHEIGHT]
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstdio>

#include "app/ProcessClock.h"

namespace {

// Draws a single frame through SDL, reports how long after the process started it was presented,
// then idles. The set-up runs in a fixed order, because the renderer needs the window and the
// textures need the renderer; a set-up step that fails ends the program through Fail. The time is
// taken once, straight after the first present, so waiting and clean-up do not count.
constexpr const char* FONT_FILE = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr int FONT_PIXELS = 44;

// SDL_image and SDL_ttf report through SDL's own error string, so SDL_GetError serves for all
// three. The result is main's exit status: 1 here, against 2 for bad arguments.
int Fail(const char* what) {
    std::fprintf(stderr, "bare_window: %s: %s\n", what, SDL_GetError());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fputs("usage: bare_window PICTURE.png [WIDTHxHEIGHT]\n", stderr);
        return 2;
    }
    int width = 1280, height = 720;
    // Both numbers must be read: "800x600" gives 2 and passes, "800" gives 1 and is refused.
    if (argc == 3 && std::sscanf(argv[2], "%dx%d", &width, &height) != 2) {
        std::fprintf(stderr, "bare_window: the size %s is not WIDTHxHEIGHT\n", argv[2]);
        return 2;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return Fail("SDL cannot start");
    if (IMG_Init(IMG_INIT_PNG) == 0 || TTF_Init() != 0) return Fail("the image or font library cannot start");
    SDL_Window* window = SDL_CreateWindow("bare window", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                          height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
    if (!window) return Fail("no window");
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) return Fail("no renderer");

    SDL_Texture* picture = IMG_LoadTexture(renderer, argv[1]);
    if (!picture) return Fail(argv[1]);
    TTF_Font* font = TTF_OpenFont(FONT_FILE, FONT_PIXELS);
    if (!font) return Fail(FONT_FILE);
    SDL_Surface* line = TTF_RenderUTF8_Blended(font, "A bare window: one picture, one line", {243, 233, 210, 255});
    if (!line) return Fail("the text cannot be drawn");
    SDL_Texture* text = SDL_CreateTextureFromSurface(renderer, line);
    if (!text) return Fail("the text cannot be drawn");

    SDL_SetRenderDrawColor(renderer, 43, 29, 22, 255);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, picture, nullptr, nullptr);
    // Centres the text: in a 1280 x 720 window a 400 x 50 line starts at (440, 335). The surface
    // must still exist here, as its size is read.
    const SDL_Rect where{(width - line->w) / 2, height / 2 - line->h / 2, line->w, line->h};
    SDL_RenderCopy(renderer, text, nullptr, &where);
    SDL_RenderPresent(renderer);
    std::fprintf(stderr, "[info] First frame presented %ld ms after the process started\n",
                 MillisecondsSinceProcessStart());

    SDL_Event event;
    // Sleeps between events instead of spinning. SDL by default turns SIGTERM into SDL_QUIT, so
    // the signal ends the loop and the clean-up below still runs.
    while (SDL_WaitEvent(&event) && event.type != SDL_QUIT) {
    }
    SDL_FreeSurface(line);
    SDL_DestroyTexture(text);
    SDL_DestroyTexture(picture);
    TTF_CloseFont(font);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    TTF_Quit();
    IMG_Quit();
    SDL_Quit();
    return 0;
}
