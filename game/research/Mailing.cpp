/*
 * Sends one mail with its attachment as a routine that lives across frames. SendAttachment checks
 * that a send may begin and starts Send, which builds the message, hands it to client_ and polls
 * that once a frame until it stops sending. sending_ is the shared state: it is raised before the
 * routine starts and lowered either at the routine's end or in OnDisable. The server name is empty
 * until Configure or the caller fills it, so that comes before the first send.
 */
#include "game/research/Mailing.h"

#include <filesystem>
#include <utility>

#include "engine/base/Errors.h"
#include "engine/base/Log.h"
#include "engine/core/SceneObject.h"
#include "game/research/MailSettings.h"

namespace Pellaro::Utils {

namespace {

// The match is case-sensitive: answers.csv is text/csv, answers.CSV is application/octet-stream.
std::string ContentType(const std::filesystem::path& file) {
    return file.extension() == ".csv" ? "text/csv" : "application/octet-stream";
}

}  // namespace

// Sender, recipient and login are not copied; they come with each SendAttachment call.
void Mailing::Configure(const MailSettings& settings) {
    SmtpServer = settings.SmtpServer;
    SmtpPort = settings.SmtpPort;
    CaFile = settings.CaFile;
    ConnectTimeoutSeconds = settings.ConnectTimeoutSeconds;
    TimeoutSeconds = settings.TimeoutSeconds;
    LogConversation = settings.LogConversation;
}

void Mailing::SendAttachment(const EmailInfo& info, const SmtpCredentials& credentials,
                             const std::string& attachmentPath, std::function<void(bool sent)> onDone) {
    if (sending_) throw engine::InvalidOperationError("Mailing.SendAttachment: a mail is still being sent from '" + Path() + "'; wait until it is done");
    if (!Owner().ActiveInHierarchy() || IsDestroyPending()) throw engine::InvalidOperationError("Mailing.SendAttachment: '" + Path() + "' is inactive or being destroyed, so it cannot send");
    sending_ = true;
    routine_ = StartRoutine(Send(info, credentials, attachmentPath, std::move(onDone)));
}

// Parameters are taken by value because the routine outlives the call that started it; references
// could dangle after the first co_await.
engine::Routine Mailing::Send(EmailInfo info, SmtpCredentials credentials, std::string attachmentPath,
                              std::function<void(bool)> onDone) {
    engine::SmtpMessage message{info.FromAddress, info.ToAddress, info.Subject, info.Body, {}};
    bool sent = true;
    // With the error code, exists reports a path it cannot check as absent rather than throwing.
    std::error_code missing;
    if (std::filesystem::exists(attachmentPath, missing)) {
        try {
            message.attachments.push_back(engine::SmtpAttachment::FromFile(attachmentPath, ContentType(attachmentPath)));
        } catch (const engine::Error& error) {
            engine::Log::Error(std::string("Failed to attach file: ") + error.what());
            sent = false;
        }
    } else {
        engine::Log::Error("Can not add Attachment. No file at: " + attachmentPath);
    }

    if (sent) {
        engine::SmtpServerSettings server;
        server.host = SmtpServer;
        server.port = SmtpPort;
        server.userName = credentials.UserName;
        server.password = std::move(credentials.Password);
        server.caFile = CaFile;
        server.connectTimeoutSeconds = ConnectTimeoutSeconds;
        server.totalTimeoutSeconds = TimeoutSeconds;
        server.logConversation = LogConversation;
        try {
            client_.Start(server, message);
        } catch (const engine::Error& error) {
            engine::Log::Error(std::string("Failed to send mail: ") + error.what());
            sent = false;
        }
    }
    // The outcome always comes in a later frame than the call, whether the send ran or not.
    co_await engine::NextFrame();
    if (sent) {
        while (client_.Poll() == engine::SmtpClient::Status::Sending) co_await engine::NextFrame();
        sent = client_.GetStatus() == engine::SmtpClient::Status::Sent;
        if (!sent) engine::Log::Error("Failed to send mail: " + client_.ErrorText());
    }
    // Lowered before the callback, so onDone may start the next mail at once.
    sending_ = false;
    if (onDone) onDone(sent);
}

void Mailing::OnDisable() {
    if (!sending_) return;
    // The routine is stopped first, so it cannot go on to report the cancelled send through
    // onDone.
    StopRoutine(routine_);
    client_.Cancel();
    sending_ = false;
    engine::Log::Warning("The mail from '" + Path() + "' was abandoned: its object or the sender was switched off during the send");
}

}  // namespace Pellaro::Utils
