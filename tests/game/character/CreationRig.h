#pragma once
// What the video and creation tests share: the repository's content folder, a canvas with the real
// screen manager and map, and the real audio service with long tone clips on its channels, so a
// test can see which sound is sounding (SDL's dummy audio driver).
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
#include "tests/game/GameStaticsReset.h"

namespace creationtest {

namespace fs = std::filesystem;

class Rig {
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

        engine::SceneObject& root = runner.CreateObject("Audio");
        sounds = &root.AddComponent<AudioController>();
        auto channel = [&](const char* name) { return &runner.CreateObject(name, &root).AddComponent<engine::AudioSource>(); };
        sounds->BackgroundAudio = channel("Music");
        sounds->SfxAudio = channel("Effects");
        sounds->UIAudio = channel("Interface");
        sounds->VideoAudio = channel("Video");
        for (SfxSound sound : {SfxSound::GameStart, SfxSound::CelebrateCharacter}) {
            sounds->SfxSoundRefs.push_back({sound, &Clip("sfx_" + engine::EnumName(sound))});
        }
        for (UISound sound : {UISound::ButtonClick, UISound::CharacterTap, UISound::CharacterSelect}) {
            sounds->UISoundRefs.push_back({sound, &Clip("ui_" + engine::EnumName(sound))});
        }
        for (BackgroundMusic music : {BackgroundMusic::Menu_CharacterCreation, BackgroundMusic::Map}) {
            sounds->BackgroundMusicRefs.push_back({music, &Clip("music_" + engine::EnumName(music))});
        }
        Crossway::GameManager::OnGameEvent.AddListener(*canvas, [this](Crossway::GameEvent e) { events.push_back(e); });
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
        auto clip = std::make_unique<engine::AudioClip>();
        const fs::path file = runner.Platform().AppDataPath() / (name + ".wav");
        testsupport::WriteToneWav(file, 20, 200 + 30 * static_cast<double>(clips.size()));
        clip->SetIdentity("audio/" + name + ".wav", "AudioClip");
        clip->SetFullPath(file);
        clips.push_back(std::move(clip));
        named[name] = clips.back().get();
        return *clips.back();
    }

    // Whether the clip of that name sounds on some mixer channel right now.
    bool Sounding(const std::string& name) {
        Mix_Chunk* chunk = audio.ChunkFor(*named.at(name));
        for (int channel = 0; channel < Mix_AllocateChannels(-1); ++channel) {
            if (chunk && Mix_Playing(channel) && Mix_GetChunk(channel) == chunk) return true;
        }
        return false;
    }

    int Count(Crossway::GameEvent event) const {
        int count = 0;
        for (Crossway::GameEvent e : events) count += e == event;
        return count;
    }

    engine::AudioSystem audio;  // made before the world, so it outlives every source
    engine::HeadlessRunner runner;
    std::vector<std::unique_ptr<engine::AudioClip>> clips;
    std::map<std::string, engine::AudioClip*> named;
    engine::SceneObject* canvas = nullptr;
    Crossway::CanvasController* screens = nullptr;
    Crossway::UI::MapUI* map = nullptr;
    CommunityCenterScreen* community = nullptr;
    AudioController* sounds = nullptr;
    std::vector<Crossway::GameEvent> events;
};

}  // namespace creationtest
