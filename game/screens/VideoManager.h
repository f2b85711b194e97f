#pragma once
// The video screen: shows a video event full-screen over a backdrop with its sound on the video
// channel; 1 s of game time after it starts, once the player has stopped (video ended or Stop), it
// completes the video's requirement (only if the video started) and opens what follows it, or the
// map. The first instance to start is the one PlayVideo uses.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/video/VideoPlayer.h"

class QuestionnaireRequirement;

namespace Crossway {
class IOpenableContent;
class VideoEvent;
}  // namespace Crossway

class VideoManager : public engine::Behaviour {
public:
    static engine::Ref<VideoManager> Instance;
    // Run state: the player on this behaviour's own object, taken at start.
    engine::Ref<engine::VideoPlayer> VideoPlayer;
    // Run state: the follow-up of the playing video, or nullptr.
    Crossway::IOpenableContent* OpenAfterPlay = nullptr;
    engine::Ref<engine::Image> BackgroundImage;
    // Run state: the video being played.
    Crossway::VideoEvent* videoEvent = nullptr;
    // The screen's visible root.
    engine::Ref<engine::SceneObject> holder;

    // Plays v on Instance. Throws ArgumentError for null and InvalidOperationError while no video
    // screen has started (or its object has no VideoPlayer).
    static void PlayVideo(Crossway::VideoEvent* v);
    // Stops the video; the end-of-video steps follow as after a natural end.
    void Stop();
    // False when no video screen exists.
    static bool IsVideoPlaying();

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Start() override;

private:
    void Play(Crossway::VideoEvent& v);
    engine::Routine EndOfVideo(QuestionnaireRequirement* requirement);
    void ShowBackground(bool shown);
    void ShowHolder(bool shown);

    // The end-of-video routine of the video playing; a new video replaces it.
    engine::RoutineHandle endOfVideo_;
};
