#pragma once
// A world for the running game's tests: the game rig with real physics (one 0.02 s step per frame
// until the time scale grows), the audio service with short real tones for the running game's
// sounds, and scenes written as the scene files write them. The minigame counts as started.
#include <gtest/gtest.h>

#include <string>

#include "engine/base/Errors.h"
#include "engine/core/Time.h"
#include "engine/data/ContentReport.h"
#include "engine/data/SceneBuilder.h"
#include "engine/physics/PhysicsSystem.h"
#include "game/minigames/running/Minigame.h"
#include "tests/game/GameRig.h"
#include "tests/game/speech/AudioTestSupport.h"

namespace runningtest {

inline gametest::GameRigSettings RunningSettings() {
    gametest::GameRigSettings settings;
    settings.frameSeconds = 0.02;
    settings.miniGameRunning = true;
    return settings;
}

class RunnerRig : public ::testing::Test {
protected:
    RunnerRig() {
        rig.AddAudioService({{"Music", &AudioController::BackgroundAudio}, {"Effects", &AudioController::SfxAudio}},
                            [this](AudioController& audio) {
                                audio.SfxSoundRefs = {{SfxSound::Jump, &jump}, {SfxSound::Crash, &crash}};
                                audio.BackgroundMusicRefs = {{BackgroundMusic::Minigame_Running, &music}};
                                audio.ChickenHellos = {&hello};
                                audio.ChickenBocks = {&bock};
                                audio.ChickenFeatherCluck = {&feathers};
                            });
    }

    // Builds the objects (a JSON list's items) into the active scene and wakes them.
    void Load(const std::string& objects) {
        engine::ContentReport report;
        const nlohmann::json scene = nlohmann::json::parse("{\"objects\": [" + objects + "]}");
        engine::SceneBuilder builder(rig.runner.GetWorld().ActiveScene(), nullptr, report);
        builder.AddScene(scene, "scenes/RunningTest.json");
        builder.Build();
        builder.ResolveReferences();
        builder.Activate();
        ASSERT_TRUE(report.Empty()) << report.Format();
    }

    engine::SceneObject& Find(const std::string& path) {
        engine::SceneObject* found = rig.runner.GetWorld().ActiveScene().Find(path);
        if (!found) throw engine::KeyNotFoundError("no object " + path);
        return *found;
    }
    template <class T>
    T& Get(const std::string& path) {
        T* component = Find(path).GetComponent<T>();
        if (!component) throw engine::KeyNotFoundError("no such component on " + path);
        return *component;
    }
    Crossway::Minigame::Minigame& Game() { return Crossway::Minigame::Minigame::Instance(); }
    // Whether the clip sounds on the sound device now.
    bool Sounding(engine::AudioClip& clip) { return !audiotest::Voices(*rig.audio, clip).empty(); }
    engine::FakePlatform& Platform() { return rig.runner.Platform(); }

    gametest::GameRig rig{RunningSettings()};
    engine::PhysicsSystem physics{rig.runner.GetWorld()};
    engine::AudioClip& jump = rig.Tone("audio/jump.wav", 0.3, 500);
    engine::AudioClip& crash = rig.Tone("audio/crash.wav", 0.3, 300);
    engine::AudioClip& music = rig.Tone("audio/music.wav", 1.0, 200);
    engine::AudioClip& hello = rig.Tone("audio/hello.wav", 0.05, 700);
    engine::AudioClip& bock = rig.Tone("audio/bock.wav", 0.3, 800);
    engine::AudioClip& feathers = rig.Tone("audio/feathers.wav", 0.3, 900);
};

// The game object as a scene file writes it, with the fields given after the type.
inline std::string GameObject(const std::string& fields = "") {
    return R"({"name": "Game", "components": [{"type": "Minigame")" + (fields.empty() ? "" : ", " + fields) + "}]}";
}

}  // namespace runningtest
