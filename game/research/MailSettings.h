#pragma once
// Where the study's exports are mailed and how. Read from a settings file outside the content pack
// and from the environment, never from the pack: they hold the SMTP password, which is never logged.
//
// The file is the one CROSSWAY_MAIL_SETTINGS names, else "mail.json" in the app data folder when
// there is one. It must be private to its owner (chmod 600): a file other users may read or change is
// refused. It holds one JSON object (comments allowed) with any of these fields:
//   sendMail (false)  smtpServer  smtpPort (587)  fromAddress  toAddress  smtpUsername  smtpPassword
//   caFile ("": the system's authorities)  connectTimeoutSeconds (20)  timeoutSeconds (120)
//   logConversation (false: when true the SMTP exchange is logged, login lines withheld)
// Each environment variable CROSSWAY_SMTP_<NAME> that is set then replaces its field: SEND, SERVER,
// PORT, FROM, TO, USERNAME, PASSWORD, CA_FILE, CONNECT_TIMEOUT, TIMEOUT, LOG_CONVERSATION (flags read
// 1/0, true/false, yes/no, on/off). With neither file nor variables, sending is off.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace Pellaro::Utils {

struct MailSettings {
    static constexpr const char* FILE_NAME = "mail.json";
    static constexpr const char* FILE_VARIABLE = "CROSSWAY_MAIL_SETTINGS";
    static constexpr int SMTP_PORT = 587;

    bool SendMail = false;
    std::string SmtpServer;
    int SmtpPort = SMTP_PORT;
    std::string FromAddress;
    std::string ToAddress;
    std::string SmtpUsername;
    std::string SmtpPassword;
    std::string CaFile;
    double ConnectTimeoutSeconds = 20;
    double TimeoutSeconds = 120;
    bool LogConversation = false;

    // The file the settings were read from; empty when there was none.
    std::filesystem::path Source;

    // The value of a variable, nullopt when it is not set.
    using Environment = std::function<std::optional<std::string>(const std::string& name)>;
    static std::optional<std::string> ProcessEnvironment(const std::string& name);

    // Throws InvalidOperationError when the file cannot be read or others may read it, and
    // ArgumentError for a value that does not fit its field, an unknown field, or sending switched on
    // without a server, sender or recipient; each message names the file or variable and the field.
    static MailSettings Load(const std::filesystem::path& appDataFolder,
                             const Environment& environment = ProcessEnvironment);
};

}  // namespace Pellaro::Utils
