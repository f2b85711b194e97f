#pragma once
// The ground every game test world stands on: the engine's and the game's types registered, a real
// sound device (SDL's dummy driver under test) made before the runner so it outlives every source,
// a headless runner whose world starts with the game's statics as at process start, the real input
// attached to that world, a dilemma database that outlives the world, and every
// GameManager::OnGameEvent recorded in `events`. Test rigs derive from it or hold one; it lives for
// one test case.
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/common/AllTypes.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/data/MediaAsset.h"
#include "engine/input/InputSystem.h"
#include "engine/testing/HeadlessRunner.h"
#include "game/core/CanvasController.h"
#include "game/core/DilemmaDatabase.h"
#include "game/core/GameManager.h"
#include "game/speech/AudioController.h"
#include "game/speech/Localization.h"
#include "tests/engine/audio/WavFile.h"
#include "tests/game/ContentSubset.h"
#include "tests/game/GameStaticsReset.h"

namespace gametest {

// How a GameRig starts. The flags are the game's statics as the rig's tests begin; sound is off for
// tests that open the one sound device themselves.
struct GameRigSettings {
    double frameSeconds = engine::HeadlessRunner::DEFAULT_FRAME_DELTA;
    bool sound = true;
    bool gameStarted = false;
    bool miniGameRunning = false;
    bool firstTimeStart = true;
    Language textLanguage = Language::Krio;
};

class GameRig {
public:
    using Settings = GameRigSettings;

    // One channel of the audio service: the AudioSource child of that name, set into that field.
    struct Channel {
        const char* name;
        engine::Ref<engine::AudioSource> AudioController::*field;
    };

    explicit GameRig(const Settings& settings = {})
        : audio(settings.sound ? std::optional<engine::AudioSystem>(std::in_place) : std::nullopt),
          runner((RegisterTypes(), settings.frameSeconds)) {
        Crossway::GameManager::GameStarted = settings.gameStarted;
        Crossway::GameManager::MiniGameRunning = settings.miniGameRunning;
        Crossway::CanvasController::firstTimeStart = settings.firstTimeStart;
        Localization::TextLanguage = settings.textLanguage;
        input.Attach(runner.GetWorld());
        // Kept across scene loads, so the record outlives every scene the test loads.
        listeners = &runner.CreateObject("Journal");
        runner.GetWorld().KeepAcrossSceneLoads(*listeners);
        Crossway::GameManager::OnGameEvent.AddListener(*listeners, [this](Crossway::GameEvent e) { events.push_back(e); });
    }

    // Every engine and game type the bundled content names, as the program registers them; a
    // second call adds nothing.
    static void RegisterTypes() { RegisterAllTypes(); }

    // A game manager on an inactive root object over the database (the rig's own, or one that
    // outlives the world), authored by `author`, then woken so its Awake sees both.
    Crossway::GameManager& AddGameManager(Crossway::DilemmaDatabase& database, const std::string& name = "GameManager",
                                          const std::function<void(Crossway::GameManager&)>& author = {}) {
        engine::SceneObject& object = runner.CreateObject(name);
        object.SetActive(false);
        Crossway::GameManager& manager = object.AddComponent<Crossway::GameManager>();
        manager.Database = &database;
        if (author) author(manager);
        object.SetActive(true);
        return manager;
    }

    // The audio service with one AudioSource child per channel, authored by `author` (its clip
    // tables) and woken. On `holder` when given, left as active as the holder is; otherwise on a
    // root object of its own.
    AudioController& AddAudioService(const std::vector<Channel>& channels,
                                     const std::function<void(AudioController&)>& author = {},
                                     engine::SceneObject* holder = nullptr) {
        engine::SceneObject& object = holder ? *holder : runner.CreateObject("Audio");
        if (!holder) object.SetActive(false);
        AudioController& service = object.AddComponent<AudioController>();
        for (const Channel& channel : channels) {
            service.*channel.field = &runner.CreateObject(channel.name, &object).AddComponent<engine::AudioSource>();
        }
        if (author) author(service);
        if (!holder) object.SetActive(true);
        return service;
    }

    // A real tone file of that length in the app data folder, named after the identity's file name
    // ("audio/click.wav" writes click.wav), as a clip the rig owns.
    engine::AudioClip& Tone(const std::string& identity, double seconds, double hertz = 440) {
        engine::AudioClip& clip = tones.emplace_back();
        clip.SetIdentity(identity, "AudioClip");
        const std::filesystem::path file = runner.Platform().AppDataPath() / std::filesystem::path(identity).filename();
        clip.SetFullPath(testsupport::WriteToneWav(file, seconds, hertz, 8000));
        return clip;
    }

    // A content pack written into the app data folder: named parts of the bundled content and files
    // given as text. Its manifest lists the scenes given (each empty until written), the first one
    // first, or one empty scene, "Empty".
    ContentSubset Pack(const std::string& folder, const std::string& packName, const std::vector<std::string>& scenes = {}) {
        const std::filesystem::path path = runner.Platform().AppDataPath() / folder;
        ContentSubset pack(path, packName);
        if (scenes.empty()) return pack;
        std::filesystem::remove(path / "scenes/Empty.json");
        std::string list;
        for (const std::string& scene : scenes) {
            list += (list.empty() ? "\"" : ", \"") + scene + "\"";
            pack.Write("scenes/" + scene + ".json", R"({"objects": []})");
        }
        pack.Write("pack.json", R"({"name": ")" + packName + R"(", "version": "1", "firstScene": ")" + scenes.front() +
                                    R"(", "scenes": [)" + list + "]}");
        return pack;
    }

    int Count(Crossway::GameEvent event) const {
        int count = 0;
        for (Crossway::GameEvent e : events) count += e == event;
        return count;
    }

    std::optional<engine::AudioSystem> audio;  // empty when the settings turn sound off
    Crossway::DilemmaDatabase database;
    engine::HeadlessRunner runner;
    engine::InputSystem input;
    engine::SceneObject* listeners = nullptr;  // kept across scene loads; bind listeners of the test here
    std::vector<Crossway::GameEvent> events;

private:
    std::deque<engine::AudioClip> tones;
};

}  // namespace gametest
