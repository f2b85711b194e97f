#pragma once
// The game manager's test world on the GameRig: dilemmas built in code, a manager started on them, one journal that records game
// events, value events and (when a sound service is set up) the sounds that started between them,
// and small real screens under a real screen manager.
#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <cmath>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/data/EnumInfo.h"
#include "engine/data/MediaAsset.h"
#include "engine/testing/HeadlessRunner.h"
#include "game/character/MainCharacterController.h"
#include "game/core/CanvasController.h"
#include "game/core/Dilemma.h"
#include "game/core/DilemmaDatabase.h"
#include "game/core/GameManager.h"
#include "game/screens/DilemmaUI.h"
#include "game/screens/EndScreen.h"
#include "game/screens/GameScreen.h"
#include "game/screens/MapUI.h"
#include "game/speech/AudioController.h"
#include "tests/engine/audio/WavFile.h"
#include "tests/game/GameRig.h"

namespace managertest {

using namespace Crossway;
using Journal = std::vector<std::string>;

// How a test dilemma is authored; shown is applied after the manager has prepared the pool (which
// clears HasBeenShown).
struct DilemmaSetup {
    const char* name = "dilemma";
    LocationType location = LocationType::Home;
    bool shown = false;
    bool recurring = false;
    bool forced = false;
    bool male = true;
    bool female = true;
    bool fromStart = true;
    bool mustHappen = false;
};

// A mono 16-bit PCM WAV tone; long enough that it is still sounding when a test looks.
inline std::filesystem::path WriteTone(const std::filesystem::path& folder, const std::string& name, double seconds,
                                       double hertz) {
    return testsupport::WriteToneWav(folder / name, seconds, hertz, 8000);
}

// Sounds that started since the last look, read from the mixer: each known clip's count of
// channels playing it. One-shots layer, so every play takes a channel of its own.
class SoundWatcher {
public:
    void Watch(std::string name, engine::AudioClip& clip) { clips_.push_back({std::move(name), &clip, 0}); }

    void Sync(Journal& journal) {
        engine::AudioSystem* audio = engine::AudioSystem::CurrentOrNull();
        if (!audio || !audio->HasDevice()) return;
        const int channels = Mix_AllocateChannels(-1);
        for (Watched& watched : clips_) {
            Mix_Chunk* chunk = audio->ChunkFor(*watched.clip);
            int playing = 0;
            for (int channel = 0; channel < channels; ++channel) {
                if (Mix_Playing(channel) && Mix_GetChunk(channel) == chunk) ++playing;
            }
            for (int started = watched.playing; started < playing; ++started) journal.push_back("sound:" + watched.name);
            watched.playing = playing;
        }
    }
    // The mixer volume (0..128) of a channel playing the clip, -1 when none plays it.
    static int VolumeOf(engine::AudioClip& clip) {
        Mix_Chunk* chunk = engine::AudioSystem::CurrentOrNull()->ChunkFor(clip);
        for (int channel = 0; channel < Mix_AllocateChannels(-1); ++channel) {
            if (Mix_Playing(channel) && Mix_GetChunk(channel) == chunk) return Mix_Volume(channel, -1);
        }
        return -1;
    }

private:
    struct Watched {
        std::string name;
        engine::AudioClip* clip;
        int playing;
    };
    std::vector<Watched> clips_;
};

// The real screen manager with small real screens of the test's own; it starts on the next frame.
struct Screens {
    CanvasController* canvas = nullptr;
    UI::MapUI* map = nullptr;
    UI::DilemmaUI* dilemma = nullptr;
    UI::EndScreen* end = nullptr;
    UI::GameScreen* touching = nullptr;
};

class ManagerTest : public ::testing::Test, protected gametest::GameRig {
protected:
    void SetUp() override {
        GameManager::OnGameEvent.AddListener(*listeners, [this](GameEvent event) { Note("event:" + engine::EnumName(event)); });
    }

