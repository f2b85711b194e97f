/*
 * Builds the mail settings in layers: the defaults of a fresh MailSettings, then a JSON file, then
 * environment variables, so a variable wins over the file. One table ties each JSON key and
 * variable name to a member, and both sources pass through Apply, which checks a value by its
 * member's type. Load throws at the first value that does not fit, and checks that sending has
 * what it needs only once the layers are merged.
 */
#include "game/research/MailSettings.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <variant>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/base/Errors.h"
#include "engine/platform/Json.h"

namespace Pellaro::Utils {

namespace {

// Kinds follow the member's type: bool a flag, string text, int the port, double seconds.
using Member = std::variant<bool MailSettings::*, std::string MailSettings::*, int MailSettings::*,
                            double MailSettings::*>;

// One setting: its JSON key, its environment variable and the member both of them fill. The
// member's type selects the check in Apply and the conversion in FromVariable.
struct Field {
    const char* key;
    const char* variable;
    Member member;
};

// Load picks the server and the two addresses out of this table by position (1, 3 and 4), so
// inserting or moving a row above them means changing those indexes too.
const Field FIELDS[] = {
    {"sendMail", "CROSSWAY_SMTP_SEND", &MailSettings::SendMail},
    {"smtpServer", "CROSSWAY_SMTP_SERVER", &MailSettings::SmtpServer},
    {"smtpPort", "CROSSWAY_SMTP_PORT", &MailSettings::SmtpPort},
    {"fromAddress", "CROSSWAY_SMTP_FROM", &MailSettings::FromAddress},
    {"toAddress", "CROSSWAY_SMTP_TO", &MailSettings::ToAddress},
    {"smtpUsername", "CROSSWAY_SMTP_USERNAME", &MailSettings::SmtpUsername},
    {"smtpPassword", "CROSSWAY_SMTP_PASSWORD", &MailSettings::SmtpPassword},
    {"caFile", "CROSSWAY_SMTP_CA_FILE", &MailSettings::CaFile},
    {"connectTimeoutSeconds", "CROSSWAY_SMTP_CONNECT_TIMEOUT", &MailSettings::ConnectTimeoutSeconds},
    {"timeoutSeconds", "CROSSWAY_SMTP_TIMEOUT", &MailSettings::TimeoutSeconds},
    {"logConversation", "CROSSWAY_SMTP_LOG_CONVERSATION", &MailSettings::LogConversation},
};

std::string FieldNames() {
    std::string names;
    for (const Field& field : FIELDS) names += std::string(names.empty() ? "" : ", ") + field.key;
    return names;
}

// Values are never quoted in messages: one of them is the password.
void Apply(MailSettings& settings, const Field& field, const nlohmann::json& value, const std::string& where) {
    std::visit(
        [&](auto member) {
            using T = std::remove_reference_t<decltype(settings.*member)>;
            if constexpr (std::is_same_v<T, bool>) {
                if (!value.is_boolean()) throw engine::ArgumentError(where + ": expected true or false");
                settings.*member = value.get<bool>();
            } else if constexpr (std::is_same_v<T, std::string>) {
                if (!value.is_string()) throw engine::ArgumentError(where + ": expected text");
                settings.*member = value.get<std::string>();
            } else if constexpr (std::is_same_v<T, int>) {
                // The type test comes first because get on text would throw the JSON library's own
                // exception. 1 and 65535 pass; 0, 65536 and the fraction form 25.0 are refused.
                if (!value.is_number_integer() || value.get<long long>() < 1 || value.get<long long>() > 65535)
                    throw engine::ArgumentError(where + ": expected a port number from 1 to 65535");
                settings.*member = value.get<int>();
            } else {
                // Whole numbers pass as well as fractions. The finite test matters for variables,
                // since from_chars reads "inf" and "nan" as doubles and a NaN would slip past the
                // comparison with 0.
                if (!value.is_number() || !std::isfinite(value.get<double>()) || value.get<double>() <= 0)
                    throw engine::ArgumentError(where + ": expected a number of seconds above 0");
                settings.*member = value.get<double>();
            }
        },
        field.member);
}

// A variable's text as the JSON value its field takes; text that is no such value stays text, so
// Apply names what was expected.
nlohmann::json FromVariable(const Field& field, const std::string& text) {
    if (std::holds_alternative<bool MailSettings::*>(field.member)) {
        // The match is exact: "True" or "1 " fits neither list, stays text and is then refused by
        // Apply.
        for (const char* yes : {"1", "true", "yes", "on"})
            if (text == yes) return true;
        for (const char* no : {"0", "false", "no", "off"})
            if (text == no) return false;
    } else if (std::holds_alternative<int MailSettings::*>(field.member)) {
        long long number = 0;
        // from_chars stops at the first character that does not fit, so the comparison of end with
        // the text's end is what turns down "25x". An overflowing number sets error instead.
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
        if (error == std::errc() && end == text.data() + text.size()) return number;
    } else if (std::holds_alternative<double MailSettings::*>(field.member)) {
        double number = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
        if (error == std::errc() && end == text.data() + text.size()) return number;
    }
    return text;
}

// The checks and the reads use one descriptor, so the file whose mode was checked is the file that
// is read, even if the path is replaced in between.
std::string ReadPrivateFile(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw engine::InvalidOperationError("cannot read the mail settings " + file.string() + ": " + std::strerror(errno));
    struct stat info {};
    std::string text;
    std::string problem;
    if (::fstat(fd, &info) != 0) {
        problem = std::strerror(errno);
    } else if (!S_ISREG(info.st_mode)) {
        problem = "it is not a file";
    } else if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        // One access bit for group or others is enough to get here: 0644 and 0640 do, 0600 and
        // 0400 do not. The mask drops the file type and keeps the permission, setuid, setgid and
        // sticky bits.
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(info.st_mode & 07777));
        ::close(fd);
        throw engine::InvalidOperationError("the mail settings " + file.string() + " hold the SMTP password but other users may read or change them (mode " + mode + "); make the file private with: chmod 600 " + file.string());
    } else {
        char buffer[4096];
        for (;;) {
            const ssize_t got = ::read(fd, buffer, sizeof buffer);
            // A read interrupted by a signal is repeated. The end of the file leaves problem
            // empty, while an error is kept as text before close can change errno, and is thrown
            // after it.
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) problem = std::strerror(errno);
            if (got <= 0) break;
            text.append(buffer, static_cast<size_t>(got));
        }
    }
    ::close(fd);
    if (!problem.empty()) throw engine::InvalidOperationError("cannot read the mail settings " + file.string() + ": " + problem);
    return text;
}

