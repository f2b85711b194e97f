#pragma once
// The login screen. At its start it constructs the profile table (which makes the working copy of
// the research database on a fresh install) and deletes the session keys "userId", "sessionId"
// and "timeStarted". The login button is interactive only while the typed ID has at least
// _loginIDLength UTF-16 units; logging in writes the session keys and loads _nextSceneName. The
// typed ID is neither looked up nor stored: every session's user is "pellarofriend".
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/InputField.h"
#include "game/research/ProfileTable.h"

class LoginController : public engine::Behaviour {
public:
    static constexpr const char* KEY_USERID = "userId";
    static constexpr const char* KEY_SESSIONID = "sessionId";
    static constexpr const char* KEY_TIMESTARTED = "timeStarted";
    static constexpr const char* USER_ID = "pellarofriend";
    // Local time, as the login writes it to "timeStarted".
    static constexpr const char* TIME_FORMAT = "%Y-%m-%d %H:%M:%S";

    void OnInputFieldChange(const std::string& text);
    // Wired to the login button.
    void LoginButton();
    // Writes the session keys ("sessionId" a new random GUID) and loads the next scene.
    void LoginSucceeded();
    void LoginFailed();

    // The number of UTF-16 units of UTF-8 text: one per character, two past U+FFFF.
    static size_t Utf16Length(std::string_view text);

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend struct LoginControllerAccess;  // the tests' view of the authored fields

    void ShowMessage(const char* text);

    std::string _databaseName = "<insert name>";
    bool _overwritePersistent = false;
    int _loginIDLength = 7;
    std::string _nextSceneName = "<insert name>";
    engine::Ref<engine::InputField> _loginInputField;
    engine::Ref<engine::Button> _loginButton;
    engine::Ref<engine::Text> _loginMessageText;
    std::unique_ptr<Pellaro::ProfileTable> _profileTable;

    engine::ListenerId listener_ = 0;
    engine::Ref<engine::InputField> listenedTo_;
};
