/*
 * Runs up to two clips for an owner component and turns them into poses and method calls. Play and
 * CrossFade build a layer, which pairs a clip's clock with its bound tracks. Advance moves the
 * layers on, writes one pose from them and only then sends the events, so event methods find the
 * objects already posed.
 */
#include "engine/animation/ClipMixer.h"

#include "engine/core/World.h"

#include <algorithm>
#include <exception>
#include <sstream>

#include "engine/base/Errors.h"
#include "engine/base/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/data/CloseMatches.h"
#include "engine/data/SendMessage.h"
#include "engine/data/TypeRegistry.h"

namespace engine {
namespace {

std::string EventPlace(const AnimationClip& clip, const ClipEvent& event, const Component& owner) {
    std::ostringstream text;
    text << "the event \"" << event.function << "\" at " << event.time << " s of animation clip " << clip.Describe()
         << " on '" << owner.Path() << "'";
    return text.str();
}

// The argument a method of the kind takes, from the event's parameters.
MessageArgument ArgumentFor(MethodTable::ArgumentKind kind, const ClipEvent& event) {
    switch (kind) {
        case MethodTable::ArgumentKind::None: return {};
        // A bool comes from the int parameter: 0 is false, while 2 or -1 is true.
        case MethodTable::ArgumentKind::Bool: return event.intParameter != 0;
        case MethodTable::ArgumentKind::Int: return event.intParameter;
        case MethodTable::ArgumentKind::Float: return event.floatParameter;
        case MethodTable::ArgumentKind::String: return event.stringParameter;
    }
    return {};
}

}  // namespace

ClipMixer::ClipMixer(Component& owner) : owner_(owner) {}

ClipMixer::Layer ClipMixer::MakeLayer(const AnimationClip& clip, ClipWrapMode mode, float speed) {
    Layer layer{ClipPlayback(clip, mode, speed), ClipBinding(clip, owner_.Owner())};
    Warn(layer.binding);
    return layer;
}

void ClipMixer::Warn(const ClipBinding& binding) {
    for (const ClipBinding::Problem& problem : binding.Problems()) {
        // The insertion succeeds only the first time a clip and key are seen, so playing the clip
        // again logs nothing new.
        if (warnedTracks_.emplace(&binding.Clip(), problem.key).second) Log::Warning(problem.message);
    }
}

void ClipMixer::Play(const AnimationClip& clip, ClipWrapMode mode, float speed) {
    // The layer is built before any member changes: if the speed is refused with an ArgumentError,
    // what was playing goes on untouched.
    Layer layer = MakeLayer(clip, mode, speed);
    fadingOut_.reset();
    current_.emplace(std::move(layer));
    ++generation_;
    WritePose();
}

void ClipMixer::CrossFade(const AnimationClip& clip, ClipWrapMode mode, float speed, float seconds) {
    // Written as a negated test so that a NaN length also plays at once instead of becoming the
    // divisor of the fade weight.
    if (!(seconds > 0)) {
        Play(clip, mode, speed);
        return;
    }
    Layer layer = MakeLayer(clip, mode, speed);
    fadingOut_.reset();
    // A clip still fading out from an earlier cross-fade has just been dropped, so there are at
    // most two layers. With nothing playing, fadingOut_ stays empty and WritePose gives the new
    // clip full weight straight away.
    if (current_) fadingOut_.emplace(std::move(*current_));
    current_.emplace(std::move(layer));
    fadeBase_.Clear();
    // Taken before the new clip has written anything. CrossFade writes no pose itself; the first
    // mixed one comes with the next Advance.
    current_->binding.Capture(fadeBase_);
    fadeElapsed_ = 0;
    fadeSeconds_ = seconds;
    ++generation_;
}

void ClipMixer::Stop() {
    current_.reset();
    fadingOut_.reset();
    ++generation_;
}

void ClipMixer::Stop(const AnimationClip& clip) {
    // Clips are compared by address. The current one is checked first, so a clip that is both
    // current and fading out stops altogether.
    if (current_ && &current_->playback.Clip() == &clip) {
        Stop();
    } else if (fadingOut_ && &fadingOut_->playback.Clip() == &clip) {
        fadingOut_.reset();
        ++generation_;
    }
}

void ClipMixer::Sample(const AnimationClip& clip, ClipWrapMode mode, float time) {
    const ClipBinding binding(clip, owner_.Owner());
    Warn(binding);
    // to_ can be borrowed here because WritePose clears it before each use.
    to_.Clear();
    binding.Evaluate(clip.WrapTime(time, mode), to_);
    to_.Apply();
}

double ClipMixer::Advance(double delta, bool stopAtCycleEnd) {
    if (!current_) return -1;
    ClipPlayback& playback = current_->playback;
    // Skipped during a fade, since a Once clip that has ended must still be mixed until its weight
    // is full. A ClampForever clip does not return here and goes on writing its last pose.
    if (!fadingOut_ && playback.WrapMode() == ClipWrapMode::Once && playback.AtEnd()) return delta;

    // Each event is stored with its clip because the layers may be gone when Dispatch runs: the
    // fade can end below, and an event method can replace or stop clips.
    Fired fired;
    passed_.clear();
    const double leftover = playback.Advance(delta, stopAtCycleEnd, passed_);
    for (const ClipEvent* event : passed_) fired.emplace_back(&playback.Clip(), event);
    if (fadingOut_) {
        passed_.clear();
        // The outgoing clip is never held at a cycle's end and its leftover is dropped, so the
        // current clip alone decides what Advance returns.
        fadingOut_->playback.Advance(delta, false, passed_);
        for (const ClipEvent* event : passed_) fired.emplace_back(&fadingOut_->playback.Clip(), event);
        // The fade counts player seconds, not scaled by either clip's speed. With steps of 0.1 and
        // a fade of 0.4, the weights are about 0.25, 0.5, 0.75 and 1.
        fadeElapsed_ += delta;
    }
    WritePose();
    // Cleared after WritePose, which still needs the old layer while the weight is below 1.
    if (fadingOut_ && fadeElapsed_ >= fadeSeconds_) fadingOut_.reset();
    Dispatch(fired);
    return leftover;
}

void ClipMixer::WritePose() {
    if (!current_) return;
    to_.Clear();
    current_->binding.Evaluate(current_->playback.SampleTime(), to_);
    const double weight = fadingOut_ ? std::min(1.0, fadeElapsed_ / fadeSeconds_) : 1.0;
    if (weight >= 1) {
        to_.Apply();
        return;
    }
    // Reaching this point means fadingOut_ holds a layer, because without one the weight is 1.
    from_.Clear();
    fadingOut_->binding.Evaluate(fadingOut_->playback.SampleTime(), from_);
    AnimationPose::Blend(from_, fadeBase_, to_, static_cast<float>(weight), mixed_);
    mixed_.Apply();
}

void ClipMixer::Dispatch(const Fired& fired) {
    // A method may play or stop clips here; the list is this step's own copy.
    for (const auto& [clip, event] : fired) Send(*clip, *event);
}

// Looks for the first enabled behaviour that has the method, to learn which argument it takes,
// then sends the message to the whole object. The names gathered on the way serve only for the
// suggestion in the warning.
void ClipMixer::Send(const AnimationClip& clip, const ClipEvent& event) {
    SceneObject& object = owner_.Owner();
    const MethodTable& methods = TypeRegistry::Instance().Methods();
    MethodTable::ArgumentKind kind = MethodTable::ArgumentKind::None;
    std::vector<std::string> known;
    for (const auto& component : object.Components()) {
        const auto* behaviour = dynamic_cast<const Behaviour*>(component.get());
        if (!behaviour || !behaviour->Enabled()) continue;
        if (methods.Has(*behaviour, event.function)) {
            kind = methods.KindOf(*behaviour, event.function);
            break;
        }
        for (std::string& name : methods.NamesFor(*behaviour)) known.push_back(std::move(name));
    }
    int called = 0;
    try {
        called = SendMessage(object, event.function, ArgumentFor(kind, event));
    } catch (const std::exception& error) {
        // The exception ends here, so the remaining events of the step are still sent.
        Log::Error(EventPlace(clip, event, owner_) + " failed: " + DescribeException(error));
        return;
    }
    // The count is tested first, so an event enters warnedEvents_ only when nothing answered it.
    if (called == 0 && warnedEvents_.emplace(&clip, &event).second) {
        Log::Warning(EventPlace(clip, event, owner_) + " reached no behaviour with a method of that name" +
                     DidYouMean(event.function, known));
    }
}

void ClipMixer::NoteMotion() const {
    const ClipPlayback* current = Current();
    if (!current) return;
    if (FadingOut()) {
        World::Current().NoteMotion();
    } else if (current->WrapMode() == ClipWrapMode::Loop) {
        World::Current().NoteAmbientMotion();
    } else if (!current->AtEnd()) {
        World::Current().NoteMotion();
    }
}

}  // namespace engine
