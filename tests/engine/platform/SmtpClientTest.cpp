/*
 * Runs the SMTP client against a test server on the local machine and compares what arrives with
 * what was sent. Start checks the settings and the message and begins a send, Poll moves it on
 * without blocking the caller, and the status tells when it has ended. The tests build on one
 * valid set of settings and one valid mail, then change what each case needs. Test certificates
 * are created per test and given to both sides, so the STARTTLS handshake can succeed.
 */
#include "engine/platform/SmtpClient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/base/Errors.h"
#include "engine/base/LogCapture.h"
#include "tests/support/SmtpTestServer.h"

namespace engine {
namespace {

using testsupport::SmtpTestServer;
using testsupport::TestCertificates;

// The client's settings and the test server get the same pair, so a login succeeds unless a test
// changes one side.
constexpr const char* USER = "study@mail.test";
constexpr const char* PASSWORD = "Kr10-horse-battery";

SmtpServerSettings LocalServer(int port, const TestCertificates& certificates) {
    SmtpServerSettings server;
    server.host = "127.0.0.1";
    server.port = port;
    server.userName = USER;
    server.password = PASSWORD;
    // The server's certificate comes from the same TestCertificates object, so the client has to
    // be pointed at that CA file to accept it.
    server.caFile = certificates.caFile;
    server.connectTimeoutSeconds = 5;
    server.totalTimeoutSeconds = 20;
    return server;
}

SmtpMessage Mail() {
    return {"device@mail.test", "study@mail.test", "[PELLARO] Crossway Data", "Unique ID: X\nDevice Model: Y", {}};
}

// Polls as a frame loop would, until the send ends (or 30 s of wall time pass).
SmtpClient::Status PollToEnd(SmtpClient& client) {
    // The limit lies above the 20 s total timeout in LocalServer, so a stuck send should end
    // through the client's own timeout first. A steady clock keeps the wait independent of changes
    // to the system time.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (client.Poll() == SmtpClient::Status::Sending && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // If the wait gave up, this is still Sending, and the caller's comparison with Sent fails.
    return client.GetStatus();
}

TEST(SmtpClientTest, DeliversTheTextAndTheAttachmentOverStartTlsWithALoginAndLogsNoCredentials) {
    TestCertificates certificates;
    SmtpTestServer server("normal", certificates.serverCert, certificates.serverKey, USER, PASSWORD);
    LogCapture log;
    SmtpServerSettings settings = LocalServer(server.Port(), certificates);
    // The log checks at the end need the conversation to be logged at all.
    settings.logConversation = true;
    SmtpMessage mail = Mail();
    // Bytes a text transfer could bend: CR LF and lone LF, a line that is a lone dot, quotes, UTF-8, NUL.
    using namespace std::string_literals;
    // The s suffix makes a std::string of the full literal length; a plain C string would stop at
    // the NUL and lose "end". The lone dot matters because such a line ends the message in SMTP
    // unless the sender escapes it.
    const std::string csv = "id,answer\r\n1,\"a, b\"\n.\n2,ɛ ɔ ŋ\r\n\0end"s;
    mail.attachments.push_back({"data-X-2021-03-04.csv", "text/csv", csv});

    SmtpClient client;
    client.Start(settings, mail);
    // Must be an ASSERT: without a delivered mail there is nothing for the following checks to
    // look at.
    ASSERT_EQ(PollToEnd(client), SmtpClient::Status::Sent) << client.ErrorText() << server.ServerLog();

    const auto mails = server.Mails();
    ASSERT_EQ(mails.size(), 1u);
    const auto& record = mails[0].record;
    EXPECT_EQ(record["mailFrom"], "device@mail.test");
    EXPECT_EQ(record["rcptTo"], nlohmann::json::array({"study@mail.test"}));
    EXPECT_EQ(record["login"], USER);
    EXPECT_EQ(record["subject"], "[PELLARO] Crossway Data");
    EXPECT_EQ(record["to"], "study@mail.test");
    EXPECT_EQ(record["body"], "Unique ID: X\nDevice Model: Y");
    ASSERT_EQ(record["attachments"].size(), 1u);
    EXPECT_EQ(record["attachments"][0]["fileName"], "data-X-2021-03-04.csv");
    EXPECT_EQ(record["attachments"][0]["contentType"], "text/csv");
    // Compares decoded bytes, so any change to line ends, the dot line or the NUL fails here.
    EXPECT_EQ(mails[0].attachmentBytes[0], csv);

    // The conversation is there, with its login withheld.
    EXPECT_TRUE(log.Contains(LogLevel::Info, "SMTP > STARTTLS"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "SMTP > (login withheld)"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "SMTP > MAIL FROM:<device@mail.test>"));
    for (const LogLine& line : log.Lines()) {
        // The trailing space aims at the command with its argument, which would carry the encoded
        // login.
        EXPECT_EQ(line.message.find("AUTH PLAIN "), std::string::npos) << line.message;
        // Looks for each form of the login that SecretForms lists, not just the plain text.
        for (const std::string& secret : testsupport::SecretForms(USER, PASSWORD))
            EXPECT_EQ(line.message.find(secret), std::string::npos) << line.message;
    }
}

TEST(SmtpClientTest, RefusesSettingsAndAddressesThatWouldChangeWhatIsSent) {
    struct Case {
        const char* name;
        // The lambdas in the table capture nothing, so they convert to this plain function
        // pointer. Each one breaks a single thing in otherwise valid input.
        void (*spoil)(SmtpServerSettings&, SmtpMessage&);
        const char* message;
    };
    const Case cases[] = {
        {"host with a path", [](SmtpServerSettings& s, SmtpMessage&) { s.host = "mail.test/../x"; }, "is not a host name"},
        {"host with a login", [](SmtpServerSettings& s, SmtpMessage&) { s.host = "me@mail.test"; }, "is not a host name"},
        {"empty host", [](SmtpServerSettings& s, SmtpMessage&) { s.host = ""; }, "the SMTP server \"\" is not a host name"},
        {"port 0", [](SmtpServerSettings& s, SmtpMessage&) { s.port = 0; }, "the SMTP port 0 is not a port"},
        {"no timeout", [](SmtpServerSettings& s, SmtpMessage&) { s.totalTimeoutSeconds = 0; }, "timeout must be"},
        {"sender with a command", [](SmtpServerSettings&, SmtpMessage& m) { m.from = "a@mail.test>\r\nRCPT TO:<b@x.test"; },
         "the sender address \"a@mail.test>??RCPT TO:<b@x.test\" is not a mail address"},
        {"recipient with a space", [](SmtpServerSettings&, SmtpMessage& m) { m.to = "study @mail.test"; },
         "the recipient address"},
        {"recipient without @", [](SmtpServerSettings&, SmtpMessage& m) { m.to = "study"; }, "the recipient address"},
        {"subject with a header", [](SmtpServerSettings&, SmtpMessage& m) { m.subject = "Data\r\nBcc: x@y.test"; },
         "holds a line break"},
        {"attachment name with a quote",
         [](SmtpServerSettings&, SmtpMessage& m) { m.attachments.push_back({"a\".csv", "text/csv", "x"}); },
         "the attachment name"},
    };
    TestCertificates certificates;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No server is started for these cases, so the ArgumentError has to come from the checks
        // in Start and not from a conversation.
        SmtpServerSettings settings = LocalServer(SmtpTestServer::UnusedPort(), certificates);
        SmtpMessage mail = Mail();
        c.spoil(settings, mail);
        SmtpClient client;
        try {
            client.Start(settings, mail);
            ADD_FAILURE() << "started";
        } catch (const ArgumentError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
        // A refused Start leaves the client idle, as if it had not been called.
        EXPECT_EQ(client.GetStatus(), SmtpClient::Status::Idle);
    }
}

TEST(SmtpClientTest, OneSendAtATimeAndCancelLetsTheNextOneStart) {
    TestCertificates certificates;
    SmtpTestServer silent("silent", certificates.serverCert, certificates.serverKey, USER, PASSWORD);
    SmtpClient client;
    client.Start(LocalServer(silent.Port(), certificates), Mail());
    EXPECT_EQ(client.Poll(), SmtpClient::Status::Sending);
    // The second Start is refused while the first send is still under way; it neither queues nor
    // replaces it.
    EXPECT_THROW(client.Start(LocalServer(silent.Port(), certificates), Mail()), InvalidOperationError);
    // Closing the silent connection does not wait for the server (the timeout is 20 s).
    const auto before = std::chrono::steady_clock::now();
    client.Cancel();
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(2));
    EXPECT_EQ(client.GetStatus(), SmtpClient::Status::Idle);

