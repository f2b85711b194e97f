/*
 * Exports the questions table to a CSV file, mails it and, if set so, deletes the rows that were
 * sent. Awake loads the mail settings, Start restores the last sync time and tries a sync, and
 * FixedUpdate starts later ones when they are due. Sync leaves its open table, file path and
 * highest row id in members for OnMailDone, which handles the outcome and calls EndSync. While
 * syncing_ is set no second sync starts, and a send that is dropped without an outcome is also
 * cleared up by EndSync.
 */
#include "game/research/DatabaseMailing.h"

#include <cstdio>
#include <ctime>
#include <system_error>
#include <utility>

#include "engine/base/Errors.h"
#include "engine/base/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"
#include "game/research/EmailInfo.h"
#include "game/research/MailSettings.h"
#include "game/research/QuestionTable.h"
#include "game/research/Util.h"

namespace {

using namespace std::chrono;

constexpr const char* LAST_UPDATE = "<b>Last Update:</b>\n";
constexpr const char* NO_INTERNET = "\n<color='red'>No Internet</color>";
constexpr int DELETE_TRIES = 10;
constexpr int DELETE_WAIT_SECONDS = 1;

struct DateAndTime {
    year_month_day date;
    hh_mm_ss<seconds> time;
};

DateAndTime Split(DatabaseMailing::LocalTime time) {
    // floor goes down to midnight even for times before 1970, so the remainder is never negative,
    // which a plain cast would not ensure.
    const local_days day = floor<days>(time);
    return {year_month_day{day}, hh_mm_ss<seconds>{time - day}};
}

std::string FormatDate(DatabaseMailing::LocalTime time) {
    const year_month_day date = Split(time).date;
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return text;
}

bool IsSafeFileNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

// The count read as the text of column 0, as a whole number; nullopt when the text is not one.
std::optional<long long> ParseCount(const std::string& text) {
    long long value = 0;
    int used = 0;
    // %n stores how many characters were read, which exposes trailing text: "12abc" gives 2
    // against a length of 5 and is refused.
    if (std::sscanf(text.c_str(), "%lld%n", &value, &used) != 1 || used != static_cast<int>(text.size())) return std::nullopt;
    return value;
}

}  // namespace

DatabaseMailing::LocalTime DatabaseMailing::lastSync = DatabaseMailing::MIN_DATE;
bool DatabaseMailing::submitted = false;

DatabaseMailing::DatabaseMailing() = default;
DatabaseMailing::~DatabaseMailing() = default;

// The two statics outlive a single behaviour, so once a mail has gone out, submitted also holds
// back the automatic syncs of later instances until this runs.
void DatabaseMailing::ResetStatics() {
    lastSync = MIN_DATE;
    submitted = false;
}

DatabaseMailing::LocalTime DatabaseMailing::CurrentLocalTime() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0, hence the two corrections.
    const local_days day{year{local.tm_year + 1900} / (local.tm_mon + 1) / local.tm_mday};
    return day + hours{local.tm_hour} + minutes{local.tm_min} + seconds{local.tm_sec};
}

std::string DatabaseMailing::FormatDateTime(LocalTime time) {
    const hh_mm_ss<seconds> clock = Split(time).time;
    char text[16];
    std::snprintf(text, sizeof text, " %02ld:%02ld:%02ld", static_cast<long>(clock.hours().count()),
                  static_cast<long>(clock.minutes().count()), static_cast<long>(clock.seconds().count()));
    return FormatDate(time) + text;
}

std::optional<DatabaseMailing::LocalTime> DatabaseMailing::ParseDateTime(const std::string& text) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, used = 0;
    // Six numbers must be read and nothing may follow them, so a date without a time is refused as
    // well.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%n", &y, &mo, &d, &h, &mi, &s, &used) != 6 ||
        used != static_cast<int>(text.size()))
        return std::nullopt;
    const year_month_day date{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
    // ok() rejects days the month does not have, such as 31 April, which would otherwise turn into
    // a date in the next month.
    if (!date.ok() || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59) return std::nullopt;
    return local_days{date} + hours{h} + minutes{mi} + seconds{s};
}

// An identifier "ab:c/1" gives "data-ab_c_1-" followed by the date. The name has no time of day,
// so exports of one device on the same day share it.
std::string DatabaseMailing::CsvFileName(const std::string& deviceIdentifier, LocalTime date) {
    std::string safe = deviceIdentifier;
    for (char& c : safe)
        if (!IsSafeFileNameCharacter(c)) c = '_';
    if (safe.empty()) safe = "unknown";
    return "data-" + safe + "-" + FormatDate(date) + ".csv";
}

void DatabaseMailing::Fields(engine::FieldVisitor& visitor) {
    Behaviour::Fields(visitor);
    visitor.Field("minHoursBetweenSync", minHoursBetweenSync);
    visitor.Field("alwaysAllowButton", alwaysAllowButton);
    visitor.Field("clearQuestionsAfterSend", clearQuestionsAfterSend);
    visitor.Field("databaseName", databaseName);
    visitor.Field("updateButton", updateButton);
    visitor.Field("updateText", updateText);
    visitor.Field("statusText", statusText);
    visitor.Field("_sendMail", _sendMail);
    visitor.Field("_fromAddress", _fromAddress);
    visitor.Field("_toAddress", _toAddress);
    visitor.Field("_smtpUsername", _smtpUsername);
    visitor.Field("_smtpPassword", _smtpPassword);
}

