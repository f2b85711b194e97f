// The sync screen against the real SQLite working copy and the local SMTP test server: what the
// study receives, what is kept when a mail does not go out, and that frames go on during a send.
#include "game/research/DatabaseMailing.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <type_traits>
#include <variant>

#include "engine/platform/AnalyticsCapture.h"
#include "engine/testing/HeadlessRunner.h"
#include "game/research/QuestionDAO.h"
#include "game/research/QuestionTable.h"
#include "tests/game/research/ResearchDbRig.h"
#include "tests/support/SmtpTestServer.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono;
using engine::LogLevel;
using engine::testsupport::SmtpTestServer;
using engine::testsupport::TestCertificates;
using Clock = steady_clock;

// The lambda runs before main and registers the reset; the bool only gives it a place to run.
// submitted and lastSync are static, so without a reset a mail sent in one test would count as
// sent in the next.
const bool STATICS_RESET_BY_EVERY_RUNNER = [] {
    engine::HeadlessRunner::AddReset(&DatabaseMailing::ResetStatics);
    return true;
}();

constexpr const char* USER = "study@mail.test";
constexpr const char* PASSWORD = "Kr10-horse-battery";
constexpr const char* FROM = "device@crossway.test";
constexpr const char* TO = "inbox@study.test";
// The clock of every case: 4 March 2021, 10:20:30 local time.
const DatabaseMailing::LocalTime NOW = local_days{year{2021} / 3 / 4} + hours{10} + minutes{20} + seconds{30};
// Made of the device identifier X, set in Screen's constructor, and the date of NOW.
const char* const CSV_NAME = "data-X-2021-03-04.csv";
// Three days before NOW and so past the one-day interval: a screen that finds this stored is due
// for a sync.
const char* const EARLIER = "2021-03-01 08:00:00";

// One sync screen on its own headless world: the label, the update button wired to Sync, the mail
// settings in the app data folder and rows in the working copy.
struct Screen {
    // Members are initialised in the order of declaration and those below are made through the
    // runner, so it must stay first.
    engine::HeadlessRunner runner;
    engine::FakePlatform& platform = runner.Platform();
    engine::SceneObject& object = runner.CreateObject("SyncScreen");
    engine::Text& label = runner.CreateObject("Label", &object).AddComponent<engine::Text>();
    engine::Button& button = runner.CreateObject("Update", &object).AddComponent<engine::Button>();
    engine::Text& status = runner.CreateObject("Status", &object).AddComponent<engine::Text>();
    // Null until Open, which is why StepUntil tests it before asking whether a sync is running.
    DatabaseMailing* mailing = nullptr;
    int framesWhileSyncing = 0;
    Clock::duration longestFrame{};

    Screen() {
        platform.SetAssetsPath(CROSSWAY_CONTENT_DIR);
        platform.SetDeviceUniqueIdentifier("X");
        platform.SetDeviceModel("Tecno Spark 7");
        // The screen stays off until Open, so a test can first write settings, rows and
        // preferences that the behaviour finds when it starts.
        object.SetActive(false);
    }

    void WriteSettings(int port, const std::string& password, const fs::path& caFile, fs::perms perms = fs::perms::owner_read | fs::perms::owner_write) {
        const fs::path file = platform.AppDataPath() / "mail.json";
        // The short timeouts, 1 s to connect and 3 s in all, keep the cases with an unresponsive
        // server brief.
        const nlohmann::json settings = {
            {"sendMail", true},     {"smtpServer", "127.0.0.1"}, {"smtpPort", port},       {"fromAddress", FROM},
            {"toAddress", TO},      {"smtpUsername", USER},      {"smtpPassword", password}, {"caFile", caFile.string()},
            {"connectTimeoutSeconds", 1}, {"timeoutSeconds", 3}};
        engine::testsupport::TempFolder::Write(file, settings.dump());
        // The file must exist before its permissions can change. By default only the owner may
        // read and write it, because settings that the group can read are refused.
        fs::permissions(file, perms);
    }

