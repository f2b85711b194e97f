#pragma once
// Collects the answers of one run's pre and post questionnaires in memory and reports them as
// analytics custom events: the answers, the correct count per questionnaire, the time taken, the
// change per question from pre to post, and the participant profile. Whoever uses it makes one per
// run, feeds it every answer with AddAnswer and calls the send operations at the end; the
// questionnaire screen neither makes nor feeds one.
//
// Each event goes to the current platform's analytics service (NotInitialized without a platform)
// and is logged as "(Analytics) <name>: <i><result></i>\n" followed by its parameters in the form of
// Util::DictionaryStringify. A send operation that fails part-way keeps the events it already sent;
// results are only logged, never retried.
#include <string>
#include <vector>

#include "engine/platform/Analytics.h"
#include "game/research/QuestionnaireGroup.h"

class QuestionnaireAnalytics {
public:
    struct QuestionAnswerData {
        int questionIndex = 0;
        std::string question;
        // The answer given.
        std::string choice;
        bool isCorrect = false;
    };

    // The answers of one questionnaire, in the order added.
    class QuestionnaireData {
    public:
        explicit QuestionnaireData(QuestionnaireGroup group) : group(group) {}

        // Appends the answer. Throws engine::ArgumentError, leaving the list as it was, when an answer
        // of the same index or, failing that, of the same question text is already there.
        void Add(int questionIndex, const std::string& question, const std::string& choice, bool isCorrect);

        QuestionnaireGroup group;
        std::vector<QuestionAnswerData> answers;
        // Starts at -1 and counts each correct answer: one less than the number of correct answers.
        int totalCorrect = -1;
    };

    // -1 and the empty text mean "not set"; the user of the collector fills them in.
    struct ProfilingData {
        std::string gender;
        int age = -1;
        int participants = -1;
    };

    // timeCreated: the game time in seconds when the collector is made (engine::Time::GameTime).
    explicit QuestionnaireAnalytics(float timeCreated);

    // Throws engine::ArgumentError for a group other than Pre or Post, an empty question or answer
    // text, or an answer the group already has (QuestionnaireData::Add); the collector is then as it
    // was. The group's data is made on its first answer.
    void AddAnswer(QuestionnaireGroup group, int questionIndex, const std::string& question, const std::string& answer,
                   bool isCorrect);

    // One "questionnaire_result" event per question, pairing the Pre and Post answers by position:
    // { pre question text: "Both Correct" | "Both Failed" | "Increased" | "Decreased" }. Throws
    // engine::KeyNotFoundError when either group has no answers and engine::InvalidOperationError
    // when their counts differ, before sending anything.
    void SendImpactAnalytics();

    // "questionnaire_result" { "timeTaken": game seconds since timeCreated }, then for each group in
    // the order of its first answer, "<group>_questionnaire_answer" (group in lower case) with
    // { "<group>_totalCorrect": totalCorrect } and then one event { question: choice } per answer.
    // Needs a current world for the game time.
    void SendQuestionnaireAnalytics();

    // "profiling" { "age", "gender", "participants" }. Throws engine::InvalidOperationError
    // "age not set" when any of the three is not set.
    void SendProfilingAnalytics();

    // The questionnaires answered so far, in the order of their first answer.
    const std::vector<QuestionnaireData>& Questionnaires() const { return questionnaireData_; }
    // The group's data, or nullptr before its first answer.
    const QuestionnaireData* Find(QuestionnaireGroup group) const;
    float TimeCreated() const { return timeCreated_; }

    ProfilingData profilingData;

private:
    // Sends the event and logs it under logName.
    static void Send(const std::string& name, const std::string& logName, const engine::AnalyticsParameters& parameters);

    std::vector<QuestionnaireData> questionnaireData_;
    float timeCreated_;
};
