/*
 * Carries one scene load through a fixed order: Begin makes the scene and its builder, Advance is
 * repeated until it returns true, and Complete swaps the scenes. Advance and Complete both use the
 * builder that Begin makes and Complete releases, so neither may run outside that span.
 */
#include "engine/data/SceneLoadOperation.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/World.h"
#include "engine/data/ContentPack.h"

namespace engine {

SceneLoadOperation::SceneLoadOperation(std::string sceneName) : sceneName_(std::move(sceneName)) {}

SceneLoadOperation::~SceneLoadOperation() = default;

void SceneLoadOperation::Begin(World& world, ContentPack& pack) {
    scene_ = &world.CreateScene(sceneName_);
    builder_ = std::make_unique<SceneBuilder>(*scene_, &pack, report_);
    if (const nlohmann::json* content = pack.FindScene(sceneName_)) {
        builder_->AddScene(*content, ContentPack::SceneFile(sceneName_));
    } else {
        report_.Add(ContentPack::SceneFile(sceneName_), "", "scene \"" + sceneName_ + "\" has no readable scene file; it loads empty");
    }
}

bool SceneLoadOperation::Advance(size_t maxObjects) {
    const bool finished = builder_->Build(maxObjects);
    // With 9 objects expected and 4 built the share is 4 / 10 = 0.4, and 0.9 once all are built.
    // An empty scene gives 0 / 1 rather than a division by zero.
    const size_t expected = builder_->ExpectedCount();
    // One share is kept back for the swap, so the value reaches 1 only when the scene is active.
    const float share = static_cast<float>(std::min(builder_->BuiltCount(), expected)) / static_cast<float>(expected + 1);
    // Reported progress never falls, even if the expected count rises between batches.
    progress_ = std::max(progress_, share);
    return finished;
}

void SceneLoadOperation::Complete(World& world) {
    builder_->ResolveReferences();
    for (const ContentProblem& problem : report_.Problems()) {
        Log::Error("Scene \"" + sceneName_ + "\": " + problem.file + (problem.path.empty() ? "" : ": " + problem.path) +
                   ": " + problem.message);
    }
    // Taken before the switch, since ActiveScene() names the new scene afterwards.
    Scene& previous = world.ActiveScene();
    world.SetActiveScene(*scene_);
    if (&previous != scene_) world.UnloadScene(previous);
    builder_->Activate();
    builder_.reset();
    progress_ = 1;
    done_ = true;
}

}  // namespace engine