    // Uses its own table object and closes it again, so rows can be added before the screen opens
    // or while a sync is running. An empty list still opens the working copy.
    void AddRows(const std::vector<std::string>& questions) {
        QuestionTable table(researchDatabase(), false);
        table.Open();
        std::vector<QuestionDAO> records;
        for (const std::string& question : questions) {
            // The answers hold a comma, quotes and letters outside ASCII, so comparing the
            // attachment also covers quoting and encoding.
            records.push_back(researchtest::StoredAnswer(question, "Yes, \"often\"", "ɛ ɔ ŋ"));
        }
        table.AddQuestions(records);
        table.Close();
    }
    static const char* researchDatabase() { return "pellaro.sqlite"; }

    std::int64_t Rows() {
        QuestionTable table(researchDatabase(), false);
        table.Open();
        Pellaro::SQLite::SQLiteReader reader = table.GetNumOfRows();
        // The count comes back as a row of its own, and the reader must move onto it before column
        // 0 can be read.
        reader.Read();
        const std::int64_t rows = reader.GetInt64(0);
        table.Close();
        return rows;
    }
    std::string Export() {
        QuestionTable table(researchDatabase(), false);
        table.Open();
        // Written under another name than the sync's own CSV, so the checks on whether that file
        // exists are not disturbed.
        const fs::path path = platform.RootPath() / "expected.csv";
        table.SaveTableAsCSV(path);
        table.Close();
        return engine::testsupport::TempFolder::Read(path);
    }
    fs::path Csv() const { return platform.AppDataPath() / CSV_NAME; }

    // Adds the behaviour as a scene would author it and activates the screen; it starts in the next frame.
    DatabaseMailing& Open(bool sendMail = true, bool alwaysAllowButton = false) {
        // The component goes onto a switched-off object and gets its fields before SetActive, so
        // it starts with the switch, labels and clock already in place.
        mailing = &object.AddComponent<DatabaseMailing>();
        mailing->SetSendMail(sendMail);
        mailing->alwaysAllowButton = alwaysAllowButton;
        mailing->updateText = &label;
        mailing->updateButton = &button;
        mailing->statusText = &status;
        // Replaces the real clock, which makes the file name, the stored time and the one-day
        // interval the same on every run.
        mailing->LocalNow = [] { return NOW; };
        // The listener keeps a pointer to this Screen, so the Screen must stay where it is while
        // its button can be pressed.
        button.onClick.AddListener([this] { mailing->Sync(); });
        object.SetActive(true);
        return *mailing;
    }

    // Steps frames about 2 ms apart, as a real loop would run, until the condition holds.
    bool StepUntil(const std::function<bool()>& condition, double seconds = 30) {
        // The limit is in real time and not in frames, because the server answers in real time
        // however fast the frames run.
        const auto giveUp = Clock::now() + duration<double>(seconds);
        while (!condition() && Clock::now() < giveUp) {
            // Read before the step: the frame in which a sync starts is not counted, the one in
            // which it ends is.
            const bool syncing = mailing && mailing->IsSyncing();
            const auto before = Clock::now();
            runner.Step();
            longestFrame = std::max(longestFrame, Clock::now() - before);
            framesWhileSyncing += syncing ? 1 : 0;
            std::this_thread::sleep_for(milliseconds(2));
        }
        // Asked once more, so false means the time ran out. A condition that is constantly false
        // turns the call into a timed run.
        return condition();
    }
    bool LogHas(LogLevel level, const std::string& text) { return runner.Log().Contains(level, text); }

    void ExpectNoSecretInTheLog(const std::string& password = PASSWORD) {
        // The password is searched for in the forms SecretForms gives. The user name and both
        // addresses are added as they stand.
        std::vector<std::string> secrets = engine::testsupport::SecretForms(USER, password);
        secrets.insert(secrets.end(), {USER, FROM, TO});
        for (const engine::LogLine& line : runner.Log().Lines())
            for (const std::string& secret : secrets) EXPECT_EQ(line.message.find(secret), std::string::npos) << line.message;
        // Nor in any analytics event the game sent meanwhile.
        for (const engine::AnalyticsEvent& event : runner.Analytics().Events()) {
            std::string text = event.name;
            for (const auto& [key, value] : event.parameters) {
                text += " " + key + "=";
                std::visit([&text](const auto& v) {
                    // Strings are appended as they are and numbers through std::to_string, which
                    // has no overload for strings. The choice must be made at compile time, or the
                    // string case would not compile.
                    if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>) text += v;
                    else text += std::to_string(v);
                }, value);
            }
            for (const std::string& secret : secrets) EXPECT_EQ(text.find(secret), std::string::npos) << text;
        }
    }
};

