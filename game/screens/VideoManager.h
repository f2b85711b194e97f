#pragma once
// The video screen: plays a video event full-screen with its sound on the video channel, then
// opens what follows it (or the map).
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Crossway {
class VideoEvent;
}

class VideoManager : public engine::Behaviour {
public:
    static engine::Ref<VideoManager> Instance;

    static void PlayVideo(Crossway::VideoEvent* v);
    void Stop();
    static bool IsVideoPlaying();

    void Fields(engine::FieldVisitor& visitor) override;
};
