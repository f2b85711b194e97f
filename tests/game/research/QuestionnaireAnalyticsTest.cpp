/*
 * Checks how QuestionnaireAnalytics collects answers by group and turns them into analytics
 * events. Answers go in through AddAnswer, which refuses bad ones by throwing, and come out
 * through separate sends for impact, for the answers themselves and for the profile. A headless
 * runner supplies the clock, the analytics record and the log, so the tests compare the events
 * sent and the lines written for them. Impact needs equally many answers in both groups, whereas
 * the plain send also takes groups of different sizes.
 */
#include "game/research/QuestionnaireAnalytics.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/Errors.h"
#include "engine/core/Time.h"
#include "engine/testing/HeadlessRunner.h"

namespace {

using engine::AnalyticsEvent;
using engine::AnalyticsParameters;
using Group = QuestionnaireGroup;

// The arguments of one AddAnswer call in order, so that the tests can list answers as plain rows.
struct Answer {
    Group group;
    int index;
    std::string question;
    std::string answer;
    bool correct;
};

class QuestionnaireAnalyticsTest : public ::testing::Test {
protected:
    // Adds in the order given and stops at the first refusal, because the exception leaves the
    // loop.
    void Add(QuestionnaireAnalytics& collector, const std::vector<Answer>& answers) {
        for (const Answer& a : answers) collector.AddAnswer(a.group, a.index, a.question, a.answer, a.correct);
    }

    // Name and parameters of every event sent, in order.
    std::vector<std::pair<std::string, AnalyticsParameters>> Sent() {
        // Copied into pairs so that a whole run of events can be compared with an expected list in
        // one check.
        std::vector<std::pair<std::string, AnalyticsParameters>> sent;
        for (const AnalyticsEvent& event : runner.Analytics().Events()) sent.emplace_back(event.name, event.parameters);
        return sent;
    }

    std::vector<std::string> InfoLines() {
        std::vector<std::string> lines;
        for (const engine::LogLine& line : runner.Log().Lines())
            if (line.level == engine::LogLevel::Info) lines.push_back(line.message);
        return lines;
    }

