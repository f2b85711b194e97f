#include "game/screens/VideoManager.h"

#include "engine/base/Errors.h"
#include "engine/data/FieldVisitor.h"
#include "engine/video/VideoPlayer.h"

// Playing a video event and what follows it are built with the video screen; until then those
// operations say so. Whether a video plays is answered from the instance's own player.
engine::Ref<VideoManager> VideoManager::Instance;

void VideoManager::PlayVideo(Crossway::VideoEvent* v) {
    (void)v;
    throw engine::NotImplementedError("VideoManager.PlayVideo is built with the video screen");
}

void VideoManager::Stop() { throw engine::NotImplementedError("VideoManager.Stop is built with the video screen"); }

bool VideoManager::IsVideoPlaying() {
    VideoManager* manager = Instance.Get();
    if (!manager) return false;
    const engine::VideoPlayer* player = manager->GetComponent<engine::VideoPlayer>();
    return player && player->IsPlaying();
}

void VideoManager::Fields(engine::FieldVisitor& visitor) { engine::Behaviour::Fields(visitor); }