class DatabaseMailingTest : public ::testing::Test {
protected:
    // Made once before the first test of the suite and deleted after the last. Holding them by
    // pointer delays the work until the suite runs instead of doing it at program start.
    static void SetUpTestSuite() { certificates = new TestCertificates(); }
    static void TearDownTestSuite() { delete certificates; }
    static TestCertificates* certificates;
};
TestCertificates* DatabaseMailingTest::certificates = nullptr;

TEST_F(DatabaseMailingTest, TheStudyGetsTheWholeTableAndTheDeviceForgetsIt) {
    SmtpTestServer server("normal", certificates->serverCert, certificates->serverKey, USER, PASSWORD);
    Screen screen;
    screen.WriteSettings(server.Port(), PASSWORD, certificates->caFile);
    screen.AddRows({"q_condom, when?", "q_school", "q_friends"});
    // Taken before the screen opens, because a successful sync deletes the rows it would be
    // compared with.
    const std::string expected = screen.Export();
    DatabaseMailing& mailing = screen.Open();

    ASSERT_TRUE(screen.StepUntil([&] { return DatabaseMailing::submitted; })) << server.ServerLog();
    // At least one frame began while the mail was on its way, so the send did not finish within
    // the frame that started it.
    EXPECT_GE(screen.framesWhileSyncing, 1);
    EXPECT_FALSE(mailing.IsSyncing());

    const auto mails = server.Mails();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0].record["subject"], "[PELLARO] Crossway Data");
    EXPECT_EQ(mails[0].record["body"], "Unique ID: X\nDevice Model: Tecno Spark 7");
    EXPECT_EQ(mails[0].record["mailFrom"], FROM);
    EXPECT_EQ(mails[0].record["rcptTo"], nlohmann::json::array({TO}));
    EXPECT_EQ(mails[0].record["login"], USER);
    ASSERT_EQ(mails[0].attachmentBytes.size(), 1u);
    EXPECT_EQ(mails[0].record["attachments"][0]["fileName"], CSV_NAME);
    // Compared byte for byte with a direct export of the same rows, so a line end or letter
    // changed on the way would show.
    EXPECT_EQ(mails[0].attachmentBytes[0], expected);

    EXPECT_EQ(screen.platform.Prefs().GetString(DatabaseMailing::KEY_LASTSYNC), "2021-03-04 10:20:30");
    EXPECT_EQ(DatabaseMailing::lastSync, NOW);
    EXPECT_EQ(screen.label.GetText(), "<b>Last Update:</b>\n2021-03-04 10:20:30");
    EXPECT_EQ(screen.status.GetText(), DatabaseMailing::STATUS_SENT);
    // The rows and the file may go only once the mail is accepted; the failure cases below check
    // that rows stay otherwise.
    EXPECT_EQ(screen.Rows(), 0);
    EXPECT_FALSE(fs::exists(screen.Csv()));
    EXPECT_TRUE(screen.LogHas(LogLevel::Info, "Sending mail with CSV Attachment from " + screen.Csv().string()));
    EXPECT_TRUE(screen.LogHas(LogLevel::Info, std::string("Successfully deleted ") + CSV_NAME));
    EXPECT_EQ(screen.runner.Log().Count(LogLevel::Error), 0);

    // Sent once in this run: the physics steps stop trying and the button follows readiness no more.
    screen.AddRows({"q_later"});
    screen.runner.Step(30);
    EXPECT_EQ(server.Mails().size(), 1u);
    EXPECT_FALSE(screen.button.Interactable());
    screen.ExpectNoSecretInTheLog();
}

