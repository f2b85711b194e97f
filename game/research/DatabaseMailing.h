#pragma once
// The sync screen's behaviour: exports the questions table to a CSV file in the app data folder,
// mails it to the study, remembers the local time of the last mail that went out under "lastSync",
// empties the table of the rows it sent and deletes the file again. It tries once when it starts,
// then on every physics step while IsReady and until a mail has gone out in this run; the update
// button calls Sync.
//
// A sync spans frames: Sync exports and starts the send on the Mailing behaviour of this object
// (added when there is none), and the outcome, the table's clean-up and the file's deletion follow
// in a later frame. While one runs, Sync does nothing. Switching this behaviour or its object off
// abandons a sync under way: the mail is not sent, nothing is deleted from the table and the file
// is removed.
//
// The sender, the recipient and the SMTP login come from the mail settings (MailSettings), which
// replace whatever the scene holds in those four fields; sending needs both _sendMail and the
// settings' sendMail. Settings that cannot be read are an error in the log and switch sending off.
// Neither the login nor the addresses are ever logged.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/data/FieldVisitor.h"
#include "engine/ui/Text.h"
#include "engine/widgets/Button.h"
#include "game/research/Mailing.h"

class QuestionTable;

class DatabaseMailing : public engine::Behaviour {
public:
    using LocalTime = std::chrono::local_seconds;

    static constexpr const char* KEY_LASTSYNC = "lastSync";
    static constexpr const char* MAIL_SUBJECT = "[PELLARO] Crossway Data";
    // Real seconds the automatic check waits after a mail that did not go out, so a server that
    // refuses (a wrong password, say) is not asked again every physics step; the button still works.
    static constexpr double RETRY_AFTER_FAILURE_SECONDS = 300;
    // The value of lastSync before the first mail is known.
    static constexpr LocalTime MIN_DATE = std::chrono::local_days{std::chrono::year{1} / 1 / 1};

    int minHoursBetweenSync = 24;
    bool alwaysAllowButton = false;
    bool clearQuestionsAfterSend = true;
    std::string databaseName = "pellaro.sqlite";
    engine::Ref<engine::Button> updateButton;
    engine::Ref<engine::Text> updateText;
    // Optional: one plain line on what the screen is doing (sending off, nothing to send, sending,
    // sent, not sent), for the teacher or researcher holding the device.
    engine::Ref<engine::Text> statusText;

    static constexpr const char* STATUS_OFF = "Sending is off on this device. The study's mail settings turn it on.";
    static constexpr const char* STATUS_NOTHING = "There are no answers to send.";
    static constexpr const char* STATUS_SENDING = "Sending the answers...";
    static constexpr const char* STATUS_SENT = "The answers were sent.";
    static constexpr const char* STATUS_FAILED = "The answers could not be sent. They stay on this device and are sent later.";

    // The last mail that went out, in local time; MIN_DATE until known. Per run of the app.
    static LocalTime lastSync;
    // Whether a mail went out in this run of the app.
    static bool submitted;

    DatabaseMailing();
    ~DatabaseMailing() override;

    // The local wall clock, to the second; tests set another.
    std::function<LocalTime()> LocalNow = CurrentLocalTime;

    // False (and the label's "No Internet" line) while the network is unreachable; otherwise whether
    // no mail is known yet or minHoursBetweenSync hours have passed since the last one.
    bool IsReady();
    // Starts an export and its mail when sending is on, no sync runs, and the table has rows.
    // Database and file errors while exporting end the sync and go on to the caller.
    void Sync();
    bool IsSyncing() const { return syncing_; }

    // The scene's master switch, for screens built in code; it counts from the next Awake.
    void SetSendMail(bool sendMail) { _sendMail = sendMail; }
    // The switch as the mail settings left it (false from Awake on unless they also send).
    bool SendMail() const { return _sendMail; }

    // "data-<identifier>-<yyyy-MM-dd>.csv", the identifier cleaned to letters, digits, '-' and '_'
    // (anything else becomes '_'; none at all is "unknown").
    static std::string CsvFileName(const std::string& deviceIdentifier, LocalTime date);
    // "yyyy-MM-dd HH:mm:ss", the form of lastSync in the store and on the label ("never" on the
    // label for MIN_DATE).
    static std::string FormatDateTime(LocalTime time);
    // nullopt for text not in that form or not a real date and time.
    static std::optional<LocalTime> ParseDateTime(const std::string& text);
    static LocalTime CurrentLocalTime();
    // Puts both statics back as at process start.
    static void ResetStatics();

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDisable() override;

private:
    void OnMailDone(bool sent);
    void DeleteSentRows();
    void EndSync();
    void ShowLastUpdate(const std::string& suffix = {});
    void ShowStatus(const char* status);

    bool _sendMail = false;
    std::string _fromAddress;
    std::string _toAddress;
    std::string _smtpUsername;
    std::string _smtpPassword;

    engine::Ref<Pellaro::Utils::Mailing> mailing_;
    bool syncing_ = false;
    // Real time before which the automatic check does not start a sync.
    double automaticSyncFrom_ = 0;
    // The sync under way: its open table, its file and the highest id it exported.
    std::unique_ptr<QuestionTable> table_;
    std::filesystem::path csvPath_;
    std::int64_t exportedUpTo_ = 0;
};
