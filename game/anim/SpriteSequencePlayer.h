#pragma once
// Flips the image on its own object through a SpriteSequence, one picture every spritePerSecond
// seconds of game time (an interval, checked every physics step), in order or at random. It plays
// until stopped; what the image shows before the first change is authored.
#include "engine/core/Behaviour.h"
#include "engine/ui/Image.h"
#include "game/anim/SpriteSequence.h"

class SpriteSequencePlayer : public engine::Behaviour {
public:
    void Play();
    // The picture shown stays and the index keeps its value.
    void Stop();
    // Shows the next picture: a uniform draw over the whole sequence, or the one after the last
    // shown, wrapping to the first. Nothing without pictures.
    void NextSprite(bool randomOrder);

    bool IsPlaying() const { return _playing; }
    int Index() const { return _index; }
    SpriteSequence* Sheet() const { return _sheet; }
    void SetSheet(SpriteSequence* sheet) { _sheet = sheet; }
    void SetRandomOrder(bool random) { hasRandomOrder = random; }
    void SetStartImmediately(bool start) { startImmediately = start; }
    void SetInterval(float seconds) { spritePerSecond = seconds; }

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Start() override;
    void FixedUpdate() override;

private:
    SpriteSequence* _sheet = nullptr;
    bool hasRandomOrder = false;
    bool startImmediately = false;
    float spritePerSecond = 1.0f;
    engine::Image* _image = nullptr;
    bool _playing = false;
    double _time = -1;
    int _index = 0;
    bool warnedEmpty_ = false;
};