TEST_F(DatabaseMailingTest, AnswersStoredWhileTheMailIsOnItsWayStayForTheNextSync) {
    SmtpTestServer server("normal", certificates->serverCert, certificates->serverKey, USER, PASSWORD);
    Screen screen;
    screen.WriteSettings(server.Port(), PASSWORD, certificates->caFile);
    screen.AddRows({"q_one", "q_two"});
    DatabaseMailing& mailing = screen.Open();
    // Once the sync is running the export is fixed, so the row added next comes too late for this
    // mail.
    ASSERT_TRUE(screen.StepUntil([&] { return mailing.IsSyncing(); }));
    EXPECT_EQ(screen.status.GetText(), DatabaseMailing::STATUS_SENDING);
    screen.AddRows({"q_during"});
    ASSERT_TRUE(screen.StepUntil([&] { return DatabaseMailing::submitted; })) << server.ServerLog();
    // Three rows were stored and two were exported, so one remains. Emptying the whole table after
    // the mail would lose the answer that was not in it.
    EXPECT_EQ(screen.Rows(), 1);
    ASSERT_EQ(server.Mails().size(), 1u);
    EXPECT_EQ(server.Mails()[0].attachmentBytes[0].find("q_during"), std::string::npos);
}

// Every way the server side can fail: no row deleted, lastSync and the label as they were, the file
// removed, and the frames went on while the send waited.
TEST_F(DatabaseMailingTest, AMailThatDoesNotGoOutKeepsEveryAnswer) {
    struct Row {
        const char* name;
        const char* mode;  // the test server's mode; nullptr: nothing listens
        bool untrusted = false;  // certificate from a CA the client does not trust
        bool otherName = false;  // certificate for another host name
        const char* password = PASSWORD;
        // Searched for as a part of the error line, which shows that the mail failed for this
        // cause and not for another.
        const char* reason = "";
        // One frame is enough where the server fails quickly. For the silent server, 1 s at 2 ms a
        // frame would be up to 500 frames, and asking for 100 leaves room for slow machines.
        int minimumFrames = 1;
    };
    const Row rows[] = {
        {"wrong password", "normal", false, false, "not-the-password", "Login denied"},
        {"untrusted certificate", "normal", true, false, PASSWORD, "SSL certificate problem"},
        {"certificate for another host", "normal", false, true, PASSWORD, "no alternative certificate subject name matches"},
        {"server not listening", nullptr, false, false, PASSWORD, "Couldn't connect to server"},
        {"server without STARTTLS", "no-starttls", false, false, PASSWORD, "STARTTLS not supported"},
        // 1 s of connect timeout at about 2 ms a frame.
        {"server that never answers", "silent", false, false, PASSWORD, "Operation timed out after", 100},
        {"connection dropped during DATA", "drop-data", false, false, PASSWORD, "response reading failed"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Stays empty for the row without a mode. Declared before the screen, so it is destroyed
        // after it and is still there while the screen shuts down.
        std::optional<SmtpTestServer> server;
        if (row.mode) {
            const auto& cert = row.untrusted ? certificates->untrustedCert
                               : row.otherName ? certificates->otherNameCert : certificates->serverCert;
            // Chosen by the same conditions as the certificate, since a key only works with its
            // own certificate.
            const auto& key = row.untrusted ? certificates->untrustedKey
                              : row.otherName ? certificates->otherNameKey : certificates->serverKey;
            server.emplace(row.mode, cert, key, USER, PASSWORD);
        }
        Screen screen;
        // Without a server the settings name a port on which nothing listens, so connecting fails.
        screen.WriteSettings(server ? server->Port() : SmtpTestServer::UnusedPort(), row.password, certificates->caFile);
        screen.AddRows({"q_one", "q_two", "q_three"});
        // Stored before Open, so the checks below can tell a lastSync left alone from one that was
        // rewritten.
        screen.platform.Prefs().SetString(DatabaseMailing::KEY_LASTSYNC, EARLIER);
        screen.Open();

        ASSERT_TRUE(screen.StepUntil([&] { return screen.LogHas(LogLevel::Info, "Failed to send mail."); }));
        // The error line has a colon and the cause after it, the info line awaited above ends in a
        // full stop, so the two are told apart.
        EXPECT_EQ(screen.runner.Log().Count(LogLevel::Error, "Failed to send mail: "), 1);
        EXPECT_TRUE(screen.LogHas(LogLevel::Error, row.reason));
        EXPECT_GE(screen.framesWhileSyncing, row.minimumFrames);
        // A sync that blocked the frame would hold one for the whole connect timeout (1 s).
        EXPECT_LT(screen.longestFrame, seconds(1));
        std::printf("%s: %d frames while the mail was on its way, the longest %.1f ms\n", row.name,
                    screen.framesWhileSyncing, duration<double, std::milli>(screen.longestFrame).count());
        EXPECT_FALSE(fs::exists(screen.Csv()));
        // All three rows must survive, since the study has not received them.
        EXPECT_EQ(screen.Rows(), 3);
        EXPECT_FALSE(DatabaseMailing::submitted);
        EXPECT_EQ(screen.platform.Prefs().GetString(DatabaseMailing::KEY_LASTSYNC), EARLIER);
        // The static value must also be the stored one; a failed send may change neither the
        // preference nor the copy in memory.
        EXPECT_EQ(DatabaseMailing::FormatDateTime(DatabaseMailing::lastSync), EARLIER);
        EXPECT_EQ(screen.label.GetText(), std::string("<b>Last Update:</b>\n") + EARLIER);
        EXPECT_EQ(screen.status.GetText(), DatabaseMailing::STATUS_FAILED);
        if (server) {
            EXPECT_TRUE(server->Mails().empty());
        }
        // The automatic check waits before asking the server again.
        screen.StepUntil([] { return false; }, 0.3);
        // The 0.3 s just run are many frames, and the count is still 1, so the automatic check did
        // not try again in that time.
        EXPECT_EQ(screen.runner.Log().Count(LogLevel::Error, "Failed to send mail: "), 1);
        // The client used the row's password, while the server was started with PASSWORD. The two
        // differ only in the first row, and neither may appear.
        screen.ExpectNoSecretInTheLog(row.password);
        screen.ExpectNoSecretInTheLog();
    }
}

TEST_F(DatabaseMailingTest, SwitchingTheScreenOffDuringASendKeepsTheAnswersAndRemovesTheFile) {
    // A server that never answers keeps the send pending, so the screen is sure to be switched off
    // in the middle of it.
    SmtpTestServer silent("silent", certificates->serverCert, certificates->serverKey, USER, PASSWORD);
    Screen screen;
    screen.WriteSettings(silent.Port(), PASSWORD, certificates->caFile);
    screen.AddRows({"q_one"});
    DatabaseMailing& mailing = screen.Open();
    ASSERT_TRUE(screen.StepUntil([&] { return mailing.IsSyncing(); }));
    EXPECT_TRUE(fs::exists(screen.Csv()));

    screen.object.SetActive(false);
    // No frame is stepped after SetActive, so ending the sync, removing the file and showing the
    // failure must all happen within that call.
    EXPECT_FALSE(mailing.IsSyncing());
    EXPECT_FALSE(fs::exists(screen.Csv()));
    EXPECT_TRUE(screen.LogHas(LogLevel::Warning, "was abandoned before the mail went out"));
    EXPECT_EQ(screen.status.GetText(), DatabaseMailing::STATUS_FAILED);
    EXPECT_EQ(screen.Rows(), 1);
    // This screen began without a stored time, so even the presence of the key would mean the sync
    // was recorded as done.
    EXPECT_FALSE(screen.platform.Prefs().HasKey(DatabaseMailing::KEY_LASTSYNC));
}

// Sending needs the scene's switch and the mail settings' both; settings that cannot be used are an
// error naming the file, and nothing is exported, sent or even opened.
TEST_F(DatabaseMailingTest, WithoutBothSwitchesNothingIsTouched) {
    SmtpTestServer server("normal", certificates->serverCert, certificates->serverKey, USER, PASSWORD);
    struct Row {
        const char* name;
        bool sceneSwitch;
        bool settingsFile;
        fs::perms perms = fs::perms::owner_read | fs::perms::owner_write;
        // Null means that no error at all may be logged: a switch that is off or absent settings
        // are a normal state, not a failure.
        const char* error = nullptr;
    };
    const Row rows[] = {
        {"the scene's switch off", false, true},
        {"no mail settings", true, false},
        {"settings others may read", true, true, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read,
         "The answers are not mailed: the mail settings "},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Screen screen;
        if (row.settingsFile) screen.WriteSettings(server.Port(), PASSWORD, certificates->caFile, row.perms);
        DatabaseMailing& mailing = screen.Open(row.sceneSwitch);
        screen.runner.Step(20);
        // The start and the frames before this cover the automatic way in; the direct call covers
        // the button's way.
        mailing.Sync();
        screen.runner.Step(5);
        EXPECT_FALSE(mailing.SendMail());
        EXPECT_EQ(screen.status.GetText(), DatabaseMailing::STATUS_OFF);
        // The test adds no rows, because AddRows would itself create this file and the check would
        // say nothing about the screen.
        EXPECT_FALSE(fs::exists(screen.platform.AppDataPath() / "pellaro.sqlite"));
        EXPECT_FALSE(fs::exists(screen.Csv()));
        EXPECT_FALSE(screen.LogHas(LogLevel::Info, "Sending mail"));
        if (row.error) {
            EXPECT_TRUE(screen.LogHas(LogLevel::Error, row.error));
        } else {
            EXPECT_EQ(screen.runner.Log().Count(LogLevel::Error), 0);
        }
        screen.ExpectNoSecretInTheLog();
    }
    // One server serves all the rows, so this covers each of them.
    EXPECT_TRUE(server.Mails().empty());
}

TEST_F(DatabaseMailingTest, AnEmptyTableSendsNothingAndStaysReady) {
    SmtpTestServer server("normal", certificates->serverCert, certificates->serverKey, USER, PASSWORD);
    Screen screen;
    screen.WriteSettings(server.Port(), PASSWORD, certificates->caFile);
    // Opens the working copy without storing anything, so the sync finds a table with no rows to
    // export.
    screen.AddRows({});
    DatabaseMailing& mailing = screen.Open();
    screen.runner.Step(30);
    EXPECT_FALSE(mailing.IsSyncing());
    EXPECT_FALSE(DatabaseMailing::submitted);
    // Nothing was sent, so submitted stays false and the button stays open for answers stored
    // later.
    EXPECT_TRUE(screen.button.Interactable());
    EXPECT_FALSE(fs::exists(screen.Csv()));
    EXPECT_FALSE(screen.LogHas(LogLevel::Info, "Sending mail"));
    EXPECT_EQ(screen.label.GetText(), "<b>Last Update:</b>\nnever");
    EXPECT_EQ(screen.status.GetText(), DatabaseMailing::STATUS_NOTHING);
    EXPECT_TRUE(server.Mails().empty());
}

// Offline: the label's red line, no automatic try and a closed button; the start's own try and a
// pressed button still run the sync, which fails at the mail and removes the file.
TEST_F(DatabaseMailingTest, OfflineTheLabelSaysSoAndOnlyTheButtonStartsASync) {
    for (const bool alwaysAllow : {false, true}) {
        SCOPED_TRACE(alwaysAllow ? "button always allowed" : "button follows readiness");
        Screen screen;
        // The port has no listener, so a sync that is started in spite of being offline fails at
        // the connection.
        screen.WriteSettings(SmtpTestServer::UnusedPort(), PASSWORD, certificates->caFile);
        screen.AddRows({"q_one"});
        screen.platform.Prefs().SetString(DatabaseMailing::KEY_LASTSYNC, EARLIER);
        // Set before Open, so the screen is already offline when it starts.
        screen.platform.SetNetworkReachable(false);
        screen.Open(true, alwaysAllow);
        ASSERT_TRUE(screen.StepUntil([&] { return screen.LogHas(LogLevel::Info, "Failed to send mail."); }));
        screen.runner.Step(30);
        EXPECT_EQ(screen.label.GetText(), std::string("<b>Last Update:</b>\n") + EARLIER + "\n<color='red'>No Internet</color>");
        // One line after the 30 extra frames: it comes from the try at the start, and the
        // automatic check has added none.
        EXPECT_EQ(screen.runner.Log().Count(LogLevel::Info, "Sending mail"), 1);
        // The stored time is days old, so only the missing network closes the button, and
        // alwaysAllowButton overrides that.
        EXPECT_EQ(screen.button.Interactable(), alwaysAllow);
        EXPECT_FALSE(fs::exists(screen.Csv()));

        // Press reaches Sync through the listener added in Open. In the first pass this happens
        // although the button is not interactable, and the counts rise to 2 in both passes.
        screen.button.Press();
        EXPECT_TRUE(screen.StepUntil([&] { return !screen.mailing->IsSyncing(); }));
        EXPECT_EQ(screen.runner.Log().Count(LogLevel::Info, "Sending mail"), 2);
        EXPECT_EQ(screen.runner.Log().Count(LogLevel::Info, "Failed to send mail."), 2);
        EXPECT_FALSE(fs::exists(screen.Csv()));
        EXPECT_EQ(screen.Rows(), 1);
    }
}

TEST_F(DatabaseMailingTest, ReadyOnceTheIntervalHasPassedSinceTheStoredLastSync) {
    struct Row {
        const char* stored;  // nullptr: no key
        bool ready;
    };
    // NOW is 4 March 10:20:30. A last sync at 10:20:31 the day before is 23:59:59 ago and not yet
    // due; one at 10:20:30 is exactly 24 hours ago and is, so the limit itself counts as passed.
    const Row rows[] = {
        {nullptr, true}, {"", true}, {"2021-03-03 10:20:31", false}, {"2021-03-03 10:20:30", true},
        {"4 March", true},  // unreadable: a warning, and it counts as long ago
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.stored ? row.stored : "no key");
        Screen screen;
        if (row.stored) screen.platform.Prefs().SetString(DatabaseMailing::KEY_LASTSYNC, row.stored);
        // With the scene's switch off nothing is mailed, so readiness is tested on its own and is
        // seen not to depend on that switch.
        DatabaseMailing& mailing = screen.Open(false);
        screen.runner.Step(3);
        EXPECT_EQ(mailing.IsReady(), row.ready);
        EXPECT_EQ(screen.button.Interactable(), row.ready);
        // The null test must come first, since a std::string cannot be made from a null pointer.
        // An empty stored text counts as never synced and gives no warning.
        EXPECT_EQ(screen.LogHas(LogLevel::Warning, "not yyyy-MM-dd HH:mm:ss"), row.stored && std::string(row.stored) == "4 March");
    }
}

