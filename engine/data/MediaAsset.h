#pragma once
// A media file of the content pack (a picture, a sound, a video, a font) referred to by its path
// in the pack ("art/map/background.png"). One object per file for the process; what it holds is
// loaded lazily by the layer that plays or draws it.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/Asset.h"

namespace engine {

class MediaAsset : public Asset {
public:
    // Lowercase file endings this kind accepts, with the dot (".png").
    virtual std::vector<std::string_view> Extensions() const = 0;
    const std::filesystem::path& FullPath() const { return fullPath_; }
    void SetFullPath(std::filesystem::path path) { fullPath_ = std::move(path); }

private:
    std::filesystem::path fullPath_;
};

class Sprite : public MediaAsset {
public:
    std::vector<std::string_view> Extensions() const override { return {".png", ".jpg", ".jpeg"}; }
};

class AudioClip : public MediaAsset {
public:
    std::vector<std::string_view> Extensions() const override { return {".ogg", ".wav"}; }
};

class VideoClip : public MediaAsset {
public:
    std::vector<std::string_view> Extensions() const override { return {".webm", ".mp4"}; }
};

class Font : public MediaAsset {
public:
    std::vector<std::string_view> Extensions() const override { return {".ttf", ".otf"}; }
};

}  // namespace engine
