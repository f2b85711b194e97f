/*
 * Switches the scene between choosing a story and playing one. PlayClip finds a story by its
 * recording's name and passes its index to PlayClipAudio for the sound and PlayClipVisuals for the
 * look; StopClip undoes both. The clip set on the AudioSource is the only record that a story is
 * on, and Update reads it to notice the end. Single references are resolved through Set, which
 * throws when one is missing, while gaps in the fader lists are only logged.
 */
#include "game/minigames/sti/STIVoiceOver.h"

#include <filesystem>

#include "engine/base/Errors.h"
#include "engine/base/Log.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/MediaAsset.h"
#include "game/speech/AudioController.h"
#include "game/speech/SoundNames.h"

namespace Crossway::Minigame::STI {

namespace {

// Each picture of a speaker, skipping (with a warning) an entry that points at nothing.
template <class Action>
void ForEachFader(const std::vector<engine::Ref<ImageFade>>& faders, const STIVoiceOver& owner, const char* field,
                  Action action) {
    for (size_t i = 0; i < faders.size(); ++i) {
        if (ImageFade* fader = faders[i].Get()) {
            action(*fader);
        } else {
            engine::Log::Warning("STIVoiceOver on '" + owner.Path() + "': " + field + "[" + std::to_string(i) +
                                 "] points at no ImageFade; remove the entry or point it at a picture");
        }
    }
}

// The target of an authored reference, or MissingReferenceError naming the field to set.
template <class T>
T& Set(const engine::Ref<T>& reference, const STIVoiceOver& owner, const std::string& field) {
    // The reference is looked up at each use, so an object destroyed since the scene loaded is
    // reported by its field name too.
    if (T* target = reference.Get()) return *target;
    throw engine::MissingReferenceError("the STIVoiceOver on '" + owner.Path() + "' has no " + field +
                                        "; point it at the object in the scene");
}

}  // namespace

void STIVoiceOver::Start() {
    source = GetComponent<engine::AudioSource>();
    AudioController::ChangeBackgroundMusic(BackgroundMusic::Minigame_STI);
}

void STIVoiceOver::Update() {
    // The recording has just ended: StopClip clears the clip, so this happens once per story.
    engine::AudioSource* channel = source.Get();
    if (channel && !channel->IsPlaying() && channel->Clip()) StopClip();
}

std::string STIVoiceOver::RecordingName(const engine::AudioClip& clip) {
    // Only the last extension is dropped: "clinic.v2.ogg" is matched as "clinic.v2".
    return std::filesystem::path(clip.Name()).stem().string();
}

void STIVoiceOver::PlayClip(const std::string& filename) {
    for (size_t i = 0; i < stories.size(); ++i) {
        // Stories without a recording are passed over, and of two recordings with the same name
        // the first in the list wins.
        if (stories[i].audioClip && RecordingName(*stories[i].audioClip) == filename) {
            // The sound goes first: if it throws for a missing AudioSource or stop button, the
            // story buttons and the hint are still as they were.
            PlayClipAudio(static_cast<int>(i));
            PlayClipVisuals(static_cast<int>(i));
            return;
        }
    }
    engine::Log::Error("No AudioClip named " + filename +
                       " was found in VoiceOver list. Please check if name is correct or if the AudioClip has been "
                       "added to the list");
}

const StoryData& STIVoiceOver::Story(int index, const char* operation) const {
    // The sign is tested before the cast, since -1 would turn into a huge size_t. With 3 stories,
    // 0 to 2 pass and 3 throws.
    if (index < 0 || static_cast<size_t>(index) >= stories.size()) {
        throw engine::IndexOutOfRangeError(std::string(operation) + ": story " + std::to_string(index) +
                                           " is out of range; the STIVoiceOver on '" + Path() + "' has " +
                                           std::to_string(stories.size()) + " stories, numbered from 0");
    }
    return stories[static_cast<size_t>(index)];
}

engine::SceneObject& STIVoiceOver::StoryButton(size_t index) const {
    // The index is not checked here; callers loop over stories. The error names the exact entry,
    // such as "stories[1].button".
    return Set(stories[index].button, *this, "stories[" + std::to_string(index) + "].button").Owner();
}

void STIVoiceOver::PlayClipAudio(int i) {
    const StoryData& story = Story(i, "PlayClipAudio");
    engine::AudioSource* channel = source.Get();
    if (!channel) {
        throw engine::MissingReferenceError("the STIVoiceOver on '" + Path() +
                                            "' has no AudioSource on its object to play the stories on; add one");
    }
    // Resolved before the channel is touched, so a missing stop button throws while the earlier
    // clip is still in place.
    Set(stopButton, *this, "stopButton").SetActive(true);
    channel->SetClip(story.audioClip);
    channel->Play();
}

void STIVoiceOver::PlayClipVisuals(int storyPlayingIndex) {
    const StoryData& story = Story(storyPlayingIndex, "PlayClipVisuals");
    // The played story's own button keeps its state: with 4 stories and index 2, buttons 0, 1 and
    // 3 are hidden.
    for (size_t i = 0; i < stories.size(); ++i) {
        if (static_cast<int>(i) != storyPlayingIndex) StoryButton(i).SetActive(false);
    }
    Set(stopButton, *this, "stopButton").SetActive(true);
    switch (story.sex) {
        case Sex::Female:
            ForEachFader(femaleImageFaders, *this, "femaleImageFaders", [](ImageFade& fader) { fader.FadeIn(); });
            Set(femaleMouthPlayer, *this, "femaleMouthPlayer").Play();
            break;
        case Sex::Male:
            ForEachFader(maleImageFaders, *this, "maleImageFaders", [](ImageFade& fader) { fader.FadeIn(); });
            Set(maleMouthPlayer, *this, "maleMouthPlayer").Play();
            break;
        // Logged without leaving the method, so the hint still fades out although no speaker
        // appears.
        default: engine::Log::Error("Bad Sex selected for story."); break;
    }
    Set(helperImageFader, *this, "helperImageFader").FadeOut();
    Set(helperTextFader, *this, "helperTextFader").FadeOut();
}

void STIVoiceOver::StopClip() {
    // After a natural end the channel is no longer playing and only the clip has to go. Without an
    // AudioSource the visuals are still reset.
    if (engine::AudioSource* channel = source.Get()) {
        if (channel->IsPlaying()) channel->Stop();
        // Cleared before the references below are resolved. A clip left on a silent channel would
        // make Update call StopClip again every frame, also after one of those lookups had thrown.
        channel->SetClip(nullptr);
    }
    // Which story was playing is not remembered, so both speakers are faded out and both mouths
    // stopped.
    ForEachFader(maleImageFaders, *this, "maleImageFaders", [](ImageFade& fader) { fader.FadeOut(); });
    ForEachFader(femaleImageFaders, *this, "femaleImageFaders", [](ImageFade& fader) { fader.FadeOut(); });
    Set(helperImageFader, *this, "helperImageFader").FadeIn();
    Set(helperTextFader, *this, "helperTextFader").FadeIn();
    Set(maleMouthPlayer, *this, "maleMouthPlayer").Stop();
    Set(femaleMouthPlayer, *this, "femaleMouthPlayer").Stop();
    for (size_t i = 0; i < stories.size(); ++i) StoryButton(i).SetActive(true);
    Set(stopButton, *this, "stopButton").SetActive(false);
}

void STIVoiceOver::Fields(engine::FieldVisitor& visitor) {
    engine::Behaviour::Fields(visitor);
    visitor.Field("stories", stories);
    visitor.Field("stopButton", stopButton, engine::Required);
    // The two fader lists are not marked required: an empty list just fades nothing, whereas a
    // missing single reference throws on use.
    visitor.Field("femaleImageFaders", femaleImageFaders);
    visitor.Field("maleImageFaders", maleImageFaders);
    visitor.Field("helperImageFader", helperImageFader, engine::Required);
    visitor.Field("helperTextFader", helperTextFader, engine::Required);
    visitor.Field("maleMouthPlayer", maleMouthPlayer, engine::Required);
    visitor.Field("femaleMouthPlayer", femaleMouthPlayer, engine::Required);
}

}  // namespace Crossway::Minigame::STI
