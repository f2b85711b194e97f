/*
 * Lists a quiz's fields for a visitor, level by level, and builds a one-line text of the whole
 * quiz: the quiz joins the texts of its questions, and each question sorts its answers into right
 * and wrong.
 */
#include "game/core/Quiz.h"

#include "engine/data/FieldVisitor.h"
#include "game/speech/TextWithSpeech.h"

void Quiz::QuestionAnswer::Fields(engine::FieldVisitor& visitor) {
    visitor.Field("Answer", Answer);
    visitor.Field("IsCorrectAnswer", IsCorrectAnswer);
}

// The wrong answers carry only a closing quote mark each; the form is fixed as it stands.
std::string Quiz::QuizQuestion::ToString() const {
    // Question Q with right answer A and wrong answers B and C gives: "Q", Correct Answers,"A",
    // "Wrong answers: B", C", and a trailing space.
    std::string text = "\"" + Question + "\", Correct Answers,";
    for (const QuestionAnswer& answer : Answers) {
        if (answer.IsCorrectAnswer) text += "\"" + answer.ToString() + "\", ";
    }
    text += "\"Wrong answers: ";
    for (const QuestionAnswer& answer : Answers) {
        if (!answer.IsCorrectAnswer) text += answer.ToString() + "\", ";
    }
    return text;
}

void Quiz::QuizQuestion::Fields(engine::FieldVisitor& visitor) {
    visitor.Field("Question", Question);
    visitor.Field("speech", speech);
    visitor.Field("Answers", Answers);
}

std::string Quiz::ToString() const {
    std::string text = Name() + ", ";
    for (const QuizQuestion& question : Questions) text += question.ToString() + ", ";
    return text;
}

void Quiz::Fields(engine::FieldVisitor& visitor) {
    visitor.Field("GameValueType", GameValueType);
    visitor.Field("Questions", Questions);
    visitor.Field("PointsPrCorrectAnswer", PointsPrCorrectAnswer);
    visitor.Field("RandomizeOrder", RandomizeOrder);
}
