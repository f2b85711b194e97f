#pragma once
// The playing state shared by the animation player and the animator: the current clip, a clip
// fading out under a cross-fade, the pose they write onto the owner's object and children each
// step, and the clip events they fire. The owner calls Advance once a frame with its delta.
//
// A cross-fade starts the new clip at 0 and raises its weight linearly from 0 to 1 over the fade
// while the old clip plays on: properties both animate mix, properties only the new one animates
// mix from what they showed when the fade began, properties only the old one animates keep their
// last value, on/off values and sprites switch at weight 0.5; when the fade ends only the new clip
// plays. Warnings about a clip's tracks and unanswered events are given once per clip for a mixer.
#include <cstddef>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "engine/animation/AnimationPose.h"
#include "engine/animation/ClipBinding.h"
#include "engine/animation/ClipPlayback.h"

namespace engine {

class Component;

class ClipMixer {
public:
    explicit ClipMixer(Component& owner);
    ClipMixer(const ClipMixer&) = delete;
    ClipMixer& operator=(const ClipMixer&) = delete;

    // Starts the clip from 0 in place of whatever plays, and writes its first pose now.
    void Play(const AnimationClip& clip, ClipWrapMode mode, float speed);
    // Fades from what plays to the clip over the seconds (0 or less: Play).
    void CrossFade(const AnimationClip& clip, ClipWrapMode mode, float speed, float seconds);
    // The pose stays as it is.
    void Stop();
    // Stops the clip where it plays or fades out; stopping the clip being faded to ends the fade too.
    void Stop(const AnimationClip& clip);
    // Writes the clip's pose at a time (wrapped by mode) without playing it.
    void Sample(const AnimationClip& clip, ClipWrapMode mode, float time);

    // Moves the playing clips on by delta player seconds, writes their pose, then calls the events
    // passed. stopAtCycleEnd is handed to the current clip (see ClipPlayback::Advance), whose
    // leftover seconds are returned (negative while it has further to go or when nothing plays).
    // A Once clip at its end is left alone: it neither writes nor fires again.
    double Advance(double delta, bool stopAtCycleEnd);

    ClipPlayback* Current() { return current_ ? &current_->playback : nullptr; }
    const ClipPlayback* Current() const { return current_ ? &current_->playback : nullptr; }
    const ClipPlayback* FadingOut() const { return fadingOut_ ? &fadingOut_->playback : nullptr; }
    ClipPlayback* FadingOut() { return fadingOut_ ? &fadingOut_->playback : nullptr; }
    // Changes on every Play, CrossFade and Stop: compared around Advance, it shows that an event
    // method started or stopped something.
    unsigned Generation() const { return generation_; }
    // Tells the world how what plays moves the screen: a fade or a clip on its way is motion, a
    // looping clip alone is ambient motion, a clip held at its end or nothing playing is none.
    void NoteMotion() const;

private:
    struct Layer {
        ClipPlayback playback;
        ClipBinding binding;
    };
    using Fired = std::vector<std::pair<const AnimationClip*, const ClipEvent*>>;

    Layer MakeLayer(const AnimationClip& clip, ClipWrapMode mode, float speed);
    void Warn(const ClipBinding& binding);
    void WritePose();
    void Dispatch(const Fired& fired);
    void Send(const AnimationClip& clip, const ClipEvent& event);

    Component& owner_;
    std::optional<Layer> current_;
    std::optional<Layer> fadingOut_;
    AnimationPose fadeBase_;  // what the new clip's targets showed when the fade began
    double fadeElapsed_ = 0;
    double fadeSeconds_ = 0;
    unsigned generation_ = 0;
    std::set<std::pair<const AnimationClip*, size_t>> warnedTracks_;
    std::set<std::pair<const AnimationClip*, const ClipEvent*>> warnedEvents_;
    // Scratch poses kept between frames so that sampling does not allocate.
    AnimationPose from_, to_, mixed_;
    std::vector<const ClipEvent*> passed_;
};

}  // namespace engine
