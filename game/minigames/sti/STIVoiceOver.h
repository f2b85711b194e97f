#pragma once
// The STI stories scene: one button per recorded story, a hint picture and text while the player
// chooses, and while a story plays its recording on the AudioSource of this object, the speaker's
// pictures faded in with a moving mouth, the other story buttons hidden and the stop button shown.
// The stop button, or the recording's end (noticed in Update, which returns to the choice in that
// same frame), goes back to the choice. Start takes the AudioSource and switches the music to
// Minigame_STI. The other story buttons are hidden while one plays, so a second story can only
// start through a direct call; it switches the recording and leaves the first speaker faded in
// until the next StopClip.
#include <cstddef>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/anim/ImageFade.h"
#include "game/anim/SpriteSequencePlayer.h"
#include "game/anim/TextFade.h"
#include "game/minigames/sti/StoryData.h"

namespace Crossway::Minigame::STI {

class STIVoiceOver : public engine::Behaviour {
public:
    std::vector<StoryData> stories;
    engine::Ref<engine::SceneObject> stopButton;
    std::vector<engine::Ref<ImageFade>> femaleImageFaders;
    std::vector<engine::Ref<ImageFade>> maleImageFaders;
    engine::Ref<ImageFade> helperImageFader;
    engine::Ref<TextFade> helperTextFader;
    engine::Ref<SpriteSequencePlayer> maleMouthPlayer;
    engine::Ref<SpriteSequencePlayer> femaleMouthPlayer;
    // The AudioSource of this object, taken at Start; null before, or when the object has none.
    engine::Ref<engine::AudioSource> source;

    // Plays the first story whose recording is named filename (its file name without folder and
    // extension); an unknown name logs an error and changes nothing.
    void PlayClip(const std::string& filename);
    // Stops the recording, fades the speakers out and the hint in, stops both mouths, shows every
    // story button and hides the stop button.
    void StopClip();
    // The sound of story i: the stop button shown and its recording started on source. Throws
    // IndexOutOfRangeError for an index outside the stories, MissingReferenceError without a source.
    void PlayClipAudio(int i);
    // The look of story storyPlayingIndex: the other story buttons hidden, the stop button shown,
    // the speaker of the story's sex faded in with its mouth moving (an error logged for a sex that
    // is neither Male nor Female), the hint faded out. Throws IndexOutOfRangeError like PlayClipAudio.
    void PlayClipVisuals(int storyPlayingIndex);

    // A recording's name as PlayClip matches it: "audio/sti/clinic.ogg" is "clinic".
    static std::string RecordingName(const engine::AudioClip& clip);

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Start() override;
    void Update() override;

private:
    const StoryData& Story(int index, const char* operation) const;
    engine::SceneObject& StoryButton(size_t index) const;
};

}  // namespace Crossway::Minigame::STI
