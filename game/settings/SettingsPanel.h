#pragma once
// The settings panel of the pause menu: the three volumes with a minus and a plus button each (one
// _volumeStep a press, shown as a percent), the mute and fullscreen toggles, and the text and voice
// languages as two toggles each (English, Krio; each pair in a toggle group). Every change is stored
// and takes effect at once (Settings). Each time the panel is shown it reads the settings again.
#include <optional>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/settings/Settings.h"

namespace engine {
class Text;
class Toggle;
}

namespace Crossway::UI {

class SettingsPanel : public engine::Behaviour {
public:
    void MasterDown();
    void MasterUp();
    void MusicDown();
    void MusicUp();
    void SpeechDown();
    void SpeechUp();

    // The settings the panel shows and changes; InvalidOperationError before it was first shown.
    Settings& Current();

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;
    void OnEnable() override;

private:
    friend struct SettingsPanelAccess;
    // Shows the settings on the widgets without raising their events.
    void Refresh();
    void Step(float (Settings::*get)() const, void (Settings::*set)(float), float delta);
    void Listen(const engine::Ref<engine::Toggle>& toggle, void (SettingsPanel::*changed)(bool));
    void MuteChanged(bool on);
    void FullscreenChanged(bool on);
    void TextEnglishChanged(bool on);
    void TextKrioChanged(bool on);
    void VoiceEnglishChanged(bool on);
    void VoiceKrioChanged(bool on);

    engine::Ref<engine::Text> _masterValue;
    engine::Ref<engine::Text> _musicValue;
    engine::Ref<engine::Text> _speechValue;
    engine::Ref<engine::Toggle> _mute;
    engine::Ref<engine::Toggle> _fullscreen;
    engine::Ref<engine::Toggle> _textEnglish;
    engine::Ref<engine::Toggle> _textKrio;
    engine::Ref<engine::Toggle> _voiceEnglish;
    engine::Ref<engine::Toggle> _voiceKrio;
    float _volumeStep = 0.1f;

    std::optional<Settings> settings_;
};

}  // namespace Crossway::UI
