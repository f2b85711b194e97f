/*
 * Checks how mail settings are built from defaults, a JSON file and environment variables, and
 * which inputs are refused. The fixture hands the loader a temporary folder and a lookup into a
 * map, so the real process environment plays no part. A test writes a file, fills the map, or
 * both, and then calls Load for the values or LoadError for the message. Variables are applied
 * over the file, and the error tests also check that messages help the user without repeating a
 * secret.
 */
#include "game/research/MailSettings.h"

#include <gtest/gtest.h>

#include <map>

#include "engine/base/Errors.h"
#include "tests/engine/platform/TempFolder.h"

namespace Pellaro::Utils {
namespace {

namespace fs = std::filesystem;
using engine::testsupport::TempFolder;

// Each test gets its own fixture object, so files and variables from one test cannot reach
// another.
class MailSettingsTest : public ::testing::Test {
protected:
    TempFolder appData;
    std::map<std::string, std::string> variables;

    // The lambda looks in the map at the time of the call, so later changes to variables count. It
    // returns nullopt for an unset name, which keeps that apart from a name set to "". The return
    // type is spelled out because the two returns have different types.
    MailSettings::Environment Environment() {
        return [this](const std::string& name) -> std::optional<std::string> {
            const auto found = variables.find(name);
            if (found == variables.end()) return std::nullopt;
            return found->second;
        };
    }
    MailSettings Load() { return MailSettings::Load(appData.Path(), Environment()); }
    // The message of the error Load throws; "" when it throws none.
    std::string LoadError() {
        // Only engine::Error is caught; another exception escapes and fails the test. An empty
        // result fails the callers' searches too, since no expected fragment is found in "".
        try {
            Load();
        } catch (const engine::Error& error) {
            return error.what();
        }
        return "";
    }
    // An empty file argument means the default name in the app data folder. The mode is set after
    // writing and replaces the old bits, so the process's umask does not affect the result.
    fs::path WriteFile(const std::string& text, fs::perms mode = fs::perms::owner_read | fs::perms::owner_write,
                       const fs::path& file = {}) {
        const fs::path path = file.empty() ? appData / MailSettings::FILE_NAME : file;
        TempFolder::Write(path, text);
        fs::permissions(path, mode);
        return path;
    }
};

TEST_F(MailSettingsTest, WithoutFileOrVariablesSendingIsOff) {
    const MailSettings settings = Load();
    // A missing default file is no error: sending stays off, the port is 587, and the empty Source
    // tells that no file was read.
    EXPECT_FALSE(settings.SendMail);
    EXPECT_EQ(settings.SmtpPort, 587);
    EXPECT_TRUE(settings.Source.empty());
}

TEST_F(MailSettingsTest, ReadsThePrivateFileAndTheVariablesReplaceItsFields) {
    // The text holds a // line, so the reader has to accept comments, which strict JSON does not
    // allow.
    const fs::path file = WriteFile(R"({
        // the study's server
        "sendMail": true, "smtpServer": "smtp.study.test", "smtpPort": 2525,
        "fromAddress": "device@study.test", "toAddress": "data@study.test",
        "smtpUsername": "device", "smtpPassword": "from-file", "caFile": "/etc/study-ca.pem",
        "connectTimeoutSeconds": 7.5, "timeoutSeconds": 30, "logConversation": true })");
    MailSettings settings = Load();
    EXPECT_TRUE(settings.SendMail);
    EXPECT_EQ(settings.SmtpServer, "smtp.study.test");
    EXPECT_EQ(settings.SmtpPort, 2525);
    EXPECT_EQ(settings.FromAddress, "device@study.test");
    EXPECT_EQ(settings.ToAddress, "data@study.test");
    EXPECT_EQ(settings.SmtpUsername, "device");
    EXPECT_EQ(settings.SmtpPassword, "from-file");
    EXPECT_EQ(settings.CaFile, "/etc/study-ca.pem");
    // 7.5, and 0.5 below, are exact in binary, so plain equality works.
    EXPECT_EQ(settings.ConnectTimeoutSeconds, 7.5);
    EXPECT_EQ(settings.TimeoutSeconds, 30);
    EXPECT_TRUE(settings.LogConversation);
    EXPECT_EQ(settings.Source, file);

