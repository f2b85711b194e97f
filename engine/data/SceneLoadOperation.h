#pragma once
// A scene load under way, shared between the SceneManager that drives it and whoever waits on it.
// The new scene is built in batches at frame ends, its roots inactive and the old scene still
// active; when all of it is built its references are resolved, the old active scene is unloaded
// and the new one becomes active with its authored flags (Awake/OnEnable run then).
#include <cstddef>
#include <memory>
#include <string>

#include "engine/data/ContentReport.h"
#include "engine/data/SceneBuilder.h"

namespace engine {

class ContentPack;
class World;

class SceneLoadOperation {
public:
    explicit SceneLoadOperation(std::string sceneName);
    SceneLoadOperation(const SceneLoadOperation&) = delete;
    SceneLoadOperation& operator=(const SceneLoadOperation&) = delete;
    ~SceneLoadOperation();

    const std::string& SceneName() const { return sceneName_; }
    // 0 before the first batch, the share of objects built so far (below 1) while building,
    // exactly 1 once the new scene is active.
    float Progress() const { return progress_; }
    bool IsDone() const { return done_; }

private:
    friend class SceneManager;

    // Makes the (not yet active) scene and queues its content; broken content is logged.
    void Begin(World& world, ContentPack& pack);
    // Builds up to maxObjects more; true when the whole scene is built.
    bool Advance(size_t maxObjects);
    // Resolves references, swaps the scenes and activates the new one's roots.
    void Complete(World& world);

    std::string sceneName_;
    Scene* scene_ = nullptr;
    ContentReport report_;
    std::unique_ptr<SceneBuilder> builder_;
    float progress_ = 0;
    bool done_ = false;
};

}  // namespace engine
