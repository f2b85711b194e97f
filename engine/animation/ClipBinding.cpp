/*
 * Resolves a clip's curve and sprite tracks to objects under a root in the constructor, then
 * samples them by walking the lists built there. Evaluate and Capture hand their values to a pose;
 * neither writes to an object through PropertyAccess itself. The bound entries keep plain pointers
 * into the clip's own track lists, so the clip must outlive the binding and its tracks must not be
 * moved meanwhile.
 */
#include "engine/animation/ClipBinding.h"

#include <sstream>

#include "engine/animation/AnimationPose.h"
#include "engine/animation/PropertyAccess.h"
#include "engine/core/SceneObject.h"

namespace engine {
namespace {

std::string Seconds(float value) {
    std::ostringstream text;
    text << value << " s";
    return text.str();
}

std::string ShowPath(const std::string& path) { return "\"" + path + "\""; }

}  // namespace

ClipBinding::ClipBinding(const AnimationClip& clip, SceneObject& root) : clip_(&clip) {
    const std::string where = "animation clip " + clip.Describe() + " on '" + root.Path() + "': ";
    const auto& curves = clip.Curves();
    for (size_t i = 0; i < curves.size(); ++i) {
        const ClipCurve& track = curves[i];
        const std::string property = EnumName(track.property);
        SceneObject* object = root.Find(track.path);
        if (!object) {
            problems_.push_back({i, where + "no child at path " + ShowPath(track.path) + " for its " + property +
                                        " curve; the curve is skipped"});
        } else if (!PropertyAccess::Supports(*object, track.property)) {
            problems_.push_back({i, where + "the object at path " + ShowPath(track.path) + " has no " +
                                        PropertyAccess::Requirement(track.property) + " to take " + property +
                                        "; the curve is skipped"});
        } else {
            curves_.push_back({Ref<SceneObject>(object), &track});
        }
    }
    const auto& tracks = clip.SpriteTracks();
    for (size_t i = 0; i < tracks.size(); ++i) {
        const SpriteTrack& track = tracks[i];
        SceneObject* object = root.Find(track.path);
        // Keys number the curves first, then the sprite tracks, then the events, counting tracks
        // that bind as well as those that fail. With 3 curves and 2 sprite tracks, sprite track 1
        // gets key 4 and event 0 gets key 5, so no two problems of one clip share a key.
        const size_t key = curves.size() + i;
        if (!object) {
            problems_.push_back({key, where + "no child at path " + ShowPath(track.path) +
                                          " for its Sprite track; the track is skipped"});
        } else if (!PropertyAccess::SupportsSprite(*object)) {
            problems_.push_back({key, where + "the object at path " + ShowPath(track.path) +
                                          " has no Image or SpriteRenderer to take Sprite; the track is skipped"});
        } else {
            sprites_.push_back({Ref<SceneObject>(object), &track});
        }
    }
    const float length = clip.Length();
    const auto& events = clip.Events();
    for (size_t i = 0; i < events.size(); ++i) {
        const ClipEvent& event = events[i];
        // Both ends belong to the range, as in ClipPlayback's constructor, so an event reported
        // here is one that playback leaves out.
        if (event.time < 0 || event.time > length) {
            problems_.push_back({curves.size() + tracks.size() + i,
                                 where + "the event \"" + event.function + "\" at " + Seconds(event.time) +
                                     " lies outside the clip's 0 to " + Seconds(length) + "; it never fires"});
        }
    }
}

void ClipBinding::Evaluate(float time, AnimationPose& pose) const {
    for (const BoundCurve& bound : curves_) {
        if (SceneObject* object = bound.object.Get()) pose.Set(*object, bound.track->property, bound.track->curve.Evaluate(time));
    }
    for (const BoundSprites& bound : sprites_) {
        if (SceneObject* object = bound.object.Get()) pose.SetSprite(*object, bound.track->SpriteAt(time));
    }
}

// Reads through PropertyAccess, so each value has the form a curve gives: an active object, for
// example, reads as 1. ClipMixer takes this snapshot when a cross-fade begins.
void ClipBinding::Capture(AnimationPose& pose) const {
    for (const BoundCurve& bound : curves_) {
        if (SceneObject* object = bound.object.Get()) {
            pose.Set(*object, bound.track->property, PropertyAccess::Read(*object, bound.track->property));
        }
    }
}

}  // namespace engine