    // The cancelled client is used again on purpose: a send after Cancel must go through
    // completely, and exactly one mail must arrive.
    SmtpTestServer server("normal", certificates.serverCert, certificates.serverKey, USER, PASSWORD);
    client.Start(LocalServer(server.Port(), certificates), Mail());
    EXPECT_EQ(PollToEnd(client), SmtpClient::Status::Sent) << client.ErrorText();
    EXPECT_EQ(server.Mails().size(), 1u);
}

TEST(SmtpClientTest, AnAttachmentThatCannotBeReadNamesTheFile) {
    testsupport::TempFolder folder;
    try {
        SmtpAttachment::FromFile(folder / "missing.csv", "text/csv");
        ADD_FAILURE() << "read";
    } catch (const InvalidOperationError& error) {
        // The colon and space at the end of the expected text require that the message goes on
        // after the path, where the reason belongs.
        EXPECT_NE(std::string(error.what()).find("cannot read " + (folder / "missing.csv").string() + ": "),
                  std::string::npos)
            << error.what();
    }
    testsupport::TempFolder::Write(folder / "data.csv", "a,b\n");
    const SmtpAttachment attachment = SmtpAttachment::FromFile(folder / "data.csv", "text/csv");
    // The attachment takes only the last part of the path as its name, so the local folder is not
    // sent along.
    EXPECT_EQ(attachment.fileName, "data.csv");
    EXPECT_EQ(attachment.bytes, "a,b\n");
}

}  // namespace
}  // namespace engine
