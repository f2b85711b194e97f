/*
 * Collects questionnaire answers per group and turns them into analytics events. AddAnswer finds
 * or makes the group's entry in questionnaireData_, whose Add refuses duplicates and counts the
 * correct answers. The three public sending methods read that data or profilingData and pass every
 * event through Send, which also logs the result. Sending removes nothing, so a second call sends
 * the answers again.
 */
#include "game/research/QuestionnaireAnalytics.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/base/Errors.h"
#include "engine/base/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"
#include "game/research/Util.h"

namespace {

constexpr const char* RESULT_EVENT = "questionnaire_result";
constexpr const char* ANSWER_EVENT_SUFFIX = "_questionnaire_answer";
constexpr const char* TOTAL_CORRECT_SUFFIX = "_totalCorrect";
constexpr const char* PROFILING_EVENT = "profiling";
// The profile's log line names it so; the event itself is PROFILING_EVENT.
constexpr const char* PROFILING_LOG_NAME = "profling";

std::string LowerName(QuestionnaireGroup group) {
    std::string name = engine::EnumName(group);
    // Only ASCII letters are changed, whatever the locale, so event names stay the same on every
    // device: Pre gives pre_questionnaire_answer.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
    return name;
}

const char* Impact(bool preCorrect, bool postCorrect) {
    if (preCorrect == postCorrect) return preCorrect ? "Both Correct" : "Both Failed";
    return postCorrect ? "Increased" : "Decreased";
}

}  // namespace

void QuestionnaireAnalytics::QuestionnaireData::Add(int questionIndex, const std::string& question,
                                                    const std::string& choice, bool isCorrect) {
    // Both checks run before anything is stored, so a refused answer changes neither the list nor
    // totalCorrect. The index is tested against all answers first, so when index and question both
    // repeat, the index error is the one thrown.
    for (const QuestionAnswerData& answer : answers) {
        if (answer.questionIndex == questionIndex) {
            throw engine::ArgumentError("Answer of index " + std::to_string(questionIndex) + " has already been added");
        }
    }
    for (const QuestionAnswerData& answer : answers) {
        if (answer.question == question) throw engine::ArgumentError("Answer of same question has already been added.");
    }
    answers.push_back({questionIndex, question, choice, isCorrect});
    if (isCorrect) ++totalCorrect;
}

QuestionnaireAnalytics::QuestionnaireAnalytics(float timeCreated) : timeCreated_(timeCreated) {}

void QuestionnaireAnalytics::AddAnswer(QuestionnaireGroup group, int questionIndex, const std::string& question,
                                       const std::string& answer, bool isCorrect) {
    // Pre and Post combined is refused like None, since an answer belongs to one questionnaire.
    if (group != QuestionnaireGroup::Pre && group != QuestionnaireGroup::Post) {
        throw engine::ArgumentError("Can not add data to " + engine::EnumName(group) + " group.");
    }
    if (question.empty() || answer.empty()) {
        throw engine::ArgumentError("The answer of index " + std::to_string(questionIndex) + " in the " +
                                    engine::EnumName(group) + " questionnaire needs both a question text and an answer text.");
    }
    const auto found = std::find_if(questionnaireData_.begin(), questionnaireData_.end(),
                                    [group](const QuestionnaireData& data) { return data.group == group; });
    if (found != questionnaireData_.end()) {
        found->Add(questionIndex, question, answer, isCorrect);
        return;
    }
    // Made aside so that a failed first answer leaves no empty group behind.
    QuestionnaireData data(group);
    data.Add(questionIndex, question, answer, isCorrect);
    questionnaireData_.push_back(std::move(data));
}

// The pointer goes into questionnaireData_, so adding the first answer of another group may
// invalidate it.
const QuestionnaireAnalytics::QuestionnaireData* QuestionnaireAnalytics::Find(QuestionnaireGroup group) const {
    for (const QuestionnaireData& data : questionnaireData_)
        if (data.group == group) return &data;
    return nullptr;
}

void QuestionnaireAnalytics::SendImpactAnalytics() {
    const QuestionnaireData* pre = Find(QuestionnaireGroup::Pre);
    const QuestionnaireData* post = Find(QuestionnaireGroup::Post);
    if (!pre || !post) {
        // With neither group present the message names Pre.
        throw engine::KeyNotFoundError(std::string("The change per question needs answers of both questionnaires, but no ") +
                                       (pre ? "Post" : "Pre") + " answer has been added.");
    }
    if (pre->answers.size() != post->answers.size()) {
        throw engine::InvalidOperationError("Inconsistent number of questions between groups");
    }
    // Answers are paired by position, not by question text, so both questionnaires have to be
    // added in the same order. The event carries the Pre question's text as its key.
    for (size_t i = 0; i < pre->answers.size(); ++i) {
        const QuestionAnswerData& before = pre->answers[i];
        Send(RESULT_EVENT, RESULT_EVENT, {{before.question, std::string(Impact(before.isCorrect, post->answers[i].isCorrect))}});
    }
}

void QuestionnaireAnalytics::SendQuestionnaireAnalytics() {
    const float timeTaken = static_cast<float>(engine::Time::GameTime() - timeCreated_);
    Send(RESULT_EVENT, RESULT_EVENT, {{"timeTaken", timeTaken}});
    // Groups go out in the order of their first answers. With three answers in each of Pre and
    // Post this makes nine events: one for the time, then a total and three answers per group.
    // Without answers only the time is sent.
    for (const QuestionnaireData& data : questionnaireData_) {
        const std::string name = LowerName(data.group);
        const std::string event = name + ANSWER_EVENT_SUFFIX;
        Send(event, event, {{name + TOTAL_CORRECT_SUFFIX, data.totalCorrect}});
        for (const QuestionAnswerData& answer : data.answers) Send(event, event, {{answer.question, answer.choice}});
    }
}

void QuestionnaireAnalytics::SendProfilingAnalytics() {
    // -1 and empty text are taken as not given, and one of them stops the whole event; an age of 0
    // counts as given.
    if (profilingData.age == -1 || profilingData.gender.empty() || profilingData.participants == -1) {
        throw engine::InvalidOperationError("age not set");
    }
    Send(PROFILING_EVENT, PROFILING_LOG_NAME,
         {{"age", profilingData.age}, {"gender", profilingData.gender}, {"participants", profilingData.participants}});
}

void QuestionnaireAnalytics::Send(const std::string& name, const std::string& logName,
                                  const engine::AnalyticsParameters& parameters) {
    // Without a platform nothing is sent, but the event is still logged, with NotInitialized as
    // its result.
    const engine::AnalyticsResult result = engine::Platform::HasCurrent()
                                               ? engine::Platform::Current().GetAnalytics().CustomEvent(name, parameters)
                                               : engine::AnalyticsResult::NotInitialized;
    engine::Log::Info("(Analytics) " + logName + ": <i>" + engine::AnalyticsResultName(result) + "</i>\n" +
                      Pellaro::Utils::Util::DictionaryStringify(parameters));
}
