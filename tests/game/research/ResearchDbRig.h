#pragma once
// A research database test: a fake platform made current, with an empty temp app data folder and
// the content pack as its assets folder (so the prepared database is the one the build made), the
// log captured and quiet, and the events of a table recorded.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/base/LogCapture.h"
#include "engine/platform/FakePlatform.h"
#include "game/core/ApplicationController.h"
#include "game/research/QuestionDAO.h"
#include "game/research/SQLiteDatabase.h"

namespace researchtest {

inline constexpr const char* DATABASE = "pellaro.sqlite";

// A record as the questionnaire stores it: made on 4 March 2021 at 15:06:07, 93.4561234 s played, in
// session "s-1" of Chapter1 by the study's user. Tests set the fields they look at.
inline QuestionDAO StoredAnswer(const std::string& question, const std::string& pre, const std::string& post) {
    QuestionDAO record;
    record.date = "2021-03-04 15:06:07";
    record.timePlayed = "93.4561234";
    record.sessionId = "s-1";
    record.chapter = "Chapter1";
    record.userId = "pellarofriend";
    record.questionIdentifier = question;
    record.preAnswer = pre;
    record.postAnswer = post;
    return record;
}

class ResearchDbRig : public ::testing::Test {
protected:
    ResearchDbRig() {
        engine::Log::SetStderrEnabled(false);
        platform.SetAssetsPath(CROSSWAY_CONTENT_DIR);
        engine::Platform::SetCurrent(&platform);
    }
    ~ResearchDbRig() override {
        ApplicationController::mainSceneName.clear();
        engine::Log::SetStderrEnabled(true);
    }

    std::filesystem::path WorkingCopy() const { return platform.AppDataPath() / DATABASE; }

    // Every action text and state name the table raises, in order.
    void Record(Pellaro::SQLite::SQLiteDatabase& table) {
        table.OnDatabaseAction.AddListener([this](std::string text) { events.push_back(text); });
        table.OnDatabaseStateChange.AddListener(
            [this](Pellaro::SQLite::ConnectionState state) { events.push_back("state " + engine::EnumName(state)); });
    }

    static std::string ReadFile(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static void WriteFile(const std::filesystem::path& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }

    // Runs fn and returns the message of the E it throws ("" when it throws nothing).
    template <class E, class F>
    static std::string MessageOf(F&& fn) {
        try {
            fn();
        } catch (const E& error) {
            return error.what();
        }
        return "";
    }

    engine::FakePlatform platform;
    engine::LogCapture log;
    std::vector<std::string> events;
};

}  // namespace researchtest
