#pragma once
// One question's answer record: the pre and post answers with the play session's identity and the
// time played, written as one row of the questions table. Reads the key-value store of the current
// platform (keys "timeStarted", "userId", "sessionId"; a missing key reads as empty text) and the
// chapter from ApplicationController::mainSceneName. Text that is missing is the empty text.
#include <string>
#include <string_view>

#include "game/research/QuestionnaireGroup.h"

class QuestionDAO {
public:
    // Times are "yyyy-MM-dd HH:mm:ss" in UTC.
    static constexpr const char* DATE_FORMAT = "%Y-%m-%d %H:%M:%S";
    static constexpr const char* KEY_TIMESTARTED = "timeStarted";
    static constexpr const char* KEY_USERID = "userId";
    static constexpr const char* KEY_SESSIONID = "sessionId";

    // Stamps date with the current UTC time and writes the same text to the key "timeStarted".
    QuestionDAO();
    // A record with every field empty, made without reading the clock or writing a key: for one
    // read back from a saved game.
    static QuestionDAO Restored();

    // Sets the question, chapter, user, session and time played, and the answer of a Pre or Post
    // group (None sets no answer). Throws engine::InvalidOperationError when "timeStarted" does not
    // hold a time in the form above.
    void Add(QuestionnaireGroup group, std::string_view questionIdentifier, std::string_view answer);

    // "[date,timePlayed,userId,question,pre,post,timePlayed,]", for the log.
    std::string ToString() const;

    std::string date;
    // Seconds with fraction from "timeStarted" to the last Add, up to 15 significant digits.
    std::string timePlayed;
    std::string sessionId;
    std::string chapter;
    std::string userId;
    std::string questionIdentifier;
    std::string preAnswer;
    std::string postAnswer;

private:
    struct Unstamped {};
    explicit QuestionDAO(Unstamped) {}
};
