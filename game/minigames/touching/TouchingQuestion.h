#pragma once
// One question of the touching quiz (a content asset): the question about being touched on a body
// area and its two answers, each with its speech. Which answer is right is authored but never
// shown: whichever is confirmed, the same area is marked.
#include "engine/data/Asset.h"
#include "game/minigames/touching/BodyArea.h"

class TextWithSpeech;

namespace Crossway::GoodTouchBadTouch {

class TouchingQuestion : public engine::Asset {
public:
    struct Choice {
        ::TextWithSpeech* textWithSpeech = nullptr;
        bool isCorrect = false;
        void Fields(engine::FieldVisitor& visitor);
    };

    BodyArea relatedBodyPart() const { return _relatedBodyPart; }
    ::TextWithSpeech* question() const { return _question; }
    const Choice& leftChoice() const { return _leftChoice; }
    const Choice& rightChoice() const { return _rightChoice; }

    // Authoring from code (content sets the same fields by name).
    void Set(BodyArea area, ::TextWithSpeech* text, const Choice& left, const Choice& right) {
        _relatedBodyPart = area;
        _question = text;
        _leftChoice = left;
        _rightChoice = right;
    }

    void Fields(engine::FieldVisitor& visitor) override;

private:
    BodyArea _relatedBodyPart = BodyArea::Head;
    ::TextWithSpeech* _question = nullptr;
    Choice _leftChoice;
    Choice _rightChoice;
};

}  // namespace Crossway::GoodTouchBadTouch
