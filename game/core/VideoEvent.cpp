/*
 * Hands a video to the video screen and gives the content that follows it; CheckPack tests that
 * link for the videos of a pack.
 */
#include "game/core/VideoEvent.h"

#include "engine/data/FieldVisitor.h"
#include "engine/data/PackCheck.h"
#include "game/core/QuestionnaireRequirement.h"
#include "game/screens/VideoManager.h"

namespace Crossway {

void VideoEvent::Open() { VideoManager::PlayVideo(this); }

// OpensAfter is declared as a plain asset, so it has to be turned into openable content first.
IOpenableContent* VideoEvent::OpenAfter() const { return IOpenableContent::From(OpensAfter, "OpensAfter"); }

void VideoEvent::CheckPack(const engine::PackCheckContext& context) {
    for (const VideoEvent* video : context.AssetsOf<VideoEvent>()) {
        IOpenableContent::CheckField(context, *video, "/OpensAfter", video->OpensAfter, "OpensAfter");
    }
}

void VideoEvent::Fields(engine::FieldVisitor& visitor) {
    visitor.Field("Video", Video);
    visitor.Field("Location", Location);
    visitor.Field("OpensAfter", OpensAfter);
    visitor.Field("completesRequirement", completesRequirement);
}

}  // namespace Crossway
