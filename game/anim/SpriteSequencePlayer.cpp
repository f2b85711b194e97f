/*
 * Advances an image through a sequence from the physics step. Play stores the current game time,
 * FixedUpdate compares it with the interval, and NextSprite picks and shows a picture. NextSprite
 * does not depend on the playing state, so it can also be called by hand.
 */
#include "game/anim/SpriteSequencePlayer.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/core/Time.h"
#include "engine/data/FieldVisitor.h"
#include "engine/math/Random.h"

void SpriteSequencePlayer::Start() {
    _image = GetComponent<engine::Image>();
    if (startImmediately) Play();
}

// Calling it while playing restarts the current interval; the picture and the index stay.
void SpriteSequencePlayer::Play() {
    _playing = true;
    _time = engine::Time::GameTime();
}

void SpriteSequencePlayer::Stop() {
    _playing = false;
    _time = -1;
}

void SpriteSequencePlayer::FixedUpdate() {
    if (!_playing) return;
    const double now = engine::Time::GameTime();
    // The change waits for the first step past the interval: with 0.05 and steps of 0.02 s it
    // comes at 0.06. Counting then restarts from now, so the excess is not carried over.
    if (now - _time > spritePerSecond) {
        _time = now;
        NextSprite(hasRandomOrder);
    }
}

void SpriteSequencePlayer::NextSprite(bool randomOrder) {
    const int count = _sheet ? static_cast<int>(_sheet->sprites().size()) : 0;
    if (count == 0) {
        // Warns once per player, since a playing one would otherwise repeat it at every interval.
        if (!warnedEmpty_) {
            warnedEmpty_ = true;
            engine::Log::Warning("SpriteSequencePlayer on '" + Path() + "' has " +
                                 (_sheet ? "an empty sequence '" + _sheet->Name() + "'" : std::string("no _sheet")) +
                                 "; give it a SpriteSequence with pictures");
        }
        return;
    }
    // With 3 pictures the index goes 0, 1, 2, 0. It starts at 0, so the first ordered change shows
    // the second picture. An index left beyond the end by a shorter sheet also goes to 0.
    _index = randomOrder ? engine::Random::Range(0, count) : (_index + 1 < count && _index >= 0 ? _index + 1 : 0);
    // Covers a call made before Start has looked the image up.
    if (!_image) _image = GetComponent<engine::Image>();
    if (_image) _image->SetSprite(_sheet->sprites()[static_cast<size_t>(_index)]);
}

void SpriteSequencePlayer::Fields(engine::FieldVisitor& visitor) {
    engine::Behaviour::Fields(visitor);
    visitor.Field("_sheet", _sheet);
    visitor.Field("hasRandomOrder", hasRandomOrder);
    visitor.Field("startImmediately", startImmediately);
    visitor.Field("spritePerSecond", spritePerSecond);
}