    // The file is still in place, and each variable differs from its field there, so an ignored
    // variable would show the file's value. The empty CA variable must clear the path, not count
    // as unset; "off" and "0" both mean false.
    variables = {{"CROSSWAY_SMTP_SEND", "off"},          {"CROSSWAY_SMTP_SERVER", "smtp.other.test"},
                 {"CROSSWAY_SMTP_PORT", "587"},          {"CROSSWAY_SMTP_FROM", "a@other.test"},
                 {"CROSSWAY_SMTP_TO", "b@other.test"},   {"CROSSWAY_SMTP_USERNAME", "a"},
                 {"CROSSWAY_SMTP_PASSWORD", "from-env"}, {"CROSSWAY_SMTP_CA_FILE", ""},
                 {"CROSSWAY_SMTP_CONNECT_TIMEOUT", "3"}, {"CROSSWAY_SMTP_TIMEOUT", "0.5"},
                 {"CROSSWAY_SMTP_LOG_CONVERSATION", "0"}};
    settings = Load();
    EXPECT_FALSE(settings.SendMail);
    EXPECT_EQ(settings.SmtpServer, "smtp.other.test");
    EXPECT_EQ(settings.SmtpPort, 587);
    EXPECT_EQ(settings.FromAddress, "a@other.test");
    EXPECT_EQ(settings.ToAddress, "b@other.test");
    EXPECT_EQ(settings.SmtpUsername, "a");
    EXPECT_EQ(settings.SmtpPassword, "from-env");
    EXPECT_EQ(settings.CaFile, "");
    EXPECT_EQ(settings.ConnectTimeoutSeconds, 3);
    EXPECT_EQ(settings.TimeoutSeconds, 0.5);
    EXPECT_FALSE(settings.LogConversation);
}

TEST_F(MailSettingsTest, TheFileVariableNamesAFileOutsideTheAppDataFolder) {
    TempFolder elsewhere;
    // A decoy in the default place: reading it would give the wrong server name.
    WriteFile(R"({"smtpServer": "in-app-data.test"})");
    const fs::path named = WriteFile(R"({"smtpServer": "named.test"})", fs::perms::owner_read, elsewhere / "mail.json");
    variables[MailSettings::FILE_VARIABLE] = named.string();
    EXPECT_EQ(Load().SmtpServer, "named.test");

    // A file that was asked for by name must exist. The decoy is still there, so falling back to
    // it would produce no error and fail this check.
    variables[MailSettings::FILE_VARIABLE] = (elsewhere / "missing.json").string();
    EXPECT_NE(LoadError().find("cannot read the mail settings " + (elsewhere / "missing.json").string() + ": No such file"),
              std::string::npos)
        << LoadError();
}

TEST_F(MailSettingsTest, AFileOtherUsersMayReadOrChangeIsRefused) {
    using fs::perms;
    // Each refused mode adds group or other bits to the owner's read and write. Keeping owner
    // write lets the next pass write the same file again.
    const perms owner = perms::owner_read | perms::owner_write;
    for (const perms mode : {owner | perms::group_read, owner | perms::others_read, owner | perms::group_write,
                             owner | perms::others_write | perms::others_read}) {
        const fs::path file = WriteFile(R"({"smtpPassword": "secret"})", mode);
        const std::string message = LoadError();
        EXPECT_NE(message.find("the mail settings " + file.string() + " hold the SMTP password"), std::string::npos) << message;
        EXPECT_NE(message.find("chmod 600 " + file.string()), std::string::npos) << message;
    }
    // The owner's read bit alone is enough, so the rule concerns other users' access and does not
    // demand exactly 600.
    WriteFile(R"({"smtpPassword": "secret"})", perms::owner_read);
    EXPECT_EQ(Load().SmtpPassword, "secret");
}

TEST_F(MailSettingsTest, ABadValueNamesItsFieldAndNeverQuotesIt) {
    struct Case {
        const char* file;  // nullptr: no file
        std::map<std::string, std::string> variables;
        // A fragment the error must contain; a leading colon marks the cases whose error must
        // begin with the file's path.
        const char* message;
    };
    const std::string file = (appData / MailSettings::FILE_NAME).string();
    // Numbers fail on range (70000 is above 65535, a timeout of 0 is not above 0) and on type:
    // "587" in quotes is refused in the file, though variables arrive as text. The misspelt field
    // and the unclosed string both carry a password, which a message that echoed its input would
    // reveal.
    const Case cases[] = {
        {R"({"smtpPort": 70000})", {}, ": /smtpPort: expected a port number from 1 to 65535"},
        {R"({"smtpPort": "587"})", {}, ": /smtpPort: expected a port number"},
        {R"({"sendMail": "yes"})", {}, ": /sendMail: expected true or false"},
        {R"({"timeoutSeconds": 0})", {}, ": /timeoutSeconds: expected a number of seconds above 0"},
        {R"({"smtpPassword": 12345678})", {}, ": /smtpPassword: expected text"},
        {R"({"smtpPasword": "Kr10-horse"})", {}, ": unknown field \"smtpPasword\" (expected sendMail, smtpServer,"},
        {"{\"smtpPassword\": \"Kr10-horse\n}", {}, ": not valid JSON at line 1, column"},
        {R"(["smtp.study.test"])", {}, ": expected a JSON object of mail settings"},
        {nullptr, {{"CROSSWAY_SMTP_PORT", "five"}}, "CROSSWAY_SMTP_PORT: expected a port number from 1 to 65535"},
        {nullptr, {{"CROSSWAY_SMTP_SEND", "maybe"}}, "CROSSWAY_SMTP_SEND: expected true or false"},
        {nullptr, {{"CROSSWAY_SMTP_TIMEOUT", "-1"}}, "CROSSWAY_SMTP_TIMEOUT: expected a number of seconds above 0"},
        {nullptr, {{"CROSSWAY_SMTP_SEND", "1"}}, "mail sending is on but no smtpServer is set (with CROSSWAY_SMTP_SERVER)"},
        {R"({"sendMail": true, "smtpServer": "s.test", "fromAddress": "a@s.test"})", {},
         "mail sending is on but no toAddress is set (in "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Removes the previous case's file, which a case with no file would otherwise read;
        // removing an absent file is not an error.
        fs::remove(appData / MailSettings::FILE_NAME);
        if (c.file) WriteFile(c.file);
        variables = c.variables;
        const std::string message = LoadError();
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
        // The rfind from position 0 can match just at the start, so 0 means the message begins
        // with the path, as in "<path>: /smtpPort: ...".
        if (c.file && std::string(c.message).front() == ':') {
            EXPECT_EQ(message.rfind(file + ": ", 0), 0u) << message;
        }
        // Checked in every case; the short prefix also catches a password quoted in part.
        EXPECT_EQ(message.find("Kr10"), std::string::npos) << message;
        EXPECT_EQ(message.find("12345678"), std::string::npos) << message;
    }
}

}  // namespace
}  // namespace Pellaro::Utils
