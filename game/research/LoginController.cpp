/*
 * Carries the player from the ID field to the next scene. Enabling attaches a listener to the
 * input field, text changes then decide whether the button can be pressed, and the button goes
 * straight to the success path, which writes the session to the preferences store before it asks
 * for the scene.
 */
#include "game/research/LoginController.h"

#include <algorithm>
#include <ctime>

#include "engine/base/Log.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/SceneManager.h"
#include "engine/math/Guid.h"
#include "engine/platform/Platform.h"

// Clearing the keys here leaves no values of an earlier login in the store until LoginSucceeded
// writes new ones.
void LoginController::Start() {
    _profileTable = std::make_unique<Pellaro::ProfileTable>(_databaseName, _overwritePersistent, false);
    engine::Platform::Current().Prefs().DeleteKeys({KEY_USERID, KEY_SESSIONID, KEY_TIMESTARTED});
}

void LoginController::OnEnable() {
    // OnDisable removes the listener through this reference, so it reaches the field that was
    // subscribed even if _loginInputField has been changed since.
    listenedTo_ = _loginInputField;
    if (engine::InputField* field = listenedTo_.Get()) {
        listener_ = field->onValueChanged.AddListener(*this, [this](const std::string& text) { OnInputFieldChange(text); });
    }
}

void LoginController::OnDisable() {
    if (engine::InputField* field = listenedTo_.Get()) field->onValueChanged.RemoveListener(listener_);
    listenedTo_.Reset();
    listener_ = 0;
}

void LoginController::OnInputFieldChange(const std::string& text) {
    engine::Button* button = _loginButton.Get();
    if (!button) return;
    // A negative length counts as 0; cast directly to size_t it would become a huge number that no
    // text reaches.
    const bool longEnough = Utf16Length(text) >= static_cast<size_t>(std::max(_loginIDLength, 0));
    if (button->Interactable() != longEnough) button->SetInteractable(longEnough);
}

void LoginController::LoginButton() { LoginSucceeded(); }

void LoginController::LoginSucceeded() {
    ShowMessage("Login Succeeded");
    engine::KeyValueStore& prefs = engine::Platform::Current().Prefs();
    prefs.SetString(KEY_USERID, USER_ID);
    prefs.SetString(KEY_SESSIONID, engine::Guid::NewGuid().ToString());
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char started[32] = {};
    std::strftime(started, sizeof started, TIME_FORMAT, &local);
    prefs.SetString(KEY_TIMESTARTED, started);
    engine::Log::Info("Logged in as " + prefs.GetString(KEY_USERID));
    engine::SceneManager::Instance().LoadScene(_nextSceneName);
}

void LoginController::LoginFailed() { ShowMessage("Login Failed"); }

void LoginController::ShowMessage(const char* text) {
    if (engine::Text* label = _loginMessageText.Get()) label->SetText(text);
}

size_t LoginController::Utf16Length(std::string_view text) {
    size_t units = 0;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte & 0xC0) == 0x80) continue;  // a continuation byte
        // A lead byte from 0xF0 up starts a four-byte character, which needs a surrogate pair.
        // "aé😀" is 7 bytes and gives 1 + 1 + 2 = 4 units.
        units += byte >= 0xF0 ? 2 : 1;
    }
    return units;
}

void LoginController::Fields(engine::FieldVisitor& visitor) {
    engine::Behaviour::Fields(visitor);
    visitor.Field("_databaseName", _databaseName);
    visitor.Field("_overwritePersistent", _overwritePersistent);
    visitor.Field("_loginIDLength", _loginIDLength);
    visitor.Field("_nextSceneName", _nextSceneName);
    visitor.Field("_loginInputField", _loginInputField);
    visitor.Field("_loginButton", _loginButton);
    visitor.Field("_loginMessageText", _loginMessageText);
}
