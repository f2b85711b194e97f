/*
 * Plays one video event at a time and carries the game on to whatever follows it. PlayVideo checks
 * its input and hands over to Play on the registered instance, which shows the holder, loads the
 * clip and starts the EndOfVideo routine. That routine watches the player instead of waiting for a
 * callback, so a natural end, a call to Stop and a clip that never started all leave through the
 * same steps. OpenAfterPlay carries the follow-up from Play to the routine.
 */
#include "game/screens/VideoManager.h"

#include <string>

#include "engine/base/Errors.h"
#include "engine/base/Log.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/MediaAsset.h"
#include "game/core/CanvasController.h"
#include "game/core/IOpenableContent.h"
#include "game/core/LearningFlow.h"
#include "game/core/QuestionnaireRequirement.h"
#include "game/core/VideoEvent.h"
#include "game/speech/AudioController.h"

engine::Ref<VideoManager> VideoManager::Instance;

void VideoManager::Start() {
    // The slot is filled only while it is empty, so a second video screen that starts later does
    // not take over from the first.
    if (!Instance) Instance.Reset(this);
    VideoPlayer.Reset(GetComponent<engine::VideoPlayer>());
    if (!VideoPlayer) {
        engine::Log::Warning("The video screen on '" + Path() +
                             "' has no VideoPlayer on its own object; add one there so videos can play");
    } else if (!AudioController::Instance) {
        engine::Log::Warning("The video screen on '" + Path() +
                             "' found no audio service at start; its videos play without sound");
    } else {
        VideoPlayer->SetAudioSource(AudioController::GetVideoAudioChannel());
    }
    ShowHolder(false);
}

void VideoManager::PlayVideo(Crossway::VideoEvent* v) {
    if (!v) throw engine::ArgumentError("VideoManager.PlayVideo: no video event was given");
    VideoManager* manager = Instance.Get();
    if (!manager) {
        throw engine::InvalidOperationError("VideoManager.PlayVideo: no video screen has started, so '" + v->Name() +
                                            "' cannot play; add a VideoManager to the scene");
    }
    manager->Play(*v);
}

void VideoManager::Play(Crossway::VideoEvent& v) {
    if (!VideoPlayer) {
        throw engine::InvalidOperationError("VideoManager.PlayVideo: the video screen on '" + Path() +
                                            "' has no VideoPlayer on its own object, so '" + v.Name() +
                                            "' cannot play");
    }
    // A video started over another one replaces it; only the new one's follow-up opens.
    if (endOfVideo_.IsRunning()) StopRoutine(endOfVideo_);

    ShowHolder(true);
    videoEvent = &v;
    // Set after the previous routine was stopped, because that routine would otherwise read this
    // member and open the new video's follow-up.
    OpenAfterPlay = v.OpenAfter();

    VideoPlayer->SetEnabled(true);
    VideoPlayer->SetClip(v.Video);
    VideoPlayer->Play();
    const bool started = VideoPlayer->IsPlaying();
    if (!started) {
        engine::Log::Warning("The video '" + v.Name() + "' (" + v.SourceFile() +
                             ") did not start; check its Video field and the file it names");
    }

    ShowBackground(true);
    AudioController::StopBackground();

    // A clip that did not start still gets the routine, so the player is moved on to the next
    // content, but with a null requirement, so it does not count as watched.
    endOfVideo_ = StartRoutine(EndOfVideo(started ? v.completesRequirement : nullptr));
}

engine::Routine VideoManager::EndOfVideo(QuestionnaireRequirement* requirement) {
    // This is a minimum: a clip of 0.4 s is closed after 1 s, one of 5 s when the player reports
    // that it has stopped.
    co_await engine::WaitForSeconds(1);
    // The player is tested first on each check, so one destroyed during the video ends the wait
    // and is not dereferenced.
    co_await engine::WaitWhile([this] { return VideoPlayer && VideoPlayer->IsPlaying(); });

    if (VideoPlayer) VideoPlayer->SetEnabled(false);
    ShowBackground(false);
    if (requirement) requirement->hasBeenCompleted = true;

    Crossway::IOpenableContent* next = OpenAfterPlay;
    if (next) {
        Crossway::CanvasController::OpenOrShowMap("opening what follows the video", [next] { next->Open(); });
    } else {
        Crossway::CanvasController::OpenMap(static_cast<Crossway::LearningFlow*>(nullptr));
    }
    ShowHolder(false);
}

void VideoManager::Stop() {
    if (VideoPlayer) VideoPlayer->Stop();
}

bool VideoManager::IsVideoPlaying() {
    VideoManager* manager = Instance.Get();
    if (!manager) return false;
    const engine::VideoPlayer* player = manager->VideoPlayer.Get();
    // The member is taken once, in Start; this lookup also finds a player that was added to the
    // object afterwards.
    if (!player) player = manager->GetComponent<engine::VideoPlayer>();
    return player && player->IsPlaying();
}

void VideoManager::ShowBackground(bool shown) {
    if (engine::Image* image = BackgroundImage.Get()) image->Owner().SetActive(shown);
}

void VideoManager::ShowHolder(bool shown) {
    if (engine::SceneObject* root = holder.Get()) root->SetActive(shown);
}

void VideoManager::Fields(engine::FieldVisitor& visitor) {
    engine::Behaviour::Fields(visitor);
    visitor.Field("BackgroundImage", BackgroundImage);
    visitor.Field("holder", holder);
}