// Line and column of a byte offset, counted from 1.
std::string Position(const std::string& text, size_t byte) {
    size_t line = 1, column = 1;
    for (size_t i = 0; i + 1 < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

void ReadFile(MailSettings& settings, const std::filesystem::path& file) {
    const std::string text = ReadPrivateFile(file);
    nlohmann::json root;
    try {
        root = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/true, /*ignore_comments=*/true);
    } catch (const nlohmann::json::parse_error& error) {
        // nlohmann's own text quotes what it read, which may be the password.
        throw engine::ArgumentError(file.string() + ": not valid JSON at " + Position(text, error.byte));
    }
    if (!root.is_object()) throw engine::ArgumentError(file.string() + ": expected a JSON object of mail settings");
    for (const auto& [key, value] : root.items()) {
        const Field* field = nullptr;
        for (const Field& candidate : FIELDS)
            if (key == candidate.key) field = &candidate;
        // An unknown key stops the load, so a misspelled one cannot quietly leave a default in
        // force.
        if (!field)
            throw engine::ArgumentError(file.string() + ": unknown field \"" + key.substr(0, 60) + "\" (expected " + FieldNames() + ")");
        Apply(settings, *field, value, file.string() + ": /" + key);
    }
    // Load takes an empty Source to mean that no file was read, and then names only the variable
    // in its error.
    settings.Source = file;
}

}  // namespace

// Keeps a variable that is not set (nullopt) apart from one set to nothing (an empty string); Load
// treats the two differently for the fields.
std::optional<std::string> MailSettings::ProcessEnvironment(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    if (!value) return std::nullopt;
    return std::string(value);
}

MailSettings MailSettings::Load(const std::filesystem::path& appDataFolder, const Environment& environment) {
    MailSettings settings;
    // A file named by the variable has to exist, because ReadFile throws when it cannot open it;
    // the one in the app data folder is optional. An empty name counts as none.
    if (const auto named = environment(FILE_VARIABLE); named && !named->empty()) {
        ReadFile(settings, *named);
    } else {
        std::error_code ignored;
        const std::filesystem::path file = appDataFolder / FILE_NAME;
        // With an error code, exists returns false instead of throwing, so a path that cannot be
        // examined is treated like an absent file.
        if (std::filesystem::exists(file, ignored)) ReadFile(settings, file);
    }
    // A variable that is set but empty still applies: it blanks a text setting from the file, and
    // is refused for a flag, the port or a number of seconds.
    for (const Field& field : FIELDS)
        if (const auto text = environment(field.variable)) Apply(settings, field, FromVariable(field, *text), field.variable);

    // Checked after the merge, so a server from the file and a recipient from a variable satisfy
    // it together. With sending off, all three may stay empty.
    if (settings.SendMail) {
        const std::string from = settings.Source.empty() ? "" : "in " + settings.Source.string() + " or ";
        const std::pair<const std::string*, const Field*> required[] = {
            {&settings.SmtpServer, &FIELDS[1]}, {&settings.FromAddress, &FIELDS[3]}, {&settings.ToAddress, &FIELDS[4]}};
        for (const auto& [value, field] : required)
            if (value->empty())
                throw engine::ArgumentError(std::string("mail sending is on but no ") + field->key + " is set (" + from +
                                            "with " + field->variable + ")");
    }
    return settings;
}

}  // namespace Pellaro::Utils
