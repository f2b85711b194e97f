/*
 * Lists a scene's root objects and resolves slash paths against them, leaving the steps below a
 * root to SceneObject::Find.
 */
#include "engine/core/Scene.h"

namespace engine {

Scene::~Scene() = default;

std::vector<SceneObject*> Scene::Roots() const {
    std::vector<SceneObject*> roots;
    roots.reserve(roots_.size());
    for (const auto& root : roots_) roots.push_back(root.get());
    return roots;
}

SceneObject* Scene::Find(std::string_view path) const {
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (const auto& root : roots_) {
        if (root->Name() != first) continue;
        if (slash == std::string_view::npos) return root.get();
        // A failed descent does not end the search: with two roots named Canvas, "Canvas/Map" may
        // lie under the second.
        if (SceneObject* found = root->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

}  // namespace engine
