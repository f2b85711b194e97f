/*
 * Gives mail tests a real SMTP server in a child process, together with the TLS files it needs.
 * TestCertificates writes its keys and certificates through RunProgram, and a test passes one pair
 * of paths to SmtpTestServer. Its constructor returns only once the child has printed its port, so
 * Port can be used at once. The child stores what it receives in a folder shared with the parent,
 * where Mails and ServerLog read it back. Base64 and SecretForms stand apart and give the strings
 * to search logs for.
 */
#pragma once
// The mail tests' server: tests/support/smtp_test_server.py run by Debian's /usr/bin/python3 on
// 127.0.0.1, with certificates made by openssl for the test (a CA, a server certificate it signed,
// one signed by another CA and one for another host name). The server stops when this object goes.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <netinet/in.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/Json.h"
#include "tests/engine/platform/TempFolder.h"

// POSIX leaves it to the program to declare this. It is passed on so that child processes get the
// environment of the test.
extern char** environ;

namespace engine::testsupport {

// Runs a program with its arguments (no shell) and waits for it; throws unless it exits with 0.
inline void RunProgram(const std::vector<std::string>& command, const std::filesystem::path& errors = "/dev/null") {
    // posix_spawn wants an array of char pointers that ends with null. The pointers borrow the
    // strings of command, which live until the function returns.
    std::vector<char*> argv;
    for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    // O_APPEND lets several runs share one log, as the openssl calls below do.
    posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    pid_t pid = -1;
    // posix_spawn does not search PATH, so argv[0] has to be a full path. It returns an error
    // number, with 0 for success.
    const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed) throw std::runtime_error("cannot run " + command[0]);
    int status = 0;
    // A signal can interrupt the wait before the child has ended; only then is it repeated.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // The exit code means something only after a normal exit, so a child ended by a signal is
    // counted as failed first.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(command[0] + " " + command[1] + " failed; see " + errors.string());
}

// Standard base64 with padding, to look for encoded credentials in logs.
inline std::string Base64(std::string_view bytes) {
    static const char* const ALPHABET = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        // Three bytes fill 24 bits, read out as four groups of 6. The casts keep bytes above 127
        // from being sign-extended over their neighbours. For "Ma" the value is 0x4D6100, the
        // groups are 19, 22 and 4, and the missing third byte gives '=': "TWE=".
        unsigned value = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) value |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) value |= static_cast<unsigned char>(bytes[i + 2]);
        out += ALPHABET[(value >> 18) & 63];
        out += ALPHABET[(value >> 12) & 63];
        out += i + 1 < bytes.size() ? ALPHABET[(value >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? ALPHABET[value & 63] : '=';
    }
    return out;
}

// The forms of a password that must never reach a log: as it is, in base64, and inside an AUTH PLAIN
// or AUTH LOGIN exchange.
inline std::vector<std::string> SecretForms(const std::string& user, const std::string& password) {
    // AUTH PLAIN encodes identity, NUL, user, NUL, password in one piece, so the base64 of the
    // password alone would not be found in it. The identity may be empty or repeat the user, hence
    // two forms. LOGIN sends the password encoded by itself.
    return {password, Base64(password), Base64(std::string(1, '\0') + user + '\0' + password),
            Base64(user + '\0' + user + '\0' + password)};
}

class TestCertificates {
public:
    // Declared first because the paths below are built from it, and members are initialised in the
    // order of declaration.
    TempFolder folder;
    std::filesystem::path caFile = folder / "ca.pem";             // the CA the client trusts
    std::filesystem::path serverCert = folder / "server.pem";     // 127.0.0.1, signed by that CA
    std::filesystem::path serverKey = folder / "server.key";
    std::filesystem::path untrustedCert = folder / "untrusted.pem";  // 127.0.0.1, another CA
    std::filesystem::path untrustedKey = folder / "untrusted.key";
    std::filesystem::path otherNameCert = folder / "other-name.pem";  // other.example, the trusted CA
    std::filesystem::path otherNameKey = folder / "other-name.key";

    // The authorities must come first, as signing reads their certificate and key. The untrusted
    // and the other-name certificate each differ from the good one in a single point, the signer
    // or the host name, so a refusal can be traced to that point.
    TestCertificates() {
        MakeAuthority("ca");
        MakeAuthority("other-ca");
        MakeServer("server", "ca", "IP:127.0.0.1");
        MakeServer("untrusted", "other-ca", "IP:127.0.0.1");
        MakeServer("other-name", "ca", "DNS:other.example");
    }

private:
    static constexpr const char* OPENSSL = "/usr/bin/openssl";
    std::string At(const std::string& name) const { return (folder / name).string(); }

    // Makes a self-signed certificate and its key. With -nodes the key is stored without a
    // passphrase, so nothing stops to ask for one.
    void MakeAuthority(const std::string& name) {
        RunProgram({OPENSSL, "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                    "-keyout", At(name + ".key"), "-out", At(name + ".pem"), "-days", "2", "-subj",
                    "/CN=Crossway test " + name},
                   folder / "openssl.log");
    }
    void MakeServer(const std::string& name, const std::string& authority, const std::string& altName) {
        RunProgram({OPENSSL, "req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout",
                    At(name + ".key"), "-out", At(name + ".csr"), "-subj", "/CN=" + altName.substr(altName.find(':') + 1),
                    "-addext", "subjectAltName=" + altName},
                   folder / "openssl.log");
        // Signing a request drops its extensions unless they are copied, and without
        // -copy_extensions the certificate would lack the subjectAltName that clients compare with
        // the host.
        RunProgram({OPENSSL, "x509", "-req", "-in", At(name + ".csr"), "-CA", At(authority + ".pem"), "-CAkey",
                    At(authority + ".key"), "-CAcreateserial", "-out", At(name + ".pem"), "-days", "2",
                    "-copy_extensions", "copy"},
                   folder / "openssl.log");
    }
};