void DatabaseMailing::Awake() {
    mailing_ = Owner().GetComponent<Pellaro::Utils::Mailing>();
    if (!mailing_) mailing_ = &Owner().AddComponent<Pellaro::Utils::Mailing>();

    if (!_smtpUsername.empty() || !_smtpPassword.empty()) {
        engine::Log::Warning(Path() + ": the SMTP login written in the scene is not used; put it in the mail settings (" +
                             Pellaro::Utils::MailSettings::FILE_NAME + " in the app data folder, or CROSSWAY_SMTP_USERNAME and CROSSWAY_SMTP_PASSWORD)");
    }
    Pellaro::Utils::MailSettings settings;
    try {
        settings = Pellaro::Utils::MailSettings::Load(engine::Platform::Current().AppDataPath());
    } catch (const engine::Error& error) {
        // The settings' messages name the file and the field, never a value.
        engine::Log::Error(std::string("The answers are not mailed: ") + error.what());
        settings = Pellaro::Utils::MailSettings{};
    }
    // Mailing needs the switch in the scene and the one in the settings. The addresses and the
    // login below are replaced whatever the scene holds, and this must happen before Start, which
    // reads _sendMail.
    _sendMail = _sendMail && settings.SendMail;
    _fromAddress = settings.FromAddress;
    _toAddress = settings.ToAddress;
    _smtpUsername = settings.SmtpUsername;
    _smtpPassword = settings.SmtpPassword;
    mailing_->Configure(settings);
}

void DatabaseMailing::Start() {
    engine::KeyValueStore& prefs = engine::Platform::Current().Prefs();
    if (const std::string stored = prefs.GetString(KEY_LASTSYNC); !stored.empty()) {
        if (const std::optional<LocalTime> parsed = ParseDateTime(stored)) {
            lastSync = *parsed;
        } else {
            engine::Log::Warning(std::string("The time of the last mail sync under \"") + KEY_LASTSYNC + "\" is \"" +
                                 stored.substr(0, 40) + "\", not yyyy-MM-dd HH:mm:ss; it counts as long ago");
        }
    }
    ShowLastUpdate();
    if (!_sendMail) ShowStatus(STATUS_OFF);
    Sync();
}

void DatabaseMailing::FixedUpdate() {
    // The sender drops a send without its outcome when it is switched off or goes.
    if (syncing_ && (!mailing_ || !mailing_->IsSending())) EndSync();

    const bool ready = !submitted && IsReady();
    // Unscaled time keeps the wait after a failure running while the game is paused or slowed.
    if (_sendMail && ready && !syncing_ && engine::Time::UnscaledTime() >= automaticSyncFrom_) Sync();
    if (updateButton) updateButton->SetInteractable(ready || alwaysAllowButton);
}

// Besides answering, this adds the no-internet note to the update text when the network cannot be
// reached.
bool DatabaseMailing::IsReady() {
    if (!engine::Platform::Current().IsNetworkReachable()) {
        ShowLastUpdate(NO_INTERNET);
        return false;
    }
    // With no stored sync time there is nothing to wait for, so the first mail is due at once.
    if (engine::Platform::Current().Prefs().GetString(KEY_LASTSYNC).empty()) return true;
    // The ratio makes the unit hours with a fraction, so 90 minutes count as 1.5. A clock set back
    // before lastSync gives a negative value, which is not ready for a positive minimum.
    const duration<double, std::ratio<3600>> since = LocalNow() - lastSync;
    return since.count() >= minHoursBetweenSync;
}

