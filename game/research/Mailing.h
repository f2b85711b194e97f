#pragma once
// The study's mail sender: one mail at a time, with an attachment, to the study's SMTP server over
// STARTTLS with a login. A send never holds the frame: SendAttachment starts it and a routine on
// this behaviour moves it on once a frame; onDone learns the outcome in a later frame.
//
// Log, in this order: "Can not add Attachment. No file at: <path>" (an error; the mail goes out
// without it) or "Failed to attach file: <reason>" (an error; no mail), then on a failed send
// "Failed to send mail: <reason>" (an error; curl's words for a login, TLS, certificate, connection
// or timeout failure). The password is never logged.
#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/platform/SmtpClient.h"
#include "game/research/EmailInfo.h"

namespace Pellaro::Utils {

struct MailSettings;

struct SmtpCredentials {
    std::string UserName;
    std::string Password;
};

class Mailing : public engine::Behaviour {
public:
    static constexpr int SMTP_PORT = 587;

    // The server side of a send; Configure copies them from the mail settings.
    std::string SmtpServer;
    int SmtpPort = SMTP_PORT;
    std::string CaFile;  // "": the system's authorities
    double ConnectTimeoutSeconds = 20;
    double TimeoutSeconds = 120;
    bool LogConversation = false;

    void Configure(const MailSettings& settings);

    // Starts mailing info with the file at attachmentPath attached. onDone(sent) is called once, in a
    // later frame, with true when the server took the mail. Throws InvalidOperationError while a mail
    // is being sent or when this behaviour's object is inactive. Disabling this behaviour, or deactivating
    // or destroying its object, abandons the send (a warning), and onDone is not called.
    void SendAttachment(const EmailInfo& info, const SmtpCredentials& credentials, const std::string& attachmentPath,
                        std::function<void(bool sent)> onDone);
    bool IsSending() const { return sending_; }

protected:
    void OnDisable() override;

private:
    engine::Routine Send(EmailInfo info, SmtpCredentials credentials, std::string attachmentPath,
                         std::function<void(bool)> onDone);

    engine::SmtpClient client_;
    engine::RoutineHandle routine_;
    bool sending_ = false;
};

}  // namespace Pellaro::Utils