struct ReceivedMail {
    nlohmann::json record;  // mailFrom, rcptTo, login, subject, from, to, body, attachments
    std::string raw;        // the message as the server received it
    // Entry k holds the content of record["attachments"][k].
    std::vector<std::string> attachmentBytes;
};

// Owns the child process and the write end of its stdin, which is why it cannot be copied: two
// destructors would close and stop the same ones.
class SmtpTestServer {
public:
    // Modes of the script: "normal", "no-starttls", "silent", "drop-data".
    SmtpTestServer(const std::string& mode, const std::filesystem::path& cert, const std::filesystem::path& key,
                   const std::string& user, const std::string& password) {
        const std::string script =
            (std::filesystem::path(CROSSWAY_CONTENT_DIR).parent_path() / "tests/support/smtp_test_server.py").string();
        std::vector<std::string> command = {"/usr/bin/python3", script, "--mode=" + mode, "--cert=" + cert.string(),
                                            "--key=" + key.string(), "--user=" + user, "--password=" + password,
                                            "--out=" + out_.Path().string()};
        std::vector<char*> argv;
        for (std::string& word : command) argv.push_back(word.data());
        argv.push_back(nullptr);
        int input[2], output[2];
        // The child reads from input and writes to output. O_CLOEXEC closes the original
        // descriptors in the child, while the copies made by adddup2 stay open. Otherwise the
        // child would hold a write end of its own stdin and could not see it close.
        if (pipe2(input, O_CLOEXEC) != 0 || pipe2(output, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, input[0], 0);
        posix_spawn_file_actions_adddup2(&actions, output[1], 1);
        posix_spawn_file_actions_addopen(&actions, 2, (out_ / "server.log").c_str(), O_WRONLY | O_CREAT, 0600);
        const int failed = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
        // The parent then closes the two ends the child uses. If it kept output[1], a child that
        // ended early would not show up as end of file in ReadReadyLine.
        posix_spawn_file_actions_destroy(&actions);
        ::close(input[0]);
        ::close(output[1]);
        stdin_ = input[1];
        if (failed) {
            ::close(output[0]);
            throw std::runtime_error("cannot run /usr/bin/python3 for the test mail server");
        }
        // Blocks until the child reports its port, so no test connects too early. The pipe is
        // needed for this one line only.
        port_ = ReadReadyLine(output[0]);
        ::close(output[0]);
        if (port_ <= 0) throw std::runtime_error("the test mail server did not start: " + ServerLog());
    }
    // The child is told to stop and then waited for, so no zombie remains. Members are destroyed
    // after this body, so the child has ended before out_ goes.
    ~SmtpTestServer() {
        if (stdin_ >= 0) ::close(stdin_);
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            int status = 0;
            while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
            }
        }
    }
    SmtpTestServer(const SmtpTestServer&) = delete;
    SmtpTestServer& operator=(const SmtpTestServer&) = delete;

    int Port() const { return port_; }
    // Gives an empty string while there is no log; with the error_code, exists does not throw.
    std::string ServerLog() const {
        std::error_code missing;
        return std::filesystem::exists(out_ / "server.log", missing) ? TempFolder::Read(out_ / "server.log") : "";
    }

    // The mails received so far, in the order they came.
    std::vector<ReceivedMail> Mails() const {
        std::vector<ReceivedMail> mails;
        // Files are numbered from 1 and the loop stops at the first number without a .json file.
        // Attachment parts count from 0, so the first part of the first mail is mail-1.part-0.
        for (int n = 1; std::filesystem::exists(out_ / ("mail-" + std::to_string(n) + ".json")); ++n) {
            const std::string stem = "mail-" + std::to_string(n);
            ReceivedMail mail;
            mail.record = nlohmann::json::parse(TempFolder::Read(out_ / (stem + ".json")));
            mail.raw = TempFolder::Read(out_ / (stem + ".eml"));
            for (size_t k = 0; k < mail.record["attachments"].size(); ++k)
                mail.attachmentBytes.push_back(TempFolder::Read(out_ / (stem + ".part-" + std::to_string(k))));
            mails.push_back(std::move(mail));
        }
        return mails;
    }

    // A loopback port nothing listens on (it was free a moment ago).
    static int UnusedPort() {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        // The port stays 0 from the initialisation, which asks the system to pick a free one;
        // getsockname then tells which it was.
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            throw std::runtime_error("cannot find a free port");
        ::close(fd);
        return ntohs(address.sin_port);
    }

private:
    // Returns the port, or -1 if the child closes its output, stays silent or prints something
    // else. The 20 seconds apply to each wait, not to the whole line.
    static int ReadReadyLine(int fd) {
        std::string line;
        pollfd waiting{fd, POLLIN, 0};
        // A read may deliver only part of the line, so pieces are collected until the newline
        // arrives.
        while (line.find('\n') == std::string::npos && ::poll(&waiting, 1, 20000) > 0) {
            char buffer[64];
            const ssize_t got = ::read(fd, buffer, sizeof buffer);
            if (got <= 0) break;
            line.append(buffer, static_cast<size_t>(got));
        }
        if (line.rfind("READY ", 0) != 0) return -1;
        // Skips the six characters of "READY ". From "READY 2525" and a newline, stoi reads 2525
        // and stops at the newline.
        return std::stoi(line.substr(6));
    }

    TempFolder out_;
    // -1 marks a process, descriptor or port that is not there yet; the destructor checks the
    // first two before using them.
    pid_t pid_ = -1;
    int stdin_ = -1;
    int port_ = -1;
};

}  // namespace engine::testsupport