TEST(DatabaseMailingNames, TheFileNameHoldsTheCleanedIdentifierAndTheLocalDate) {
    // One minute before midnight, so a date moved to the next day by rounding or a shift in time
    // zone would show in the name.
    const DatabaseMailing::LocalTime day = local_days{year{2021} / 3 / 4} + hours{23} + minutes{59};
    // Letters, digits, hyphens and underscores stay, and other bytes become an underscore each. In
    // the last case the slash gives one and the letter ɛ, two bytes in UTF-8, gives two, which
    // makes the three after x.
    const std::pair<const char*, const char*> cases[] = {
        {"X", "data-X-2021-03-04.csv"},
        {"../a b", "data-___a_b-2021-03-04.csv"},
        {"", "data-unknown-2021-03-04.csv"},
        {"id-7_Q\\x/ɛ", "data-id-7_Q_x___-2021-03-04.csv"},
    };
    for (const auto& [identifier, name] : cases) EXPECT_EQ(DatabaseMailing::CsvFileName(identifier, day), name) << identifier;
}

TEST(DatabaseMailingNames, TheStoredTimeReadsBackAndNothingElseDoes) {
    // 29 February exists in 2024 but not in 2023, so the first bad text below fails on the
    // calendar and not on its form.
    const DatabaseMailing::LocalTime time = local_days{year{2024} / 2 / 29} + hours{7} + minutes{5} + seconds{9};
    EXPECT_EQ(DatabaseMailing::FormatDateTime(time), "2024-02-29 07:05:09");
    EXPECT_EQ(DatabaseMailing::ParseDateTime("2024-02-29 07:05:09"), time);
    // The other bad texts have an hour past 23, a character after the seconds, no time of day and
    // nothing at all. The whole text must fit the format, so a good beginning is not enough.
    for (const char* bad : {"2023-02-29 07:05:09", "2024-02-29 24:00:00", "2024-02-29 07:05:09x", "2024-02-29", ""})
        EXPECT_EQ(DatabaseMailing::ParseDateTime(bad), std::nullopt) << bad;
}

}  // namespace
