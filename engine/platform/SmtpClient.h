#pragma once
// Sends one mail at a time over SMTP with libcurl's multi interface, on the calling thread: Start
// sets the transfer up and Poll, called once a frame, moves it on as far as it can without waiting,
// so a slow or silent server never holds a frame. The connection must switch to TLS with STARTTLS
// (a server that does not offer it is refused), the server's certificate is checked against the CA
// file and must name the host connected to. The connection is closed when the send ends.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct SmtpServerSettings {
    static constexpr int SUBMISSION_PORT = 587;

    // A host name or an IPv4 address (letters, digits, '.' and '-').
    std::string host;
    int port = SUBMISSION_PORT;
    // Empty: no login.
    std::string userName;
    std::string password;
    // PEM file of the authorities the server's certificate must come from; empty: the system's.
    std::filesystem::path caFile;
    // From the connect until the server has greeted us; and for the whole send. Seconds, above 0.
    double connectTimeoutSeconds = 20;
    double totalTimeoutSeconds = 120;
    // Writes the SMTP conversation to the log at Info. Lines that carry the login are replaced by
    // "> (login withheld)"; the message itself is not written.
    bool logConversation = false;
};

struct SmtpAttachment {
    std::string fileName;
    std::string contentType;
    std::string bytes;

    // The whole file, named after its file name part. Throws InvalidOperationError naming the file
    // and the OS reason when it cannot be read.
    static SmtpAttachment FromFile(const std::filesystem::path& file, std::string contentType);
};

struct SmtpMessage {
    std::string from;  // mail addresses, as "name@example.org"
    std::string to;
    std::string subject;
    std::string body;  // UTF-8 text
    std::vector<SmtpAttachment> attachments;
};

class SmtpClient {
public:
    enum class Status { Idle, Sending, Sent, Failed };

    SmtpClient();
    // Abandons a send still running.
    ~SmtpClient();
    SmtpClient(const SmtpClient&) = delete;
    SmtpClient& operator=(const SmtpClient&) = delete;

    // Begins a send and makes its first move. Throws InvalidOperationError while a send runs, and
    // ArgumentError naming the setting or address that cannot be used (a host that is not a host
    // name, an address with spaces or line breaks, a timeout that is not above 0).
    void Start(const SmtpServerSettings& server, const SmtpMessage& message);
    // Moves a running send on without waiting and returns the status after it.
    Status Poll();
    Status GetStatus() const { return status_; }
    bool IsSending() const { return status_ == Status::Sending; }
    // Why the last send failed, in curl's words (e.g. "Login denied"); empty otherwise.
    const std::string& ErrorText() const { return error_; }
    // Abandons a running send (the status goes back to Idle).
    void Cancel();

private:
    struct Transfer;
    void Finish(Status status, std::string error);

    std::unique_ptr<Transfer> transfer_;
    Status status_ = Status::Idle;
    std::string error_;
};

}  // namespace engine
