/*
 * Holds the data of a quiz: questions by value, each with its answers by value, so copying a quiz
 * copies them all.
 */
#pragma once
// A quiz about one value (a content asset); questions and answers appear in authored order.
#include <string>
#include <vector>

#include "engine/data/Asset.h"
#include "engine/data/FieldVisitor.h"
#include "game/core/GameValueType.h"

class TextWithSpeech;

class Quiz : public engine::Asset {
public:
    struct QuestionAnswer {
        std::string Answer;
        bool IsCorrectAnswer = false;
        void Fields(engine::FieldVisitor& visitor);
        std::string ToString() const { return Answer; }
    };
    struct QuizQuestion {
        std::string Question;
        // A plain pointer: copies of the question share the same speech, and none of them deletes
        // it.
        TextWithSpeech* speech = nullptr;
        std::vector<QuestionAnswer> Answers;
        void Fields(engine::FieldVisitor& visitor);
        std::string ToString() const;
    };

    // The type is written with its namespace because the member of the same name hides it inside
    // the class.
    Crossway::GameValueType GameValueType = Crossway::GameValueType::Friends;
    std::vector<QuizQuestion> Questions;
    int PointsPrCorrectAnswer = 5;
    bool RandomizeOrder = false;

    std::string ToString() const;
    void Fields(engine::FieldVisitor& visitor) override;
};
