/*
 * Holds what a clip can work out from its own shared data: its length, where a time falls inside
 * it, and which sprite or pose belongs there. Sample is the direct route to the screen: it binds
 * the tracks to a root, wraps the time, evaluates into a pose and applies that pose. Length is
 * worked out again on each call, so an added track or event counts at once, and WrapTime builds on
 * it.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/AnimationPose.h"
#include "engine/animation/ClipBinding.h"
#include "engine/base/Log.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/MediaAsset.h"

namespace engine {

void ClipCurve::Fields(FieldVisitor& visitor) {
    visitor.Field("path", path);
    visitor.Field("property", property);
    visitor.Field("curve", curve);
}

void SpriteKey::Fields(FieldVisitor& visitor) {
    visitor.Field("time", time);
    visitor.Field("sprite", sprite);
}

void SpriteTrack::Fields(FieldVisitor& visitor) {
    visitor.Field("path", path);
    visitor.Field("keys", keys);
}

Sprite* SpriteTrack::SpriteAt(float time) const {
    // Keys may be authored in any order: the latest key not after the time, else the earliest key.
    const SpriteKey* shown = nullptr;
    const SpriteKey* earliest = nullptr;
    for (const SpriteKey& key : keys) {
        // Strict here and >= below: of keys with equal times, the first listed is the earliest and
        // the last listed is shown. With keys at 2, 0 and 1, time 1.5 picks 0, then 1.
        if (!earliest || key.time < earliest->time) earliest = &key;
        if (key.time <= time && (!shown || key.time >= shown->time)) shown = &key;
    }
    if (!shown) shown = earliest;
    return shown ? shown->sprite : nullptr;
}

void ClipEvent::Fields(FieldVisitor& visitor) {
    visitor.Field("time", time);
    visitor.Field("function", function);
    visitor.Field("stringParameter", stringParameter);
    visitor.Field("intParameter", intParameter);
    visitor.Field("floatParameter", floatParameter);
}

float AnimationClip::Length() const {
    // A positive authored length wins even where keys or events lie beyond it.
    if (_length > 0) return _length;
    float last = 0;
    for (const ClipCurve& track : _curves) {
        // Takes the last key as the curve's end, which relies on Keys() being in time order;
        // sprite keys have no fixed order, so all are scanned.
        if (!track.curve.Keys().empty()) last = std::max(last, track.curve.Keys().back().time);
    }
    for (const SpriteTrack& track : _spriteTracks) {
        for (const SpriteKey& key : track.keys) last = std::max(last, key.time);
    }
    for (const ClipEvent& event : _events) last = std::max(last, event.time);
    return last;
}

void AnimationClip::AddCurve(std::string path, AnimationProperty property, AnimationCurve curve) {
    _curves.push_back({std::move(path), property, std::move(curve)});
}

void AnimationClip::AddSpriteTrack(SpriteTrack track) { _spriteTracks.push_back(std::move(track)); }

void AnimationClip::AddEvent(ClipEvent event) { _events.push_back(std::move(event)); }

std::string AnimationClip::ShortName() const {
    const std::string& name = Name();
    const size_t slash = name.rfind('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

std::string AnimationClip::Describe() const {
    std::string text = "'" + Name() + "'";
    if (!SourceFile().empty()) text += " (" + SourceFile() + ")";
    return text;
}

float AnimationClip::WrapTime(float time, ClipWrapMode mode) const {
    const float length = Length();
    // Written as a negation so that a NaN length also ends here; a clip without length would
    // otherwise divide by zero in fmod.
    if (!(length > 0)) return 0;
    if (mode == ClipWrapMode::Loop) {
        // fmod keeps the sign of the time: with length 2, -0.5 stays -0.5 and is lifted to 1.5.
        // Time 2 gives 0, so a loop's end shows its start.
        const float wrapped = std::fmod(time, length);
        return wrapped < 0 ? wrapped + length : wrapped;
    }
    return std::clamp(time, 0.0f, length);
}

void AnimationClip::Sample(SceneObject& root, float time) const {
    // Built anew for each call, so the same problems are logged again each time.
    const ClipBinding binding(*this, root);
    for (const ClipBinding::Problem& problem : binding.Problems()) Log::Warning(problem.message);
    AnimationPose pose;
    binding.Evaluate(WrapTime(time, _wrapMode), pose);
    pose.Apply();
}

void AnimationClip::Fields(FieldVisitor& visitor) {
    Asset::Fields(visitor);
    visitor.Field("_length", _length);
    visitor.Field("_wrapMode", _wrapMode);
    visitor.Field("_frameRate", _frameRate);
    visitor.Field("_curves", _curves);
    visitor.Field("_spriteTracks", _spriteTracks);
    visitor.Field("_events", _events);
}

}  // namespace engine