// Checks only _sendMail and syncing_ itself; the network and the minimum wait are tested by
// FixedUpdate before it calls this.
void DatabaseMailing::Sync() {
    if (!_sendMail || syncing_) return;
    engine::Platform& platform = engine::Platform::Current();

    auto table = std::make_unique<QuestionTable>(databaseName, false);
    table->Open();
    try {
        Pellaro::SQLite::SQLiteReader count = table->GetNumOfRows();
        // A count that is not a number gives nullopt, which differs from 0, so the export still
        // goes ahead; only a missing result or a real 0 ends the sync here.
        if (!count.Read() || count.FieldCount() == 0 || ParseCount(count.GetString(0)) == 0LL) {
            ShowStatus(STATUS_NOTHING);
            table->Close();
            return;
        }
    } catch (const std::exception&) {
        table->Close();
        return;
    }

    // Rows the questionnaire adds while the mail is on its way are not in this export and stay.
    Pellaro::SQLite::SQLiteReader highest = table->GetDbCommand("SELECT MAX(id) FROM questions").Query();
    // MAX returns one row even for an empty table, but its value is then NULL, hence the IsNull
    // test and the fallback to 0.
    const std::int64_t exportedUpTo = highest.Read() && !highest.IsNull(0) ? highest.GetInt64(0) : 0;

    const LocalTime now = LocalNow();
    const std::string identifier = platform.DeviceUniqueIdentifier();
    const std::filesystem::path path = platform.AppDataPath() / CsvFileName(identifier, now);
    table->SaveTableAsCSV(path);
    std::error_code missing;
    if (!std::filesystem::exists(path, missing)) {
        engine::Log::Error("CSV is not found!");
        table->Close();
        return;
    }

    const Pellaro::Utils::EmailInfo info{MAIL_SUBJECT,
                                         "Unique ID: " + identifier + "\nDevice Model: " + platform.DeviceModel(),
                                         _fromAddress, _toAddress};
    engine::Log::Info("Sending mail with CSV Attachment from " + path.string());
    ShowStatus(STATUS_SENDING);
    // These members must be set before the send starts, because OnMailDone works with them, also
    // when the catch below calls it directly.
    syncing_ = true;
    table_ = std::move(table);
    csvPath_ = path;
    exportedUpTo_ = exportedUpTo;
    try {
        if (!mailing_) throw engine::MissingReferenceError("the Mailing behaviour of '" + Path() + "' is gone");
        mailing_->SendAttachment(info, {_smtpUsername, _smtpPassword}, path.string(),
                                 [this](bool sent) { OnMailDone(sent); });
    } catch (const engine::Error& error) {
        engine::Log::Error(error.what());
        // A send that could not start takes the same path as one that failed, so the file, the
        // table and the retry time are handled in one place.
        OnMailDone(false);
    }
}

void DatabaseMailing::OnMailDone(bool sent) {
    if (sent) {
        submitted = true;
        lastSync = LocalNow();
        engine::Platform::Current().Prefs().SetString(KEY_LASTSYNC, FormatDateTime(lastSync));
        // This needs the table still open, so it has to come before EndSync.
        if (clearQuestionsAfterSend) DeleteSentRows();
        // The recipient comes from the mail settings, which stay out of the log.
        engine::Log::Info("Mail send to the recipient of the mail settings");
        ShowLastUpdate();
        ShowStatus(STATUS_SENT);
    } else {
        engine::Log::Info("Failed to send mail.");
        ShowStatus(STATUS_FAILED);
        automaticSyncFrom_ = engine::Time::UnscaledTime() + RETRY_AFTER_FAILURE_SECONDS;
    }
    StartRoutine(Pellaro::Utils::Util::TryDelete(csvPath_.string(), DELETE_TRIES, DELETE_WAIT_SECONDS));
    // An empty path tells EndSync that the outcome is known; otherwise it would report the sync as
    // abandoned and show the failed status even after a success.
    csvPath_.clear();
    EndSync();
}

// With 40 as the highest exported id, rows 1 to 40 go and a row 41 added during the send stays. A
// database error is only logged, as the mail is already out and the sync still counts as done.
void DatabaseMailing::DeleteSentRows() {
    try {
        table_->OnDatabaseAction.Invoke("Delete the sent rows from questions");
        Pellaro::SQLite::SQLiteStatement command = table_->GetDbCommand("DELETE FROM questions WHERE id <= ?1");
        command.Bind(1, exportedUpTo_);
        command.Run();
    } catch (const engine::DatabaseError& error) {
        engine::Log::Error(std::string("The mailed answers could not be deleted from questions and will be sent again:\n") +
                           error.what());
    }
}

// Ends the sync under way: closes its table and removes a file still left (an abandoned send).
void DatabaseMailing::EndSync() {
    // A path still set here means that OnMailDone did not run for this send.
    if (!csvPath_.empty()) {
        engine::Log::Warning("The mail sync of '" + Path() + "' was abandoned before the mail went out; the answers stay in the table");
        std::error_code error;
        std::filesystem::remove(csvPath_, error);
        if (error) engine::Log::Error("Could not delete " + csvPath_.string() + ": " + error.message());
        csvPath_.clear();
        ShowStatus(STATUS_FAILED);
    }
    if (table_) table_->Close();
    table_.reset();
    syncing_ = false;
}

void DatabaseMailing::OnDisable() {
    if (!syncing_) return;
    // Disabling the sender abandons its send; it may be switched on again for the next one.
    if (mailing_ && mailing_->IsSending()) {
        // The send has to be dropped before EndSync, because a late outcome would find table_
        // already reset, and DeleteSentRows uses it without a check.
        mailing_->SetEnabled(false);
        mailing_->SetEnabled(true);
    }
    EndSync();
}

void DatabaseMailing::ShowLastUpdate(const std::string& suffix) {
    // MIN_DATE marks that no sync is known and is shown as "never" rather than as a date.
    if (updateText) updateText->SetText(LAST_UPDATE + (lastSync == MIN_DATE ? std::string("never") : FormatDateTime(lastSync)) + suffix);
}

void DatabaseMailing::ShowStatus(const char* status) {
    // The text is set only when it differs, so repeating a status does not touch the label.
    if (statusText && statusText->GetText() != status) statusText->SetText(status);
}