    // gtest builds a new fixture for each test, so events and log lines never carry over from one
    // test to the next. They do add up across the cases inside one test.
    engine::HeadlessRunner runner;
};

TEST_F(QuestionnaireAnalyticsTest, RefusedAnswersNameTheProblemAndLeaveTheCollectorAsItWas) {
    struct Case {
        Answer answer;
        std::string message;
    };
    // Each row breaks the rules against a collector that already holds index 3, "Is water wet?".
    // The fourth row repeats both the index and the question and must report the index, so that
    // check comes first. Index 9 and "New question" are unused, which leaves the group or the
    // missing text as the only thing to refuse.
    const std::vector<Case> cases = {
        {{Group::None, 9, "New question", "Yes", true}, "Can not add data to None group."},
        {{static_cast<Group>(3), 9, "New question", "Yes", true}, "Can not add data to 3 group."},
        {{Group::Pre, 3, "Another question", "Yes", true}, "Answer of index 3 has already been added"},
        {{Group::Pre, 3, "Is water wet?", "Yes", true}, "Answer of index 3 has already been added"},
        {{Group::Pre, 4, "Is water wet?", "No", true}, "Answer of same question has already been added."},
        {{Group::Pre, 9, "", "Yes", true}, "needs both a question text and an answer text"},
        {{Group::Post, 9, "New question", "", true}, "needs both a question text and an answer text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        QuestionnaireAnalytics collector(0);
        Add(collector, {{Group::Pre, 3, "Is water wet?", "Yes", true}});
        try {
            Add(collector, {c.answer});
            ADD_FAILURE() << "the answer was taken";
        } catch (const engine::ArgumentError& error) {
            // Searched for as part of the text, since the full message may say more than the case
            // lists.
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
        // Still one questionnaire, even after the refused Post answer: a refusal must not leave an
        // empty group behind.
        ASSERT_EQ(collector.Questionnaires().size(), 1u);
        const auto& pre = collector.Questionnaires()[0];
        ASSERT_EQ(pre.answers.size(), 1u);
        EXPECT_EQ(pre.answers[0].choice, "Yes");
        // The one accepted answer was correct and the total is 0, because counting starts at -1.
        EXPECT_EQ(pre.totalCorrect, 0);
    }
}

// The total starts at -1 and goes up by one for each correct answer. With none correct it stays
// -1, two correct of three give 1, and three give 2.
TEST_F(QuestionnaireAnalyticsTest, TotalCorrectIsOneLessThanTheCorrectAnswers) {
    struct Case {
        std::vector<bool> correct;
        int totalCorrect;
    };
    const std::vector<Case> cases = {{{false, false}, -1}, {{true, false, true}, 1}, {{true, true, true}, 2}};
    for (const Case& c : cases) {
        QuestionnaireAnalytics collector(0);
        for (size_t i = 0; i < c.correct.size(); ++i)
            collector.AddAnswer(Group::Post, static_cast<int>(i), "Question " + std::to_string(i), "A", c.correct[i]);
        ASSERT_NE(collector.Find(Group::Post), nullptr);
        EXPECT_EQ(collector.Find(Group::Post)->totalCorrect, c.totalCorrect);
        EXPECT_EQ(collector.Find(Group::Post)->answers.size(), c.correct.size());
        // A group that has had no answer is reported as a null pointer, so callers must check
        // before using the result.
        EXPECT_EQ(collector.Find(Group::Pre), nullptr);
    }
}

TEST_F(QuestionnaireAnalyticsTest, ImpactPairsTheAnswersByPositionAndClassifiesEach) {
    // Position 0 pairs Q1, correct, with Post's Q4, also correct, for "Both Correct". Position 1
    // is wrong in both. Position 2 goes from wrong to correct, "Increased", and position 3 from
    // correct to wrong, "Decreased". The question text sent is the one from Pre.
    QuestionnaireAnalytics collector(0);
    // Post lists the same questions in another order under other indices: only the position counts.
    Add(collector, {{Group::Pre, 0, "Q1", "a", true},
                    {Group::Pre, 1, "Q2", "a", false},
                    {Group::Pre, 2, "Q3", "a", false},
                    {Group::Pre, 3, "Q4", "a", true},
                    {Group::Post, 7, "Q4", "b", true},
                    {Group::Post, 6, "Q3", "b", false},
                    {Group::Post, 5, "Q2", "b", true},
                    {Group::Post, 4, "Q1", "b", false}});
    collector.SendImpactAnalytics();

    const std::vector<std::pair<std::string, AnalyticsParameters>> expected = {
        {"questionnaire_result", {{"Q1", std::string("Both Correct")}}},
        {"questionnaire_result", {{"Q2", std::string("Both Failed")}}},
        {"questionnaire_result", {{"Q3", std::string("Increased")}}},
        {"questionnaire_result", {{"Q4", std::string("Decreased")}}},
    };
    EXPECT_EQ(Sent(), expected);
    ASSERT_EQ(InfoLines().size(), 4u);
    // The log line puts the key and value in lower case, while the event above keeps "Q3" and
    // "Increased" as they were given.
    EXPECT_EQ(InfoLines()[2], "(Analytics) questionnaire_result: <i>Ok</i>\n<b>q3</b>\t:\tincreased\n");
}

TEST_F(QuestionnaireAnalyticsTest, ImpactFailsBeforeSendingWithoutTwoMatchingQuestionnaires) {
    struct Case {
        const char* name;
        int preAnswers;
        int postAnswers;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"four pre, three post", 4, 3, "Inconsistent number of questions between groups"},
        {"no post answer", 2, 0, "no Post answer has been added"},
        {"no pre answer", 0, 2, "no Pre answer has been added"},
        {"nothing at all", 0, 0, "answers of both questionnaires"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The analytics record outlives each collector, so it is emptied to keep the check at the
        // end of the loop about this case alone.
        runner.Analytics().Clear();
        QuestionnaireAnalytics collector(0);
        for (int i = 0; i < c.preAnswers; ++i) collector.AddAnswer(Group::Pre, i, "Q" + std::to_string(i), "a", true);
        for (int i = 0; i < c.postAnswers; ++i) collector.AddAnswer(Group::Post, i, "Q" + std::to_string(i), "a", true);
        try {
            collector.SendImpactAnalytics();
            ADD_FAILURE() << "the impact was sent";
        } catch (const engine::Error& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
        // With four answers against three, the first three could be paired. The sizes therefore
        // have to be compared before the first event goes out.
        EXPECT_TRUE(runner.Analytics().Events().empty());
    }
}

TEST_F(QuestionnaireAnalyticsTest, AnswersAreSentWithTheTimeTakenAndEachGroupInTheOrderItBegan) {
    // Moves the clock off zero first, so a time taken measured from the start of the game instead
    // of from the collector's creation would come out one second too long.
    runner.RunFor(1.0);
    QuestionnaireAnalytics collector(static_cast<float>(engine::Time::GameTime()));
    Add(collector, {{Group::Post, 0, "Who helps?", "Mother", true},
                    {Group::Pre, 0, "Who helps?", "Nobody", false},
                    {Group::Post, 1, "Where?", "School", false}});
    runner.RunFor(2.5);
    // Taken from the game clock just before sending, because the runner may advance by slightly
    // more or less than the 2.5 seconds asked for.
    const double elapsed = engine::Time::GameTime() - collector.TimeCreated();
    collector.SendQuestionnaireAnalytics();

    const auto sent = Sent();
    // One event for the time taken, then a total and two answers for Post, and a total and one
    // answer for Pre: 1 + 3 + 2.
    ASSERT_EQ(sent.size(), 6u);
    EXPECT_EQ(sent[0].first, "questionnaire_result");
    ASSERT_EQ(sent[0].second.size(), 1u);
    EXPECT_NEAR(std::get<float>(sent[0].second.at("timeTaken")), elapsed, 1e-4);
    EXPECT_NEAR(elapsed, 2.5, 0.05);
    // Post leads because its first answer was added before Pre's, and its later answer still joins
    // it. One correct answer of two gives the total 0, and none gives -1.
    const std::vector<std::pair<std::string, AnalyticsParameters>> rest = {
        {"post_questionnaire_answer", {{"post_totalCorrect", 0}}},
        {"post_questionnaire_answer", {{"Who helps?", std::string("Mother")}}},
        {"post_questionnaire_answer", {{"Where?", std::string("School")}}},
        {"pre_questionnaire_answer", {{"pre_totalCorrect", -1}}},
        {"pre_questionnaire_answer", {{"Who helps?", std::string("Nobody")}}},
    };
    // The first event is left out, since its float was already compared with a tolerance.
    EXPECT_EQ(std::vector(sent.begin() + 1, sent.end()), rest);
    const auto lines = InfoLines();
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[1], "(Analytics) post_questionnaire_answer: <i>Ok</i>\n<b>post_totalcorrect</b>\t:\t0\n");
    EXPECT_EQ(lines[5], "(Analytics) pre_questionnaire_answer: <i>Ok</i>\n<b>who helps?</b>\t:\tnobody\n");
}

TEST_F(QuestionnaireAnalyticsTest, ProfileNeedsEveryFieldSet) {
    struct Case {
        const char* name;
        QuestionnaireAnalytics::ProfilingData profile;
    };
    // The values stand in the order gender, age, participants. An empty gender or a -1 counts as
    // not set, and each of the last three rows leaves out just one of them.
    const std::vector<Case> cases = {
        {"defaults", {}},
        {"no age", {"Female", -1, 3}},
        {"no gender", {"", 14, 3}},
        {"no participants", {"Female", 14, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QuestionnaireAnalytics collector(0);
        collector.profilingData = c.profile;
        try {
            collector.SendProfilingAnalytics();
            ADD_FAILURE() << "the profile was sent";
        } catch (const engine::InvalidOperationError& error) {
            EXPECT_STREQ(error.what(), "age not set");
        }
    }
    // The record is not cleared between cases, so this one check covers all four.
    EXPECT_TRUE(runner.Analytics().Events().empty());
}

TEST_F(QuestionnaireAnalyticsTest, ProfileIsSentAndTheResultOnlyLogged) {
    // The service now answers each send with a failure result. That result must not raise an
    // error; it only appears in the log line.
    runner.Analytics().SetResult(engine::AnalyticsResult::AnalyticsDisabled);
    QuestionnaireAnalytics collector(0);
    // Age 0 is a value that has been set, since only -1 stands for a missing age.
    collector.profilingData = {"Female", 0, 1};
    collector.SendProfilingAnalytics();
    collector.SendProfilingAnalytics();

    const AnalyticsParameters expected = {{"age", 0}, {"gender", std::string("Female")}, {"participants", 1}};
    // The second call is sent as well: the collector neither remembers the first nor stops after
    // the disabled result.
    ASSERT_EQ(runner.Analytics().Count("profiling"), 2);
    EXPECT_EQ(runner.Analytics().Last().parameters, expected);
    ASSERT_EQ(InfoLines().size(), 2u);
    EXPECT_EQ(InfoLines()[0],
              "(Analytics) profling: <i>AnalyticsDisabled</i>\n<b>age</b>\t:\t0\n<b>gender</b>\t:\tfemale\n"
              "<b>participants</b>\t:\t1\n");
}

}  // namespace
