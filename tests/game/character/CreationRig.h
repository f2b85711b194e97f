#pragma once
// What the video and creation tests share, on the GameRig: a canvas with the real screen manager and
// map, and the real audio service with long tone clips on its channels, so a test can see which
// sound is sounding (SDL's dummy audio driver).
#include <SDL_mixer.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/data/MediaAsset.h"
#include "engine/testing/HeadlessRunner.h"
#include "engine/ui/RectTransform.h"
#include "game/core/CanvasController.h"
#include "game/core/GameManager.h"
#include "game/screens/CommunityCenterScreen.h"
#include "game/screens/GameScreen.h"
#include "game/screens/MapUI.h"
#include "game/speech/AudioController.h"
#include "tests/engine/audio/WavFile.h"
#include "tests/game/GameRig.h"

namespace creationtest {

namespace fs = std::filesystem;

class Rig : public gametest::GameRig {
public:
    Rig() {
        canvas = &runner.CreateObject("Canvas");
        canvas->ReplaceTransform<engine::RectTransform>();
        // Held inactive until the test has wired everything, so nothing starts half made.
        canvas->SetActive(false);
        screens = &canvas->AddComponent<Crossway::CanvasController>();
        map = &AddScreen<Crossway::UI::MapUI>("Map");
        community = &AddScreen<CommunityCenterScreen>("Community");
        screens->MapUI.Reset(map);
        screens->CommunityCenterUI.Reset(community);

        sounds = &AddAudioService({{"Music", &AudioController::BackgroundAudio},
                                   {"Effects", &AudioController::SfxAudio},
                                   {"Interface", &AudioController::UIAudio},
                                   {"Video", &AudioController::VideoAudio}},
                                  {}, &runner.CreateObject("Audio"));
        for (SfxSound sound : {SfxSound::GameStart, SfxSound::CelebrateCharacter}) {
            sounds->SfxSoundRefs.push_back({sound, &Clip("sfx_" + engine::EnumName(sound))});
        }
        for (UISound sound : {UISound::ButtonClick, UISound::CharacterTap, UISound::CharacterSelect}) {
            sounds->UISoundRefs.push_back({sound, &Clip("ui_" + engine::EnumName(sound))});
        }
        for (BackgroundMusic music : {BackgroundMusic::Menu_CharacterCreation, BackgroundMusic::Map}) {
            sounds->BackgroundMusicRefs.push_back({music, &Clip("music_" + engine::EnumName(music))});
        }
    }

    template <class T>
    T& AddScreen(const std::string& name) {
        engine::SceneObject& object = runner.CreateObject(name, canvas);
        object.ReplaceTransform<engine::RectTransform>();
        T& screen = object.AddComponent<T>();
        screen.Holder.Reset(&runner.CreateObject("Holder", &object));
        return screen;
    }

    // A 20 s tone, so a one-shot still sounds whenever a test looks.
    engine::AudioClip& Clip(const std::string& name) {
        engine::AudioClip& clip = Tone("audio/" + name + ".wav", 20, 200 + 30 * static_cast<double>(named.size()));
        named[name] = &clip;
        return clip;
    }

    // Whether the clip of that name sounds on some mixer channel right now.
    bool Sounding(const std::string& name) {
        Mix_Chunk* chunk = audio->ChunkFor(*named.at(name));
        for (int channel = 0; channel < Mix_AllocateChannels(-1); ++channel) {
            if (chunk && Mix_Playing(channel) && Mix_GetChunk(channel) == chunk) return true;
        }
        return false;
    }

    std::map<std::string, engine::AudioClip*> named;
    engine::SceneObject* canvas = nullptr;
    Crossway::CanvasController* screens = nullptr;
    Crossway::UI::MapUI* map = nullptr;
    CommunityCenterScreen* community = nullptr;
    AudioController* sounds = nullptr;
};

}  // namespace creationtest
