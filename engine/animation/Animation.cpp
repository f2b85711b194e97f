/*
 * Plays named clips for one object by resolving a name to a clip, working out its wrap mode and
 * speed, and handing it to the mixer, which holds the current playback and one that is fading out.
 * Per-clip overrides outlive a playback, so they can be set before a clip starts and apply again
 * each time it does. Clips queued behind the current one are started from the per-frame update,
 * which also passes on the time left over from a finished clip. Commands log a warning on an
 * unknown name and do nothing, while the plain queries stay silent.
 */
#include "engine/animation/Animation.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/base/Errors.h"
#include "engine/base/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/data/FieldVisitor.h"
#include "engine/core/World.h"

namespace engine {

Animation::Animation() : mixer_(*this) {}

// Full names are tried on every clip before any short name, so an exact match late in the list
// beats a short-name match on the default clip. Within each pass the default clip comes first,
// then list order. Null entries are skipped.
AnimationClip* Animation::Clip(std::string_view name) const {
    std::vector<AnimationClip*> candidates;
    if (_clip) candidates.push_back(_clip);
    for (AnimationClip* clip : _clips) {
        if (clip) candidates.push_back(clip);
    }
    for (AnimationClip* clip : candidates) {
        if (clip->Name() == name) return clip;
    }
    for (AnimationClip* clip : candidates) {
        if (clip->ShortName() == name) return clip;
    }
    return nullptr;
}

// Null and clips already in the list are ignored, so adding twice is harmless.
void Animation::AddClip(AnimationClip* clip) {
    if (clip && std::find(_clips.begin(), _clips.end(), clip) == _clips.end()) _clips.push_back(clip);
}

AnimationClip* Animation::Require(std::string_view name, const char* operation) const {
    if (AnimationClip* clip = Clip(name)) return clip;
    std::string known;
    auto add = [&known](const AnimationClip* clip) {
        if (clip) known += (known.empty() ? "" : ", ") + clip->ShortName();
    };
    add(_clip);
    for (const AnimationClip* clip : _clips) {
        // The default clip may also be in the list; skipping it here keeps its name from appearing
        // twice in the warning.
        if (clip != _clip) add(clip);
    }
    Log::Warning("Animation on '" + Path() + "': " + operation + " found no clip named \"" + std::string(name) +
                 "\" (its clips: " + (known.empty() ? "none" : known) + ")");
    return nullptr;
}

ClipWrapMode Animation::ModeOf(const AnimationClip& clip) const {
    auto found = settings_.find(&clip);
    // An entry can exist for its speed alone, so the mode is checked separately and falls back to
    // the clip's own.
    return found != settings_.end() && found->second.wrapMode ? *found->second.wrapMode : clip.WrapMode();
}

float Animation::SpeedOf(const AnimationClip& clip) const {
    auto found = settings_.find(&clip);
    return found != settings_.end() ? found->second.speed : 1.0f;
}

// Finds a clip's live playback, preferring the current one over the one fading out. A clip that is
// only queued has none and gives null.
ClipPlayback* Animation::PlaybackOf(const AnimationClip& clip) {
    if (ClipPlayback* current = mixer_.Current(); current && &current->Clip() == &clip) return current;
    if (ClipPlayback* fading = mixer_.FadingOut(); fading && &fading->Clip() == &clip) return fading;
    return nullptr;
}

const ClipPlayback* Animation::PlaybackOf(const AnimationClip& clip) const {
    return const_cast<Animation*>(this)->PlaybackOf(clip);
}

// Leaves the queue alone, so clips already waiting still follow the one started here.
void Animation::Start(const AnimationClip& clip) { mixer_.Play(clip, ModeOf(clip), SpeedOf(clip)); }

bool Animation::Play() {
    if (!_clip) {
        Log::Warning("Animation on '" + Path() + "': Play() without a name needs a default clip (_clip), and it has none");
        return false;
    }
    Start(*_clip);
    return true;
}

bool Animation::Play(std::string_view name) {
    AnimationClip* clip = Require(name, "Play");
    if (!clip) return false;
    Start(*clip);
    return true;
}

bool Animation::CrossFade(std::string_view name, float fadeSeconds) {
    AnimationClip* clip = Require(name, "CrossFade");
    if (!clip) return false;
    mixer_.CrossFade(*clip, ModeOf(*clip), SpeedOf(*clip), fadeSeconds);
    return true;
}

bool Animation::PlayQueued(std::string_view name) {
    AnimationClip* clip = Require(name, "PlayQueued");
    if (!clip) return false;
    // Starts at once only when nothing is current and nobody is waiting; otherwise it would
    // overtake clips queued earlier.
    if (!mixer_.Current() && queue_.empty()) {
        Start(*clip);
    } else {
        queue_.push_back(clip);
    }
    return true;
}

void Animation::Stop() {
    // Without this the next update would find the mixer idle and start the first waiting clip.
    queue_.clear();
    mixer_.Stop();
}

void Animation::Stop(std::string_view name) {
    AnimationClip* clip = Require(name, "Stop");
    if (!clip) return;
    // Removes every queued occurrence, since the same clip may be queued more than once.
    std::erase(queue_, clip);
    mixer_.Stop(*clip);
}

bool Animation::Sample(std::string_view name, float time) {
    AnimationClip* clip = Require(name, "Sample");
    if (!clip) return false;
    mixer_.Sample(*clip, ModeOf(*clip), time);
    return true;
}

bool Animation::IsPlaying() const { return mixer_.Current() != nullptr; }

// Also true while the clip is fading out, whereas the overload without a name looks at the current
// playback only.
bool Animation::IsPlaying(std::string_view name) const {
    const AnimationClip* clip = Clip(name);
    return clip && PlaybackOf(*clip);
}

std::optional<double> Animation::ClipTime(std::string_view name) const {
    const AnimationClip* clip = Clip(name);
    const ClipPlayback* playback = clip ? PlaybackOf(*clip) : nullptr;
    if (!playback) return std::nullopt;
    return playback->Time();
}

void Animation::SetSpeed(std::string_view name, float speed) {
    // Checked before the name is looked up, so a negative, infinite or NaN speed throws even for
    // an unknown clip. Zero is accepted.
    if (!std::isfinite(speed) || speed < 0) {
        throw ArgumentError("Animation on '" + Path() + "': the speed of \"" + std::string(name) +
                            "\" must be a number from 0 up, not " + std::to_string(speed));
    }
    AnimationClip* clip = Require(name, "SetSpeed");
    if (!clip) return;
    settings_[clip].speed = speed;
    // The stored value serves later starts; a playback already running took its speed when it
    // began and has to be told.
    if (ClipPlayback* playback = PlaybackOf(*clip)) playback->SetSpeed(speed);
}

float Animation::Speed(std::string_view name) const {
    const AnimationClip* clip = Require(name, "Speed");
    return clip ? SpeedOf(*clip) : 1.0f;
}

void Animation::SetWrapMode(std::string_view name, ClipWrapMode mode) {
    AnimationClip* clip = Require(name, "SetWrapMode");
    if (!clip) return;
    settings_[clip].wrapMode = mode;
    if (ClipPlayback* playback = PlaybackOf(*clip)) playback->SetWrapMode(mode);
}

ClipWrapMode Animation::GetWrapMode(std::string_view name) const {
    const AnimationClip* clip = Require(name, "GetWrapMode");
    return clip ? ModeOf(*clip) : ClipWrapMode::Once;
}

void Animation::OnEnable() {
    // Runs on each enabling, and a missing default clip is passed over without the warning that
    // Play() gives.
    if (_playAutomatically && _clip) Start(*_clip);
}

void Animation::Update() {
    if (!queue_.empty()) World::Current().NoteMotion();
    mixer_.NoteMotion();
    double delta = _useUnscaledTime ? engine::Time::UnscaledDeltaTime() : engine::Time::DeltaTime();
    // Each pass ends here or takes one clip off the queue, so this stops.
    while (true) {
        if (!mixer_.Current()) {
            if (queue_.empty()) return;
            const AnimationClip* next = queue_.front();
            queue_.pop_front();
            Start(*next);
        }
        // Read after any start above, so that a difference later can only come from what happened
        // during the advance.
        const unsigned generation = mixer_.Generation();
        const double leftover = mixer_.Advance(delta, !queue_.empty());
        // An event method that played or stopped something has the last word for this frame.
        if (mixer_.Generation() != generation || leftover < 0) return;
        if (queue_.empty()) {
            // Only a Once clip is cleared at its end; with other modes the playback stays current
            // and IsPlaying() stays true.
            if (mixer_.Current()->WrapMode() == ClipWrapMode::Once) mixer_.Stop();
            return;
        }
        const AnimationClip* next = queue_.front();
        queue_.pop_front();
        Start(*next);
        // The next clip gets only the unused time: if 0.015 s of a 0.02 s frame is left, it
        // advances by 0.015 s in this same frame, so a chain of clips does not lose time at each
        // join.
        delta = leftover;
    }
}

// The queue and the per-clip speed and wrap mode overrides are not visited; they exist only at run
// time.
void Animation::Fields(FieldVisitor& visitor) {
    Behaviour::Fields(visitor);
    visitor.Field("_clip", _clip);
    visitor.Field("_clips", _clips);
    visitor.Field("_playAutomatically", _playAutomatically);
    visitor.Field("_useUnscaledTime", _useUnscaledTime);
}

}  // namespace engine