    Dilemma& AddDilemma(const DilemmaSetup& setup) {
        Dilemma& dilemma = dilemmas.emplace_back();
        dilemma.SetIdentity(setup.name, "Dilemma");
        dilemma.Location = setup.location;
        dilemma.RecurringDilemma = setup.recurring;
        dilemma._debugForceShow = setup.forced;
        dilemma.MaleAppropiate = setup.male;
        dilemma.FemaleAppropiate = setup.female;
        dilemma.AvailableFromStart = setup.fromStart;
        dilemma.DilemmaHasToHappen = setup.mustHappen;
        dilemma.DilemmaDescription = std::string("Question of ") + setup.name;
        database.AllDilemmas.push_back(&dilemma);
        shownAfterStart.push_back(setup.shown);
        return dilemma;
    }

    // The manager on a root object; its authored fields are set before it wakes.
    GameManager& StartManager(const std::function<void(GameManager&)>& author = {}) {
        GameManager& started = AddGameManager(database, "Managers", author);
        for (size_t i = 0; i < dilemmas.size(); ++i) {
            if (shownAfterStart[i]) dilemmas[i].HasBeenShown = true;
        }
        manager = &started;
        return started;
    }

    void RecordValues() {
        for (GameValueType type : {GameValueType::Friends, GameValueType::Family, GameValueType::Education}) {
            GameManager::GetValue(type).OnValueChange.AddListener([this, type](int amount, int newValue) {
                Note("value:" + engine::EnumName(type) + "(" + std::to_string(amount) + "," + std::to_string(newValue) + ")");
            });
        }
    }

    // Brings a value from 50 to the given start without recording it.
    static void SetValue(GameValueType type, int value) { GameManager::GetValue(type).SetCurrentValue(value); }

    // A real audio service whose effect table has a distinct clip per value sound, and the map music.
    void StartAudio() {
        const std::filesystem::path folder = runner.Platform().AppDataPath();
        auto clip = [&](engine::AudioClip& target, const char* name, double hertz) {
            target.SetIdentity(name, "AudioClip");
            target.SetFullPath(WriteTone(folder, name, 10.0, hertz));
        };
        clip(increaseClip, "increase.wav", 440);
        clip(decreaseClip, "decrease.wav", 220);
        clip(mapMusic, "map.wav", 330);
        audioController = &AddAudioService(
            {{"Sfx", &AudioController::SfxAudio}, {"UI", &AudioController::UIAudio}, {"Music", &AudioController::BackgroundAudio}},
            [&](AudioController& service) {
                service.SfxSoundRefs = {{SfxSound::ValueIncrease, &increaseClip}, {SfxSound::ValueDecrease, &decreaseClip}};
                service.BackgroundMusicRefs = {{BackgroundMusic::Map, &mapMusic}};
            });
        sounds.Watch("ValueIncrease", increaseClip);
        sounds.Watch("ValueDecrease", decreaseClip);
    }

    template <class T>
    T& AddScreen(engine::SceneObject& canvas, const std::string& name) {
        engine::SceneObject& object = runner.CreateObject(name, &canvas);
        T& screen = object.AddComponent<T>();
        screen.Holder = &runner.CreateObject("Holder", &object);
        return screen;
    }

    // Runs one frame so that the screen manager starts (and closes every screen).
    Screens StartScreens() {
        engine::SceneObject& canvas = runner.CreateObject("Canvas");
        Screens made;
        made.canvas = &canvas.AddComponent<CanvasController>();
        made.map = &AddScreen<UI::MapUI>(canvas, "Map");
        made.dilemma = &AddScreen<UI::DilemmaUI>(canvas, "Dilemma");
        made.end = &AddScreen<UI::EndScreen>(canvas, "GameOver");
        made.touching = &AddScreen<UI::GameScreen>(canvas, "Touching");
        made.canvas->MapUI = made.map;
        made.canvas->DilemmaUI = made.dilemma;
        made.canvas->EndScreen = made.end;
        runner.Step();
        return made;
    }

    // Every journal entry first notes the sounds that started before it.
    void Note(const std::string& entry) {
        sounds.Sync(journal);
        journal.push_back(entry);
    }
    Journal Take() {
        sounds.Sync(journal);
        return std::exchange(journal, {});
    }

    engine::AudioClip increaseClip;
    engine::AudioClip decreaseClip;
    engine::AudioClip mapMusic;
    AudioController* audioController = nullptr;
    SoundWatcher sounds;
    std::deque<Dilemma> dilemmas;
    std::vector<bool> shownAfterStart;
    GameManager* manager = nullptr;
    Journal journal;
};

}  // namespace managertest
