#pragma once
// Loads the scenes of the current content pack into the current world. One manager serves the
// process (SceneManager::Instance()); it acts on World::Current() and keeps no objects of its own,
// so a new world needs nothing reset. Loads happen at frame ends: the active scene is unloaded
// (the persistent scene and its objects stay) and the named scene is built and made active.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "engine/data/SceneLoadOperation.h"

namespace engine {

class ContentPack;
class Scene;
class World;

class SceneManager {
public:
    static constexpr size_t DEFAULT_OBJECTS_PER_FRAME = 64;

    static SceneManager& Instance();
    // The pack scenes are loaded from; not owned, it must outlive every load. Null unbinds it.
    static void SetPack(ContentPack* pack);
    ContentPack* Pack() const { return pack_; }

    // Queues the load for the end of this frame. Throws InvalidOperationError with no pack and
    // ArgumentError (with close matches) for a name the pack does not list.
    void LoadScene(std::string_view name);
    // Builds the scene a batch of objects per frame end while the current one keeps running; the
    // swap happens at the frame end after the last batch. Throws as LoadScene, before anything is queued.
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(std::string_view name);
    // Objects built per frame by LoadSceneAsync (at least 1).
    void SetObjectsPerFrame(size_t count);
    size_t ObjectsPerFrame() const { return objectsPerFrame_; }

    std::string ActiveSceneName() const;
    Scene& PersistentScene() const;

private:
    SceneManager() = default;
    ContentPack& CheckedPack(std::string_view name) const;
    // One batch at this frame end; the next is queued for the following frame end.
    static void Pump(World& world, ContentPack& pack, std::shared_ptr<SceneLoadOperation> operation,
                     size_t objectsPerFrame, bool begun);

    ContentPack* pack_ = nullptr;
    size_t objectsPerFrame_ = DEFAULT_OBJECTS_PER_FRAME;
};

}  // namespace engine
