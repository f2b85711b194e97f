#include "engine/host/MediaCheck.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <system_error>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/base/Errors.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/ContentPack.h"
#include "engine/data/ContentReport.h"
#include "engine/data/MediaAsset.h"
#include "engine/render/PictureFile.h"
#include "engine/render/SdlContext.h"
#include "engine/ui/FontCache.h"
#include "engine/video/VideoDecoder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

void CheckVideo(const VideoClip& clip) {
    const std::unique_ptr<VideoDecoder> decoder = VideoDecoder::Open(clip.FullPath(), clip.Name());
    decoder->CheckWhole();
    decoder->AdvanceTo(0);
    if (decoder->Pixels().empty()) {
        throw InvalidOperationError("its first picture cannot be converted for drawing; export it as WebM (VP8 or "
                                    "VP9 with Vorbis or Opus) or MP4 (H.264 with AAC)");
    }
}

}  // namespace

MediaCheck::MediaCheck() : sdl_(std::make_unique<SdlContext>(false)) {
    if (!AudioSystem::CurrentOrNull()) {
        // Sounds are decoded for a device; the dummy one needs no hardware and plays nothing.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        audio_ = std::make_unique<AudioSystem>();
    }
}

MediaCheck::~MediaCheck() = default;

std::optional<std::string> MediaCheck::Check(const MediaAsset& media) const {
    try {
        if (dynamic_cast<const Sprite*>(&media)) {
            PictureFile::Load(media.FullPath());
        } else if (dynamic_cast<const AudioClip*>(&media)) {
            const AudioSystem* audio = AudioSystem::CurrentOrNull();
            if (!audio) throw InvalidOperationError("cannot be decoded: the program's audio system has gone");
            Mix_FreeChunk(audio->Decode(media.FullPath()));
        } else if (dynamic_cast<const Font*>(&media)) {
            FontCache::Instance().Check(media.FullPath());
        } else if (const auto* clip = dynamic_cast<const VideoClip*>(&media)) {
            CheckVideo(*clip);
        }
    } catch (const Error& error) {
        std::string message = error.what();
        // The video module names the file itself, as the game's log does.
        const std::string prefix = media.Name() + ": ";
        if (message.starts_with(prefix)) message.erase(0, prefix.size());
        return message;
    }
    return std::nullopt;
}

void MediaCheck::CheckPack(const ContentPack& pack, ContentReport& report) const {
    // The pack's media are the files its references resolved to; the database is asked for each
    // file of the folder, so files nothing refers to (and the game never opens) are left alone.
    std::vector<std::string> names;
    std::error_code error;
    for (fs::recursive_directory_iterator it(pack.Folder(), error), end; !error && it != end; it.increment(error)) {
        if (!it->is_regular_file(error)) continue;
        names.push_back(it->path().lexically_relative(pack.Folder()).generic_string());
    }
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        const auto* media = dynamic_cast<const MediaAsset*>(pack.Assets().Find(name));
        if (!media) continue;
        if (std::optional<std::string> problem = Check(*media)) report.Add(name, "", *problem);
    }
}

}  // namespace engine
