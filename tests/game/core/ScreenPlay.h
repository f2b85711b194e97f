#pragma once
// What the player sees, headless: the bundled content on the real renderer in a window of a given
// size, played as the program plays it (seed 1) from an e2e script, or a scene of the pack simply
// opened. At each of the script's screenshots (or once, after a scene has run a few seconds) the
// caller measures the screen as it is then; the frame is drawn by the caller when it needs pixels.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/common/AllTypes.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/data/ContentPack.h"
#include "engine/data/SceneManager.h"
#include "engine/host/EngineSystems.h"
#include "engine/host/FramePacer.h"
#include "engine/math/Random.h"
#include "engine/platform/DesktopPlatform.h"
#include "engine/render/Renderer.h"
#include "engine/script/Script.h"
#include "engine/script/ScriptPlayer.h"
#include "game/core/GameStatics.h"

namespace contenttest {

// Called with the running systems, the renderer and the screenshot's file name.
using ScreenVisit = std::function<void(engine::EngineSystems&, engine::Renderer&, const std::string&)>;

// Plays tests/e2e/<script>.jsonl from `scene` (the pack's first scene when empty), or, when the
// script is empty, opens `scene` and visits it once after SCENE_SECONDS.
inline void PlayScreens(const std::string& script, const std::string& scene, int width, int height,
                        const ScreenVisit& visit) {
    constexpr double SCENE_SECONDS = 3.0;
    RegisterAllTypes();
    // As the program starts: nothing of an earlier play (its chosen guide's picture, of a pack gone since).
    Crossway::GameStatics::Reset();
    const std::filesystem::path content = CROSSWAY_CONTENT_DIR;
    engine::ContentReport report;
    std::unique_ptr<engine::ContentPack> pack = engine::ContentPack::Load(content, report);
    if (!pack || !report.Empty()) {
        ADD_FAILURE() << "the bundled pack does not load:\n" << report.Format();
        return;
    }
    const std::string name = (script.empty() ? scene : script) + "-" + std::to_string(width) + "x" + std::to_string(height);
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("crossway-screens-" + name + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(data);
    std::unique_ptr<engine::Renderer> renderer = engine::Renderer::CreateOffscreen(width, height);
    engine::DesktopPlatform platform(data, content);
    engine::Platform::SetCurrent(&platform);
    engine::Random::InitState(1);
    engine::AudioSystem audio;
    audio.SetMuted(true);
    {
        engine::World world;
        engine::EngineSystems systems(world, renderer.get());
        systems.Render()->SetRedrawEveryFrame(false);
        engine::SceneManager::SetPack(pack.get());
        engine::SceneManager::Instance().LoadScene(scene.empty() ? pack->FirstScene() : scene);
        if (script.empty()) {
            for (int frame = 0; frame < int(SCENE_SECONDS / engine::FramePacer::FRAME_SECONDS); ++frame) {
                systems.Step(engine::FramePacer::FRAME_SECONDS);
            }
            visit(systems, *renderer, scene + ".png");
        } else {
            std::vector<std::pair<std::string, std::function<void(bool)>>> asked;
            auto& player = systems.Services().AddComponent<engine::ScriptPlayer>(
                engine::Script::Load(content.parent_path() / "tests/e2e" / (script + ".jsonl")), data / "screenshots",
                [&asked](const std::filesystem::path& file, std::function<void(bool)> done) {
                    asked.emplace_back(file.filename().string(), std::move(done));
                    return true;
                });
            for (int frame = 0; frame < 60 * 60 * 10 && !player.Finished(); ++frame) {
                systems.Step(engine::FramePacer::FRAME_SECONDS);
                for (const auto& [file, done] : asked) {
                    visit(systems, *renderer, file);
                    done(true);
                }
                asked.clear();
            }
            EXPECT_TRUE(player.Finished() && !player.Failed()) << name << ": " << player.Failure();
        }
        engine::SceneManager::SetPack(nullptr);
    }
    engine::Platform::SetCurrent(nullptr);
    std::filesystem::remove_all(data);
}

}  // namespace contenttest
