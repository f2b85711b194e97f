/*
 * Checks a mail and its server settings, hands them to libcurl as one non-blocking transfer and
 * steps that transfer until it ends. Start refuses bad values before it builds anything, so a
 * throw leaves the client's earlier status alone; it then fills a Transfer, adopts it and polls
 * once. Poll drives curl and on completion calls Finish, which frees the Transfer and records the
 * outcome. Poll relies on transfer_ being set whenever status_ is Sending. Curl calls back into
 * the Transfer for its sockets, so that object must keep its address until curl has let go of it.
 */
#include "engine/platform/SmtpClient.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>
#include <string_view>
#include <vector>

#include <curl/curl.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include "engine/base/Errors.h"
#include "engine/base/Log.h"
#include "engine/platform/PosixFile.h"

namespace engine {

namespace {

void InitCurlOnce() {
    static std::once_flag once;
    // A throw leaves the flag unset, so the next Start tries the initialisation again.
    std::call_once(once, [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
            throw InvalidOperationError("libcurl could not be initialised; mail cannot be sent");
    });
}

// Control characters shown as '?' so a bad value cannot break the line it is reported in.
std::string Printable(std::string_view text) {
    // At most 80 bytes are shown, which also bounds the lines TraceConversation logs.
    std::string shown(text.substr(0, 80));
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    return shown;
}

bool HasControlCharacter(std::string_view text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return true;
    return false;
}

void CheckHost(const std::string& host) {
    // The empty test comes first because front() needs at least one character.
    bool ok = !host.empty() && host.size() <= 253 && host.front() != '-' && host.front() != '.';
    for (char c : host)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-')) ok = false;
    if (!ok)
        throw ArgumentError("the SMTP server \"" + Printable(host) +
                            "\" is not a host name or IPv4 address (letters, digits, '.' and '-' only)");
}

void CheckAddress(const char* role, const std::string& address) {
    // Finding an '@' also proves the address is not empty, which front() and back() need.
    bool ok = address.find('@') != std::string::npos && address.front() != '@' && address.back() != '@';
    // Start puts the address between '<' and '>' and into a header line, so a bracket or a line
    // break here would change the structure around it.
    for (char c : address)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f || c == '<' || c == '>' || c == '"' || c == ',')
            ok = false;
    if (!ok)
        throw ArgumentError(std::string("the ") + role + " address \"" + Printable(address) +
                            "\" is not a mail address like name@example.org (no spaces, line breaks, quotes, "
                            "commas or angle brackets)");
}

void CheckSeconds(const char* what, double seconds) {
    // The finite test also refuses NaN, which would pass a plain comparison with 0.
    if (!std::isfinite(seconds) || seconds <= 0)
        throw ArgumentError(std::string("the SMTP ") + what + " must be a number of seconds above 0");
}

// "Date: Sat, 26 Dec 2026 21:40:20 +0000", in English whatever the process locale.
std::string DateHeader() {
    static const char* const DAYS[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const MONTHS[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[64];
    std::snprintf(text, sizeof text, "Date: %s, %02d %s %04d %02d:%02d:%02d +0000", DAYS[utc.tm_wday], utc.tm_mday,
                  MONTHS[utc.tm_mon], utc.tm_year + 1900, utc.tm_hour, utc.tm_min, utc.tm_sec);
    return text;
}

// Outgoing commands that carry nothing secret; any other line the client sends is part of a login.
bool IsPlainCommand(std::string_view line) {
    static const char* const PLAIN[] = {"EHLO", "HELO", "STARTTLS", "MAIL", "RCPT", "DATA", "QUIT", "RSET", "NOOP"};
    const std::string_view word = line.substr(0, line.find(' '));
    // Lengths are compared first because word is a view into curl's buffer with no terminator of
    // its own.
    for (const char* command : PLAIN)
        if (word.size() == std::strlen(command) && strncasecmp(word.data(), command, word.size()) == 0) return true;
    return false;
}

int TraceConversation(CURL*, curl_infotype type, char* data, size_t size, void*) {
    const char* mark = nullptr;
    switch (type) {
        case CURLINFO_TEXT: mark = "* "; break;
        case CURLINFO_HEADER_IN: mark = "< "; break;
        case CURLINFO_HEADER_OUT: mark = "> "; break;
        default: return 0;  // the message and the TLS bytes
    }
    std::string_view rest(data, size);
    // One callback can bring several lines, so each is judged by itself; a login line is withheld
    // even when it shares a chunk with a plain command.
    while (!rest.empty()) {
        const size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) continue;
        if (type == CURLINFO_HEADER_OUT && !IsPlainCommand(line))
            Log::Info("SMTP > (login withheld)");
        else
            Log::Info(std::string("SMTP ") + mark + Printable(line));
    }
    return 0;
}

}  // namespace

SmtpAttachment SmtpAttachment::FromFile(const std::filesystem::path& file, std::string contentType) {
    PosixFile in = PosixFile::Open(file, O_RDONLY);
    SmtpAttachment attachment{file.filename().string(), std::move(contentType), {}};
    // Both steps can fail: a directory, for instance, can be opened for reading but not read.
    // Either way the error is held by in, so ErrorText names the right cause.
    if (!in.IsOpen() || !in.ReadAll(attachment.bytes))
        throw InvalidOperationError("cannot read " + file.string() + ": " + in.ErrorText());
    return attachment;
}

// Owns what curl needs for one send. Curl does not copy the two lists or the error buffer, so they
// live here rather than in Start. Any pointer may still be null when Start gives up halfway, which
// the destructor allows for.
struct SmtpClient::Transfer {
    CURLM* multi = nullptr;
    CURL* easy = nullptr;
    curl_mime* mime = nullptr;
    curl_slist* recipients = nullptr;
    curl_slist* headers = nullptr;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    // The sockets curl has open for this transfer.
    std::vector<curl_socket_t> sockets;

