#pragma once
// The animation player: plays its clips on its object and the object's children, one at a time or
// cross-fading between two, with a queue of clips to follow. Clips are found by name: a clip's
// asset name ("anim/hero/Cheer") or its last part ("Cheer"), among the default clip and _clips.
// Playback advances in Update by the game delta (or the real one with _useUnscaledTime) and
// pauses while the behaviour is disabled. A name that finds no clip is warned about and changes
// nothing. Speed and wrap mode are kept per clip for this player; the shared asset is unchanged.
// Each frame it tells the world how it moves the screen (ClipMixer::NoteMotion); a queued clip is motion.
#include <deque>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/ClipMixer.h"
#include "engine/core/Behaviour.h"

namespace engine {

class Animation : public Behaviour {
public:
    Animation();

    // The default clip, played by Play() and on enable with _playAutomatically.
    AnimationClip* Clip() const { return _clip; }
    void SetClip(AnimationClip* clip) { _clip = clip; }
    // The clip of that name, or nullptr.
    AnimationClip* Clip(std::string_view name) const;
    const std::vector<AnimationClip*>& Clips() const { return _clips; }
    // Adds a clip to the player's list (again-added and null clips are ignored).
    void AddClip(AnimationClip* clip);
    bool PlayAutomatically() const { return _playAutomatically; }
    void SetPlayAutomatically(bool value) { _playAutomatically = value; }
    bool UseUnscaledTime() const { return _useUnscaledTime; }
    void SetUseUnscaledTime(bool value) { _useUnscaledTime = value; }

    // Starts a clip from 0 in place of whatever plays and writes its first pose at once. Returns
    // whether there was a clip to play.
    bool Play();
    bool Play(std::string_view name);
    // Fades to the clip, which starts at 0, over fadeSeconds (see ClipMixer).
    bool CrossFade(std::string_view name, float fadeSeconds = 0.3f);
    // Starts the clip once the current one has ended (a looping one at the end of its cycle),
    // after those queued before it; at once when nothing plays.
    bool PlayQueued(std::string_view name);
    // Stops everything and empties the queue; the pose stays.
    void Stop();
    // Stops the clip where it plays and takes it out of the queue.
    void Stop(std::string_view name);
    // Writes the clip's pose at a time (wrapped by its mode for this player) without playing it.
    bool Sample(std::string_view name, float time);

    bool IsPlaying() const;
    // Whether the clip plays or is fading out.
    bool IsPlaying(std::string_view name) const;
    // Clip seconds since the named clip started, or nullopt when it does not play.
    std::optional<double> ClipTime(std::string_view name) const;

    // Speeds are finite and not negative (ArgumentError otherwise); 1 unless set.
    void SetSpeed(std::string_view name, float speed);
    float Speed(std::string_view name) const;
    void SetWrapMode(std::string_view name, ClipWrapMode mode);
    ClipWrapMode GetWrapMode(std::string_view name) const;

    void Fields(FieldVisitor& visitor) override;

protected:
    void OnEnable() override;
    void Update() override;

private:
    struct ClipSettings {
        float speed = 1;
        std::optional<ClipWrapMode> wrapMode;
    };

    // The clip of that name, or nullptr with a warning that says what operation wanted it.
    AnimationClip* Require(std::string_view name, const char* operation) const;
    ClipWrapMode ModeOf(const AnimationClip& clip) const;
    float SpeedOf(const AnimationClip& clip) const;
    void Start(const AnimationClip& clip);
    // The playback of the clip where it plays or fades out, or nullptr.
    ClipPlayback* PlaybackOf(const AnimationClip& clip);
    const ClipPlayback* PlaybackOf(const AnimationClip& clip) const;

    AnimationClip* _clip = nullptr;
    std::vector<AnimationClip*> _clips;
    bool _playAutomatically = true;
    bool _useUnscaledTime = false;

    ClipMixer mixer_;
    std::deque<const AnimationClip*> queue_;
    std::map<const AnimationClip*, ClipSettings> settings_;
};

}  // namespace engine
