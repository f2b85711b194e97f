#include "game/research/Mailing.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "engine/base/Errors.h"
#include "engine/testing/HeadlessRunner.h"
#include "game/research/MailSettings.h"
#include "tests/support/SmtpTestServer.h"

namespace Pellaro::Utils {
namespace {

using engine::LogLevel;
using engine::testsupport::SmtpTestServer;
using engine::testsupport::TestCertificates;
using Clock = std::chrono::steady_clock;

// The client and the test server share these, so a login succeeds unless a row supplies another
// password.
constexpr const char* USER = "study@mail.test";
constexpr const char* PASSWORD = "Kr10-horse-battery";
// Bytes a text transfer could bend: CR LF and lone LF, a lone dot line, quotes with a comma, UTF-8.
constexpr const char* CSV = "id,question,answer\r\n1,\"Who, when?\",ɛ ɔ ŋ\n.\n2,x,\"\"\r\n";

// What happened to one send, measured as the frame loop ran.
struct Outcome {
    // Stays empty if the callback did not come before Send gave up, so a comparison with true or
    // false fails on a timeout as well.
    std::optional<bool> sent;
    // True if the callback ran before SendAttachment returned, which callers should not have to
    // expect.
    bool calledDuringTheCall = false;
    int framesPending = 0;
    // The braces start it at zero; a duration without them would hold an undefined value.
    Clock::duration longestFrame{};
};

class MailingTest : public ::testing::Test {
protected:
    // First, because mailing and csv are made from the runner and must not outlive it.
    engine::HeadlessRunner runner;
    TestCertificates certificates;
    Mailing& mailing = runner.CreateWith<Mailing>("Mail");
    std::filesystem::path csv = runner.Platform().AppDataPath() / "data-X-2021-03-04.csv";
    EmailInfo info{"[PELLARO] Crossway Data", "Unique ID: X\nDevice Model: Y", "device@mail.test", "study@mail.test"};

    // Runs before each test; tests then change single fields of mailing directly. The conversation
    // log is switched on so that the search for secrets has the exchange with the server to look
    // through.
    void SetUp() override {
        engine::testsupport::TempFolder::Write(csv, CSV);
        MailSettings settings;
        settings.SmtpServer = "127.0.0.1";
        settings.CaFile = certificates.caFile.string();
        settings.ConnectTimeoutSeconds = 5;
        settings.TimeoutSeconds = 20;
        settings.LogConversation = true;
        mailing.Configure(settings);
    }

