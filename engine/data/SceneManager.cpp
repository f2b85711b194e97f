/*
 * Checks a requested scene name at once, then leaves the loading to callbacks the world runs at
 * frame ends. LoadScene does the whole load in one callback, while LoadSceneAsync spreads it over
 * several through Pump. Each callback holds a shared pointer to the operation, so a load goes on
 * even when the caller drops the returned handle. World and pack are held by reference and must
 * stay alive until the load completes.
 */
#include "engine/data/SceneManager.h"

#include <algorithm>
#include <limits>

#include "engine/base/Errors.h"
#include "engine/core/World.h"
#include "engine/data/CloseMatches.h"
#include "engine/data/ContentPack.h"

namespace engine {
SceneManager& SceneManager::Instance() {
    static SceneManager manager;
    return manager;
}

void SceneManager::SetPack(ContentPack* pack) { Instance().pack_ = pack; }

ContentPack& SceneManager::CheckedPack(std::string_view name) const {
    if (!pack_) {
        throw InvalidOperationError("cannot load scene \"" + std::string(name) +
                                    "\": no content pack is set (SceneManager::SetPack)");
    }
    const auto& names = pack_->SceneNames();
    if (std::find(names.begin(), names.end(), name) == names.end()) {
        throw ArgumentError("no scene named \"" + std::string(name) + "\" in content pack \"" + pack_->Name() + "\"" +
                            DidYouMean(name, names));
    }
    return *pack_;
}

void SceneManager::LoadScene(std::string_view name) {
    ContentPack& pack = CheckedPack(name);
    World& world = World::Current();
    auto operation = std::make_shared<SceneLoadOperation>(std::string(name));
    // The largest size_t as batch limit lets a single Advance take the whole scene, so making,
    // building and swapping share one frame end.
    world.QueueEndOfFrame([&world, &pack, operation] {
        operation->Begin(world, pack);
        operation->Advance(std::numeric_limits<size_t>::max());
        operation->Complete(world);
    });
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    ContentPack& pack = CheckedPack(name);
    World& world = World::Current();
    auto operation = std::make_shared<SceneLoadOperation>(std::string(name));
    // Copied here, so a later SetObjectsPerFrame affects only loads requested after it.
    const size_t perFrame = objectsPerFrame_;
    world.QueueEndOfFrame([&world, &pack, operation, perFrame] { Pump(world, pack, operation, perFrame, false); });
    return operation;
}

// A count of 0 becomes 1, because empty batches would never finish a scene.
void SceneManager::SetObjectsPerFrame(size_t count) { objectsPerFrame_ = std::max<size_t>(1, count); }

std::string SceneManager::ActiveSceneName() const { return World::Current().ActiveScene().Name(); }

Scene& SceneManager::PersistentScene() const { return World::Current().PersistentScene(); }

// begun is false only on the first call, so Begin runs once. Each unfinished batch queues the next
// one, and Complete runs in the same callback as the Advance that reports the scene built.
void SceneManager::Pump(World& world, ContentPack& pack, std::shared_ptr<SceneLoadOperation> operation,
                        size_t objectsPerFrame, bool begun) {
    if (!begun) operation->Begin(world, pack);
    if (!operation->Advance(objectsPerFrame)) {
        world.QueueEndOfFrame([&world, &pack, operation, objectsPerFrame] { Pump(world, pack, operation, objectsPerFrame, true); });
        return;
    }
    operation->Complete(world);
}

}  // namespace engine
