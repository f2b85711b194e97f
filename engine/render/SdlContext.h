#pragma once
// Keeps SDL usable while an instance lives: SDL_image's PNG and JPEG loaders for every instance
// (started once per process), and the video subsystem for instances that ask for it (SDL counts
// those; video stops when the last one goes). Drawing offscreen needs no video, so headless runs
// work with any video driver, "dummy" included, and with no display at all.
namespace engine {

class SdlContext {
public:
    // With video, throws InvalidOperationError when SDL finds no display to use.
    explicit SdlContext(bool video);
    ~SdlContext();
    SdlContext(const SdlContext&) = delete;
    SdlContext& operator=(const SdlContext&) = delete;

    bool HasVideo() const { return video_; }

private:
    bool video_;
};

}  // namespace engine
