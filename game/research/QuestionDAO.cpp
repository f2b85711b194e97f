/*
 * Makes and fills one answer record, with the key-value store carrying the start time between the
 * two steps. The default constructor stamps date and stores that text; Add reads it back, parses
 * it as UTC and measures the time played from it. The key is shared by all records, so making
 * another one moves the start for every later Add.
 */
#include "game/research/QuestionDAO.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "engine/base/Errors.h"
#include "engine/platform/Platform.h"
#include "game/core/ApplicationController.h"

namespace {

std::string FormatUtc(std::time_t seconds) {
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    char text[32];
    const std::size_t length = std::strftime(text, sizeof text, QuestionDAO::DATE_FORMAT, &parts);
    return std::string(text, length);
}

// The UTC time a record's date names, or false when the text is not in that form.
bool ParseUtc(const std::string& text, std::time_t& seconds) {
    // Zeroed because strptime sets only the fields the format names.
    std::tm parts{};
    const char* end = strptime(text.c_str(), QuestionDAO::DATE_FORMAT, &parts);
    // The whole text has to match: a trailing character, as in "2021-03-04 15:06:07Z", is refused.
    if (end == nullptr || *end != '\0') return false;
    seconds = timegm(&parts);
    return true;
}

}  // namespace

QuestionDAO::QuestionDAO()
    : date(FormatUtc(std::chrono::system_clock::to_time_t(std::chrono::system_clock::now()))) {
    engine::Platform::Current().Prefs().SetString(KEY_TIMESTARTED, date);
}

QuestionDAO QuestionDAO::Restored() { return QuestionDAO(Unstamped{}); }

void QuestionDAO::Add(QuestionnaireGroup group, std::string_view question, std::string_view answer) {
    engine::KeyValueStore& prefs = engine::Platform::Current().Prefs();
    const std::string started = prefs.GetString(KEY_TIMESTARTED);
    std::time_t startSeconds = 0;
    // Checked before any field is set, so a bad or missing start time leaves the record as it was.
    if (!ParseUtc(started, startSeconds)) {
        throw engine::InvalidOperationError("the key \"" + std::string(KEY_TIMESTARTED) + "\" holds \"" + started +
                                            "\", not a start time such as 2021-03-04 15:06:07; an answer record "
                                            "writes it when it is made, so make the record before adding to it");
    }
    questionIdentifier = question;
    chapter = ApplicationController::mainSceneName;
    userId = prefs.GetString(KEY_USERID);
    sessionId = prefs.GetString(KEY_SESSIONID);
    // Both ends in UTC, so the time played holds no clock-zone offset.
    const std::chrono::duration<double> now = std::chrono::system_clock::now().time_since_epoch();
    char text[40];
    std::snprintf(text, sizeof text, "%.15g", now.count() - static_cast<double>(startSeconds));
    timePlayed = text;
    // The other answer is kept, so a Pre and then a Post call on one record fill both.
    if (group == QuestionnaireGroup::Post) postAnswer = answer;
    if (group == QuestionnaireGroup::Pre) preAnswer = answer;
}

std::string QuestionDAO::ToString() const {
    return "[" + date + "," + timePlayed + "," + userId + "," + questionIdentifier + "," + preAnswer + "," + postAnswer +
           "," + timePlayed + ",]";
}
