/*
 * Button presses and toggle events become calls on a Settings object that OnEnable builds afresh;
 * Awake only wires the toggles, so settings_ is empty until the first enable. Volume buttons go
 * through Step, which writes and then redraws from what the setter kept. Toggle handlers only
 * write, since the widget already shows its new state. Redrawing sets toggles without notifying,
 * so it does not come back as a change.
 */
#include "game/settings/SettingsPanel.h"

#include <cmath>
#include <string>

#include "engine/base/Errors.h"
#include "engine/data/FieldVisitor.h"
#include "engine/ui/Text.h"
#include "engine/widgets/Toggle.h"

namespace Crossway::UI {

namespace {

// Rounds to the nearest percent, so a float a hair under 0.7 still reads 70%. An unset label is
// skipped.
void ShowPercent(const engine::Ref<engine::Text>& label, float volume) {
    if (engine::Text* text = label.Get()) text->SetText(std::to_string(std::lround(volume * 100)) + "%");
}

void ShowOn(const engine::Ref<engine::Toggle>& toggle, bool on) {
    if (engine::Toggle* widget = toggle.Get()) widget->SetIsOnWithoutNotify(on);
}

}  // namespace

// Nothing here clears settings_ when the panel is hidden, so this throws only before the first
// OnEnable.
Settings& SettingsPanel::Current() {
    if (!settings_) {
        throw engine::InvalidOperationError("the settings panel on '" + Path() +
                                            "' has not been shown yet, so it holds no settings");
    }
    return *settings_;
}

void SettingsPanel::Listen(const engine::Ref<engine::Toggle>& toggle, void (SettingsPanel::*changed)(bool)) {
    if (engine::Toggle* widget = toggle.Get()) {
        // The method pointer is captured by value because the parameter is gone by the time the
        // event fires.
        widget->onValueChanged.AddListener(*this, [this, changed](bool on) { (this->*changed)(on); });
    }
}

void SettingsPanel::Awake() {
    Listen(_mute, &SettingsPanel::MuteChanged);
    Listen(_fullscreen, &SettingsPanel::FullscreenChanged);
    Listen(_textEnglish, &SettingsPanel::TextEnglishChanged);
    Listen(_textKrio, &SettingsPanel::TextKrioChanged);
    Listen(_voiceEnglish, &SettingsPanel::VoiceEnglishChanged);
    Listen(_voiceKrio, &SettingsPanel::VoiceKrioChanged);
}

void SettingsPanel::OnEnable() {
    // FromPlatform runs before emplace destroys the old object, so if it throws, the earlier
    // settings stay.
    settings_.emplace(Settings::FromPlatform());
    Refresh();
}

void SettingsPanel::Refresh() {
    // Unchecked on purpose of order: OnEnable fills settings_ first, and Step has already gone
    // through Current.
    const Settings& settings = *settings_;
    ShowPercent(_masterValue, settings.MasterVolume());
    ShowPercent(_musicValue, settings.MusicVolume());
    ShowPercent(_speechValue, settings.SpeechVolume());
    ShowOn(_mute, settings.Muted());
    ShowOn(_fullscreen, settings.Fullscreen());
    // Language has just two values, so one toggle of each pair is on; a third value would leave
    // both off.
    ShowOn(_textEnglish, settings.TextLanguage() == ::Language::English);
    ShowOn(_textKrio, settings.TextLanguage() == ::Language::Krio);
    ShowOn(_voiceEnglish, settings.VoiceLanguage() == ::Language::English);
    ShowOn(_voiceKrio, settings.VoiceLanguage() == ::Language::Krio);
}

// One body for all three volumes, with the getter and setter passed in. The sum may leave the
// range: 0.95 plus 0.1 is 1.05, the setter keeps 1, and the redraw reads that back as 100%.
void SettingsPanel::Step(float (Settings::*get)() const, void (Settings::*set)(float), float delta) {
    Settings& settings = Current();
    (settings.*set)((settings.*get)() + delta);
    Refresh();
}

void SettingsPanel::MasterDown() { Step(&Settings::MasterVolume, &Settings::SetMasterVolume, -_volumeStep); }
void SettingsPanel::MasterUp() { Step(&Settings::MasterVolume, &Settings::SetMasterVolume, _volumeStep); }
void SettingsPanel::MusicDown() { Step(&Settings::MusicVolume, &Settings::SetMusicVolume, -_volumeStep); }
void SettingsPanel::MusicUp() { Step(&Settings::MusicVolume, &Settings::SetMusicVolume, _volumeStep); }
void SettingsPanel::SpeechDown() { Step(&Settings::SpeechVolume, &Settings::SetSpeechVolume, -_volumeStep); }
void SettingsPanel::SpeechUp() { Step(&Settings::SpeechVolume, &Settings::SetSpeechVolume, _volumeStep); }

void SettingsPanel::MuteChanged(bool on) { Current().SetMuted(on); }
void SettingsPanel::FullscreenChanged(bool on) { Current().SetFullscreen(on); }
// Switching languages can turn one toggle off and the other on; acting only on the one that comes
// on gives a single write.
void SettingsPanel::TextEnglishChanged(bool on) {
    if (on) Current().SetTextLanguage(::Language::English);
}
void SettingsPanel::TextKrioChanged(bool on) {
    if (on) Current().SetTextLanguage(::Language::Krio);
}
// Storing a voice language is also what makes VoiceLanguageChosen true.
void SettingsPanel::VoiceEnglishChanged(bool on) {
    if (on) Current().SetVoiceLanguage(::Language::English);
}
void SettingsPanel::VoiceKrioChanged(bool on) {
    if (on) Current().SetVoiceLanguage(::Language::Krio);
}

// settings_ is left out because each enable rebuilds it from the store.
void SettingsPanel::Fields(engine::FieldVisitor& visitor) {
    engine::Behaviour::Fields(visitor);
    visitor.Field("_masterValue", _masterValue);
    visitor.Field("_musicValue", _musicValue);
    visitor.Field("_speechValue", _speechValue);
    visitor.Field("_mute", _mute);
    visitor.Field("_fullscreen", _fullscreen);
    visitor.Field("_textEnglish", _textEnglish);
    visitor.Field("_textKrio", _textKrio);
    visitor.Field("_voiceEnglish", _voiceEnglish);
    visitor.Field("_voiceKrio", _voiceKrio);
    visitor.Field("_volumeStep", _volumeStep);
}

}  // namespace Crossway::UI
