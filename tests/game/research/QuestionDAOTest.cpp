/*
 * Checks how a QuestionDAO record is stamped, filled and written as text. Constructing a record
 * writes its UTC date to the "timeStarted" preference, and Add later reads that preference back to
 * work out the time played. Because the preference is shared, a test that needs its own start time
 * must set it after constructing the record and before calling Add.
 */
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <regex>
#include <string>

#include <time.h>

#include <gtest/gtest.h>

#include "engine/base/Errors.h"
#include "game/core/ApplicationController.h"
#include "game/research/QuestionDAO.h"
#include "tests/game/research/ResearchDbRig.h"

namespace researchtest {
namespace {

class QuestionDAOTest : public ResearchDbRig {
protected:
    engine::KeyValueStore& prefs = platform.Prefs();

    // Formats the way a record's date is expected to look. gmtime_r works in UTC, so the result
    // does not follow the TZ variable that one test changes.
    static std::string UtcText(std::time_t seconds) {
        std::tm parts{};
        gmtime_r(&seconds, &parts);
        char text[32];
        std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
        return text;
    }
    static std::time_t Now() { return std::chrono::system_clock::to_time_t(std::chrono::system_clock::now()); }
};

TEST_F(QuestionDAOTest, ARecordIsStampedWithTheUtcTimeAndRestartsTheClockOfTimePlayed) {
    const std::time_t before = Now();
    QuestionDAO first;
    EXPECT_TRUE(std::regex_match(first.date, std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d)"))) << first.date;
    // The second may tick over between reading the clock and building the record, so the time
    // before and the time after are both accepted.
    EXPECT_TRUE(first.date == UtcText(before) || first.date == UtcText(Now())) << first.date;
    EXPECT_EQ(prefs.GetString("timeStarted"), first.date);

    prefs.SetString("timeStarted", "written at login");
    // Constructing a second record must replace whatever the preference holds, even text that is
    // no time.
    QuestionDAO second;
    EXPECT_EQ(prefs.GetString("timeStarted"), second.date);
}

TEST_F(QuestionDAOTest, AddSetsTheSessionFieldsAndOnlyTheAnswerOfItsGroup) {
    struct Case {
        QuestionnaireGroup group;
        const char* pre;
        const char* post;
    };
    ApplicationController::mainSceneName = "Chapter1";
    prefs.SetString("userId", "pellarofriend");
    prefs.SetString("sessionId", "0f8fad5b-d9cb-469f-a165-70867728950e");
    // None fills neither answer, yet the identifier, chapter and session fields are still set.
    for (const Case c : {Case{QuestionnaireGroup::Pre, "yes", ""}, Case{QuestionnaireGroup::Post, "", "yes"},
                         Case{QuestionnaireGroup::None, "", ""}}) {
        SCOPED_TRACE(engine::EnumName(c.group));
        QuestionDAO record;
        record.Add(c.group, "Do you feel safe at school?", "yes");
        EXPECT_EQ(record.questionIdentifier, "Do you feel safe at school?");
        EXPECT_EQ(record.chapter, "Chapter1");
        EXPECT_EQ(record.userId, "pellarofriend");
        EXPECT_EQ(record.sessionId, "0f8fad5b-d9cb-469f-a165-70867728950e");
        EXPECT_FALSE(record.timePlayed.empty());
        EXPECT_EQ(record.preAnswer, c.pre);
        EXPECT_EQ(record.postAnswer, c.post);
    }

    // The pre answer stays when the post questionnaire fills the same record; a missing key is empty.
    prefs.DeleteKeys({"userId", "sessionId"});
    QuestionDAO record;
    record.Add(QuestionnaireGroup::Pre, "q", "before");
    record.Add(QuestionnaireGroup::Post, "q", "after");
    EXPECT_EQ(record.preAnswer, "before");
    EXPECT_EQ(record.postAnswer, "after");
    EXPECT_EQ(record.userId, "");
    EXPECT_EQ(record.sessionId, "");
}

TEST_F(QuestionDAOTest, TimePlayedIsTheSecondsSinceTheNewestRecordWhateverTheClockZone) {
    const char* savedZone = std::getenv("TZ");
    // Copied at once, because the pointer from getenv may not survive the setenv call.
    const std::string saved = savedZone ? savedZone : "";
    ::setenv("TZ", "EST+05", 1);
    ::tzset();
    QuestionDAO record;
    // Set after the record is built, since the constructor would overwrite it with the current
    // time. In a zone five hours from UTC, reading this text as local time would put the result
    // off by 18000 seconds.
    prefs.SetString("timeStarted", UtcText(Now() - 90));
    record.Add(QuestionnaireGroup::Post, "q", "a");
    // An unset TZ is not the same as an empty one, so it is removed again if it was not there
    // before. This happens ahead of the checks, so a failed one cannot leave the zone changed.
    if (savedZone) ::setenv("TZ", saved.c_str(), 1); else ::unsetenv("TZ");
    ::tzset();

    const double seconds = std::stod(record.timePlayed);
    // The start text drops fractions of a second, so about 90 to 91 is normal; the rest is slack
    // for a slow run.
    EXPECT_GE(seconds, 89.0) << record.timePlayed;
    EXPECT_LT(seconds, 93.0) << record.timePlayed;
    // Digits with an optional fraction: no sign, no exponent and no decimal comma.
    EXPECT_TRUE(std::regex_match(record.timePlayed, std::regex(R"(\d+(\.\d+)?)"))) << record.timePlayed;
    EXPECT_LE(std::regex_replace(record.timePlayed, std::regex(R"(\.)"), "").size(), 15u) << record.timePlayed;
}

TEST_F(QuestionDAOTest, AStartTimeThatIsNotATimeIsAnError) {
    QuestionDAO record;
    // Nothing at all, another date layout, and a valid time with trailing text: the whole string
    // has to parse.
    for (const char* text : {"", "3/4/2021 3:06:07 PM", "2021-03-04 15:06:07 and more"}) {
        prefs.SetString("timeStarted", text);
        const std::string message = MessageOf<engine::InvalidOperationError>([&] { record.Add(QuestionnaireGroup::Pre, "q", "a"); });
        EXPECT_NE(message.find("\"timeStarted\" holds \"" + std::string(text) + "\""), std::string::npos) << message;
    }
    // A refused Add must not have stored the answer "a".
    EXPECT_EQ(record.preAnswer, "");
}

TEST_F(QuestionDAOTest, TheTextFormWritesTheTimePlayedTwice) {
    QuestionDAO record;
    record.date = "2021-03-04 15:06:07";
    record.timePlayed = "93.4561234";
    record.userId = "u";
    record.questionIdentifier = "q";
    record.preAnswer = "pre";
    // Fields that were not set keep their commas, so each value stays in its position.
    EXPECT_EQ(record.ToString(), "[2021-03-04 15:06:07,93.4561234,u,q,pre,,93.4561234,]");
}

}  // namespace
}  // namespace researchtest