    static curl_socket_t OpenSocket(void* self, curlsocktype, curl_sockaddr* address) {
        // Close-on-exec keeps a program started meanwhile from inheriting the connection.
        const curl_socket_t fd = ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
        if (fd != CURL_SOCKET_BAD) static_cast<Transfer*>(self)->sockets.push_back(fd);
        return fd;
    }
    static int CloseSocket(void* self, curl_socket_t fd) {
        // The number is forgotten before the close, because the system may give it to an unrelated
        // file at once and the destructor must not shut that one down.
        std::erase(static_cast<Transfer*>(self)->sockets, fd);
        return ::close(fd);
    }

    ~Transfer() {
        // Closing an SMTP connection, curl sends QUIT and waits for the answer, however long the
        // server takes (a silent one: the whole timeout). The mail is done with or abandoned by
        // now, so the sockets are shut first: curl's QUIT fails at once and nothing waits.
        for (const curl_socket_t fd : sockets) ::shutdown(fd, SHUT_RDWR);
        // The easy handle leaves the multi handle before it is cleaned up, and the mime data and
        // lists are freed only after the handle that refers to them. Cleaning up can still call
        // CloseSocket, which works because sockets is destroyed after this body has run.
        if (multi && easy) curl_multi_remove_handle(multi, easy);
        if (easy) curl_easy_cleanup(easy);
        if (mime) curl_mime_free(mime);
        curl_slist_free_all(recipients);
        curl_slist_free_all(headers);
        if (multi) curl_multi_cleanup(multi);
    }
};

// Constructor and destructor are defined here because unique_ptr needs the complete Transfer to
// delete it.
SmtpClient::SmtpClient() = default;
SmtpClient::~SmtpClient() = default;

void SmtpClient::Start(const SmtpServerSettings& server, const SmtpMessage& message) {
    if (IsSending()) throw InvalidOperationError("SmtpClient.Start: a mail is still being sent");
    CheckHost(server.host);
    if (server.port < 1 || server.port > 65535)
        throw ArgumentError("the SMTP port " + std::to_string(server.port) + " is not a port from 1 to 65535");
    CheckSeconds("connect timeout", server.connectTimeoutSeconds);
    CheckSeconds("timeout", server.totalTimeoutSeconds);
    CheckAddress("sender", message.from);
    CheckAddress("recipient", message.to);
    // The subject becomes part of a header line, where a line break would end the header early.
    if (HasControlCharacter(message.subject))
        throw ArgumentError("the mail subject \"" + Printable(message.subject) + "\" holds a line break");
    for (const SmtpAttachment& attachment : message.attachments)
        if (attachment.fileName.empty() || HasControlCharacter(attachment.fileName) ||
            attachment.fileName.find_first_of("\"\\/") != std::string::npos)
            throw ArgumentError("the attachment name \"" + Printable(attachment.fileName) +
                                "\" cannot be sent (it must not be empty or hold line breaks, quotes or slashes)");
    InitCurlOnce();

    auto transfer = std::make_unique<Transfer>();
    transfer->multi = curl_multi_init();
    transfer->easy = curl_easy_init();
    transfer->mime = transfer->easy ? curl_mime_init(transfer->easy) : nullptr;
    // Throwing from here on is enough to clean up: the local transfer frees whatever was created.
    if (!transfer->multi || !transfer->easy || !transfer->mime)
        throw InvalidOperationError("libcurl could not set up a mail transfer (out of memory?)");
    CURL* easy = transfer->easy;

    const std::string url = "smtp://" + server.host + ":" + std::to_string(server.port);
    // Curl copies string options, so url, from, to and the caller's settings need not outlive
    // Start.
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "smtp");
    // Without TLS the transfer fails instead of continuing in the clear, so the login is not sent
    // unencrypted.
    curl_easy_setopt(easy, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!server.caFile.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, server.caFile.c_str());
    if (!server.userName.empty()) {
        curl_easy_setopt(easy, CURLOPT_USERNAME, server.userName.c_str());
        curl_easy_setopt(easy, CURLOPT_PASSWORD, server.password.c_str());
    }
    // Rounding up keeps tiny values above 0: 0.0004 s becomes 1 ms, whereas cutting off would give
    // 0, which curl reads as its default connect timeout and, for the whole transfer, as no limit.
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(std::ceil(server.connectTimeoutSeconds * 1000)));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(std::ceil(server.totalTimeoutSeconds * 1000)));
    // Keeps curl from using signals for its timeouts, which would affect the whole process.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorBuffer);
    curl_easy_setopt(easy, CURLOPT_OPENSOCKETFUNCTION, Transfer::OpenSocket);
    // The raw pointer stays good when transfer is moved into transfer_, since only the ownership
    // moves.
    curl_easy_setopt(easy, CURLOPT_OPENSOCKETDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_CLOSESOCKETFUNCTION, Transfer::CloseSocket);
    curl_easy_setopt(easy, CURLOPT_CLOSESOCKETDATA, transfer.get());
    if (server.logConversation) {
        curl_easy_setopt(easy, CURLOPT_DEBUGFUNCTION, TraceConversation);
        curl_easy_setopt(easy, CURLOPT_VERBOSE, 1L);
    }

    const std::string from = "<" + message.from + ">";
    const std::string to = "<" + message.to + ">";
    curl_easy_setopt(easy, CURLOPT_MAIL_FROM, from.c_str());
    transfer->recipients = curl_slist_append(nullptr, to.c_str());
    curl_easy_setopt(easy, CURLOPT_MAIL_RCPT, transfer->recipients);

    for (const std::string& header : {DateHeader(), "From: " + from, "To: " + to, "Subject: " + message.subject})
        transfer->headers = curl_slist_append(transfer->headers, header.c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);

    // The text part is added first so that it precedes the attachments. curl_mime_data copies the
    // bytes, so message may be destroyed once Start returns.
    curl_mimepart* text = curl_mime_addpart(transfer->mime);
    curl_mime_data(text, message.body.data(), message.body.size());
    curl_mime_type(text, "text/plain; charset=utf-8");
    curl_mime_encoder(text, "quoted-printable");
    for (const SmtpAttachment& attachment : message.attachments) {
        curl_mimepart* part = curl_mime_addpart(transfer->mime);
        curl_mime_data(part, attachment.bytes.data(), attachment.bytes.size());
        curl_mime_filename(part, attachment.fileName.c_str());
        curl_mime_type(part, attachment.contentType.empty() ? "application/octet-stream" : attachment.contentType.c_str());
        curl_mime_encoder(part, "base64");
    }
    curl_easy_setopt(easy, CURLOPT_MIMEPOST, transfer->mime);

    if (curl_multi_add_handle(transfer->multi, easy) != CURLM_OK)
        throw InvalidOperationError("libcurl could not start the mail transfer");
    transfer_ = std::move(transfer);
    // Must be set before the Poll below, which does nothing unless a send is running. That first
    // step can already fail, so the status may be Failed when Start returns.
    status_ = Status::Sending;
    error_.clear();
    Poll();
}

