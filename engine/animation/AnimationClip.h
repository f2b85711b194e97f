#pragma once
// A keyframed clip, a content asset ("type": "AnimationClip"): float curves on properties of an
// object and its children, sprite tracks and events, over clip seconds 0..Length(). Paths are
// child paths from the animated object ("" for itself, "Panel/Icon" as SceneObject::Find takes
// them). Shared by every player; players keep their own time, speed and wrap mode.
#include <string>
#include <vector>

#include "engine/data/Asset.h"
#include "engine/data/EnumInfo.h"
#include "engine/math/AnimationCurve.h"

namespace engine {

class FieldVisitor;
class SceneObject;
class Sprite;

// What happens at the end of a clip: Once stops (the last pose stays), Loop starts again from 0,
// ClampForever holds the last frame and keeps playing.
ENGINE_ENUM(ClipWrapMode, Once, Loop, ClampForever)

// Position is a RectTransform's anchored position or a plain Transform's local position; Scale the
// local scale; Rotation degrees about the view axis; the colour channels go to the object's Graphic
// (UI image or text) or SpriteRenderer; FillAmount to its Image; Active is on from 0.5 up.
ENGINE_ENUM(AnimationProperty, PositionX, PositionY, ScaleX, ScaleY, Rotation, ColorR, ColorG, ColorB, ColorA,
            FillAmount, Active)

struct ClipCurve {
    std::string path;
    AnimationProperty property = AnimationProperty::PositionX;
    AnimationCurve curve;

    void Fields(FieldVisitor& visitor);
};

struct SpriteKey {
    float time = 0;
    Sprite* sprite = nullptr;

    void Fields(FieldVisitor& visitor);
};

// Each sprite is held from its key until the next one; before the first key the first one shows.
struct SpriteTrack {
    std::string path;
    std::vector<SpriteKey> keys;

    void Fields(FieldVisitor& visitor);
    // The sprite shown at a clip time; nullptr for a track without keys.
    Sprite* SpriteAt(float time) const;
};

// Calls the method named function on the animated object's behaviours when playback passes time.
// The argument is the parameter that fits the receiving method: stringParameter for a string,
// intParameter for an int (and for a bool: non-zero is true), floatParameter for a float.
struct ClipEvent {
    float time = 0;
    std::string function;
    std::string stringParameter;
    int intParameter = 0;
    float floatParameter = 0;

    void Fields(FieldVisitor& visitor);
};

class AnimationClip : public Asset {
public:
    // Seconds; the authored length, or when that is 0 the time of the last key or event.
    float Length() const;
    void SetLength(float seconds) { _length = seconds; }
    ClipWrapMode WrapMode() const { return _wrapMode; }
    void SetWrapMode(ClipWrapMode mode) { _wrapMode = mode; }
    float FrameRate() const { return _frameRate; }
    void SetFrameRate(float framesPerSecond) { _frameRate = framesPerSecond; }

    const std::vector<ClipCurve>& Curves() const { return _curves; }
    const std::vector<SpriteTrack>& SpriteTracks() const { return _spriteTracks; }
    const std::vector<ClipEvent>& Events() const { return _events; }
    void AddCurve(std::string path, AnimationProperty property, AnimationCurve curve);
    void AddSpriteTrack(SpriteTrack track);
    void AddEvent(ClipEvent event);

    // The name players know it by: the last part of its asset name ("anim/hero/Cheer" -> "Cheer").
    std::string ShortName() const;
    // "'anim/hero/Cheer' (assets/anim/hero/Cheer.json)" for messages.
    std::string Describe() const;

    // A clip time for this clip's length under a wrap mode: Once and ClampForever clamp to
    // 0..Length(), Loop repeats it.
    float WrapTime(float time, ClipWrapMode mode) const;
    // Writes every track's value at a time (wrapped by the clip's own mode) onto root and its
    // children. Tracks naming a missing object or a property it cannot take are skipped, each
    // with a warning.
    void Sample(SceneObject& root, float time) const;

    void Fields(FieldVisitor& visitor) override;

private:
    float _length = 0;
    ClipWrapMode _wrapMode = ClipWrapMode::Once;
    float _frameRate = 60;
    std::vector<ClipCurve> _curves;
    std::vector<SpriteTrack> _spriteTracks;
    std::vector<ClipEvent> _events;
};

}  // namespace engine
