#pragma once
// A named set of root objects. The world owns its scenes; a scene owns its roots.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"

namespace engine {

class World;

class Scene {
public:
    Scene(World& world, std::string name) : world_(world), name_(std::move(name)) {}
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    const std::string& Name() const { return name_; }
    World& GetWorld() const { return world_; }
    std::vector<SceneObject*> Roots() const;
    size_t RootCount() const { return roots_.size(); }
    // The object at a path from the roots, "Canvas/Map/Icon"; nullptr if there is none.
    SceneObject* Find(std::string_view path) const;

private:
    friend class SceneObject;
    friend class World;

    World& world_;
    std::string name_;
    std::vector<std::unique_ptr<SceneObject>> roots_;
};

}  // namespace engine