SmtpClient::Status SmtpClient::Poll() {
    if (!IsSending()) return status_;
    int running = 0;
    const CURLMcode performed = curl_multi_perform(transfer_->multi, &running);
    if (performed != CURLM_OK) {
        Finish(Status::Failed, curl_multi_strerror(performed));
        return status_;
    }
    int left = 0;
    while (CURLMsg* done = curl_multi_info_read(transfer_->multi, &left)) {
        if (done->msg != CURLMSG_DONE) continue;
        const CURLcode result = done->data.result;
        if (result == CURLE_OK) {
            Finish(Status::Sent, {});
        } else {
            // Copied before Finish destroys the buffer. It is preferred because it tells more than
            // the general text for the code, but curl may leave it empty.
            const std::string detail = transfer_->errorBuffer;
            Finish(Status::Failed, detail.empty() ? curl_easy_strerror(result) : detail);
        }
        // Finish has freed the multi handle and emptied transfer_, so asking for another message
        // would go through a null pointer.
        break;
    }
    return status_;
}

// Also resets a finished send: after Sent or Failed the status becomes Idle and the error text is
// dropped.
void SmtpClient::Cancel() {
    transfer_.reset();
    status_ = Status::Idle;
    error_.clear();
}

void SmtpClient::Finish(Status status, std::string error) {
    transfer_.reset();
    status_ = status;
    error_ = std::move(error);
}

}  // namespace engine
