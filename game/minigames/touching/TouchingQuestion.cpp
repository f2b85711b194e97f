/*
 * Names the authored fields of a question and of its two answers for the visitor. The texts are
 * marked Required; the area and the correct flag are not, and start as Head and false.
 */
#include "game/minigames/touching/TouchingQuestion.h"

#include "engine/data/FieldVisitor.h"
#include "game/speech/TextWithSpeech.h"

namespace Crossway::GoodTouchBadTouch {

void TouchingQuestion::Choice::Fields(engine::FieldVisitor& visitor) {
    visitor.Field("textWithSpeech", textWithSpeech, engine::Required);
    visitor.Field("isCorrect", isCorrect);
}

void TouchingQuestion::Fields(engine::FieldVisitor& visitor) {
    visitor.Field("_relatedBodyPart", _relatedBodyPart);
    visitor.Field("_question", _question, engine::Required);
    visitor.Field("_leftChoice", _leftChoice);
    visitor.Field("_rightChoice", _rightChoice);
}

}  // namespace Crossway::GoodTouchBadTouch