    // Sends and steps frames, about 2 ms apart as a real loop would be, until onDone is called.
    Outcome Send(const std::string& password = PASSWORD, const std::string& attachment = {}) {
        Outcome outcome;
        // Lets the callback tell a call made from within SendAttachment from one made during a
        // later Step.
        bool inCall = true;
        mailing.SendAttachment(info, {USER, password}, attachment.empty() ? csv.string() : attachment,
                               [&outcome, &inCall](bool sent) {
                                   outcome.sent = sent;
                                   outcome.calledDuringTheCall = inCall;
                               });
        inCall = false;
        // Twice the sender's own 20 s limit, so a stuck mail is reported by the sender first and
        // this limit ends the loop only if no report comes.
        const auto giveUp = Clock::now() + std::chrono::seconds(40);
        while (!outcome.sent && Clock::now() < giveUp) {
            // Only the Step is timed. The sleep below stays outside, so longestFrame shows how
            // long the sender held up a frame.
            const auto before = Clock::now();
            runner.Step();
            outcome.longestFrame = std::max(outcome.longestFrame, Clock::now() - before);
            ++outcome.framesPending;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return outcome;
    }

    // Searches lines of every level for each form that SecretForms gives, since a login may appear
    // encoded as well as in plain text.
    void ExpectNoSecretInTheLog(const std::string& password) {
        for (const engine::LogLine& line : runner.Log().Lines())
            for (const std::string& secret : engine::testsupport::SecretForms(USER, password))
                EXPECT_EQ(line.message.find(secret), std::string::npos) << line.message;
    }
};

TEST_F(MailingTest, TheServerGetsTheMailWithTheFileAttachedByteForByteInALaterFrame) {
    SmtpTestServer server("normal", certificates.serverCert, certificates.serverKey, USER, PASSWORD);
    mailing.SmtpPort = server.Port();
    const Outcome outcome = Send();
    // Stops the test on failure and prints the server's log; the checks below would have no mail
    // to look at.
    ASSERT_EQ(outcome.sent, true) << server.ServerLog();
    EXPECT_FALSE(outcome.calledDuringTheCall);
    EXPECT_FALSE(mailing.IsSending());
    EXPECT_EQ(runner.Log().Count(LogLevel::Error), 0);

    const auto mails = server.Mails();
    // The size is asserted before mails[0] is read, and likewise for the attachment further down.
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0].record["subject"], "[PELLARO] Crossway Data");
    EXPECT_EQ(mails[0].record["body"], "Unique ID: X\nDevice Model: Y");
    EXPECT_EQ(mails[0].record["mailFrom"], "device@mail.test");
    EXPECT_EQ(mails[0].record["rcptTo"], nlohmann::json::array({"study@mail.test"}));
    ASSERT_EQ(mails[0].attachmentBytes.size(), 1u);
    EXPECT_EQ(mails[0].record["attachments"][0]["fileName"], "data-X-2021-03-04.csv");
    EXPECT_EQ(mails[0].record["attachments"][0]["contentType"], "text/csv");
    // Compares with the bytes on disk, so a changed line ending, a lost lone dot or a re-encoded
    // letter fails here.
    EXPECT_EQ(mails[0].attachmentBytes[0], engine::testsupport::TempFolder::Read(csv));
    ExpectNoSecretInTheLog(PASSWORD);
}

// Every way the server side can fail: the send reports failure in curl's words, the frames go on
// while it waits, no frame waits for the network, and no form of the password reaches the log.
TEST_F(MailingTest, EachServerFailureIsReportedWhileTheFramesGoOn) {
    // The defaults describe a good client with a trusted certificate, so a row spells out little
    // beyond what goes wrong.
    struct Row {
        const char* name;
        const char* mode;        // the test server's mode; nullptr: nothing listens
        bool untrusted = false;  // certificate from a CA the client does not trust
        bool otherName = false;  // certificate for another host name
        const char* password = PASSWORD;
        const char* message = "";  // curl's words, in the one "Failed to send mail: " error
        // The silent server asks for 100: a 1 s wait at 2 ms a frame gives about 500, and 100
        // still allows for frames of 10 ms on a slow machine.
        int minimumFrames = 1;
    };
    const Row rows[] = {
        {"wrong password", "normal", false, false, "not-the-password", "Login denied"},
        {"untrusted certificate", "normal", true, false, PASSWORD, "SSL certificate problem: unable to get local issuer certificate"},
        {"certificate for another host", "normal", false, true, PASSWORD, "SSL: no alternative certificate subject name matches target host name '127.0.0.1'"},
        {"server not listening", nullptr, false, false, PASSWORD, "Couldn't connect to server"},
        {"server without STARTTLS", "no-starttls", false, false, PASSWORD, "STARTTLS not supported"},
        // 1 s of connect timeout at about 2 ms a frame: many frames pass before it gives up.
        {"server that never answers", "silent", false, false, PASSWORD, "Operation timed out after", 100},
        {"connection dropped during DATA", "drop-data", false, false, PASSWORD, "response reading failed"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The log is shared by all rows; without this the count of one error would fail from the
        // second row on.
        runner.Log().Clear();
        // Empty for the row in which nothing listens; otherwise the server lives until the end of
        // its row.
        std::optional<SmtpTestServer> server;
        if (row.mode) {
            // The certificate and the key below are chosen by the same tests in the same order, so
            // they belong together.
            const auto& cert = row.untrusted ? certificates.untrustedCert
                               : row.otherName ? certificates.otherNameCert : certificates.serverCert;
            const auto& key = row.untrusted ? certificates.untrustedKey
                              : row.otherName ? certificates.otherNameKey : certificates.serverKey;
            server.emplace(row.mode, cert, key, USER, PASSWORD);
        }
        mailing.SmtpPort = server ? server->Port() : SmtpTestServer::UnusedPort();
        // Shorter than the 5 s and 20 s from SetUp, which keeps the rows that wait for a timeout
        // quick.
        mailing.ConnectTimeoutSeconds = 1;
        mailing.TimeoutSeconds = 3;

        const Outcome outcome = Send(row.password);
        // False has to come from the callback; a send that was never reported leaves this empty
        // and fails.
        EXPECT_EQ(outcome.sent, false);
        EXPECT_FALSE(outcome.calledDuringTheCall);
        EXPECT_GE(outcome.framesPending, row.minimumFrames);
        // A send that blocked the frame would hold one for the whole connect timeout (1 s).
        EXPECT_LT(outcome.longestFrame, std::chrono::seconds(1));
        // The count rules out both a silent failure and one reported twice, while the next check
        // looks for the row's own reason.
        EXPECT_EQ(runner.Log().Count(LogLevel::Error, "Failed to send mail: "), 1);
        EXPECT_TRUE(runner.Log().Contains(LogLevel::Error, row.message));
        if (server) {
            EXPECT_TRUE(server->Mails().empty());
        }
        // Looks for the password the client sent and for the one the server expects; they differ
        // only in the wrong-password row.
        ExpectNoSecretInTheLog(row.password);
        ExpectNoSecretInTheLog(PASSWORD);
    }
}

TEST_F(MailingTest, AMissingAttachmentIsAnErrorAndTheMailGoesOutWithout) {
    SmtpTestServer server("normal", certificates.serverCert, certificates.serverKey, USER, PASSWORD);
    mailing.SmtpPort = server.Port();
    const std::string missing = (runner.Platform().AppDataPath() / "gone.csv").string();
    // A file that is not there costs the mail its attachment but not its delivery, so the result
    // is true although an error is logged.
    EXPECT_EQ(Send(PASSWORD, missing).sent, true);
    EXPECT_TRUE(runner.Log().Contains(LogLevel::Error, "Can not add Attachment. No file at: " + missing));
    ASSERT_EQ(server.Mails().size(), 1u);
    EXPECT_TRUE(server.Mails()[0].attachmentBytes.empty());
}

TEST_F(MailingTest, AnAttachmentThatCannotBeReadSendsNothing) {
    SmtpTestServer server("normal", certificates.serverCert, certificates.serverKey, USER, PASSWORD);
    mailing.SmtpPort = server.Port();
    // A folder exists, so it passes as present and fails when it is read. That stops the whole
    // send, unlike the missing file above.
    const std::string folder = runner.Platform().AppDataPath().string();
    const Outcome outcome = Send(PASSWORD, folder);
    EXPECT_EQ(outcome.sent, false);
    // The failure is found locally, yet it is still reported in a later frame, as a network
    // failure is.
    EXPECT_FALSE(outcome.calledDuringTheCall);
    EXPECT_TRUE(runner.Log().Contains(LogLevel::Error, "Failed to attach file: cannot read " + folder + ": "));
    EXPECT_FALSE(runner.Log().Contains(LogLevel::Error, "Failed to send mail"));
    EXPECT_TRUE(server.Mails().empty());
}

TEST_F(MailingTest, SettingsTheClientRefusesFailTheSendWithTheReason) {
    // No server is started: the slashes make this no host name, and the refusal comes through the
    // callback, since an exception would escape Send and fail the test.
    mailing.SmtpServer = "smtp.example.org/../elsewhere";
    EXPECT_EQ(Send().sent, false);
    EXPECT_TRUE(runner.Log().Contains(LogLevel::Error, "Failed to send mail: the SMTP server \"smtp.example.org/../elsewhere\" is not a host name"));
}

TEST_F(MailingTest, OneMailAtATimeAndSwitchingTheSenderOffAbandonsIt) {
    // A server that does not answer keeps the first mail pending, which leaves time to try a
    // second one and to switch the sender off.
    SmtpTestServer silent("silent", certificates.serverCert, certificates.serverKey, USER, PASSWORD);
    mailing.SmtpPort = silent.Port();
    int calls = 0;
    mailing.SendAttachment(info, {USER, PASSWORD}, csv.string(), [&calls](bool) { ++calls; });
    runner.Step(3);
    EXPECT_TRUE(mailing.IsSending());
    // The second request is refused with an exception and is not queued; the first stays pending.
    EXPECT_THROW(mailing.SendAttachment(info, {USER, PASSWORD}, csv.string(), nullptr), engine::InvalidOperationError);

    // Switching the owner off drops the pending mail: a warning is logged, IsSending turns false
    // and the callback is not called, so a caller cannot count on an answer.
    mailing.Owner().SetActive(false);
    runner.Step(3);
    EXPECT_FALSE(mailing.IsSending());
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(runner.Log().Contains(LogLevel::Warning, "was abandoned"));
    // An inactive sender refuses new mail, even though nothing is pending any more.
    EXPECT_THROW(mailing.SendAttachment(info, {USER, PASSWORD}, csv.string(), nullptr), engine::InvalidOperationError);

    SmtpTestServer server("normal", certificates.serverCert, certificates.serverKey, USER, PASSWORD);
    mailing.Owner().SetActive(true);
    mailing.SmtpPort = server.Port();
    // Once active again the same component sends normally, so the abandoned mail left nothing that
    // blocks the next.
    EXPECT_EQ(Send().sent, true);
    // The dropped mail's callback must not turn up late, during the frames of the second send.
    EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace Pellaro::Utils
