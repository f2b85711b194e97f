#pragma once
// A node of a scene: name, tag, active flag, parent and children, a transform and components.
// A scene owns its root objects and every object owns its children and components. Objects are
// made with World::CreateObject and ended with engine::Destroy (applied at the end of the frame).
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;
class World;

class SceneObject : public Object {
public:
    ~SceneObject() override;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }

    // Its own flag, and whether it and all its parents are active (only then do its behaviours run).
    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    SceneObject* Parent() const { return parent_; }
    // Moves the object under a new parent (nullptr: a root of its scene) as the last child.
    // With keepWorldPosition its world position, rotation and scale stay as they were. It may move
    // to another scene with the parent; a parent inside its own subtree throws InvalidOperationError.
    void SetParent(SceneObject* parent, bool keepWorldPosition = false);
    size_t ChildCount() const { return children_.size(); }
    // Throws IndexOutOfRangeError past the last child.
    SceneObject& Child(size_t index) const;
    std::vector<SceneObject*> Children() const;
    // The descendant at a path of child names, "Panel/Button"; nullptr if there is none.
    SceneObject* Find(std::string_view path) const;
    size_t SiblingIndex() const;
    // An index past the end makes it the last sibling.
    void SetSiblingIndex(size_t index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    // "Root/Parent/Name" within its scene.
    std::string Path() const;
    SceneObject& Root();

    Scene& GetScene() const { return *scene_; }
    World& GetWorld() const;
    Transform& GetTransform() const { return *transform_; }
    // True from the moment a destroy was asked for until it is carried out.
    bool IsDestroyPending() const { return destroyPending_; }

    // A behaviour added to an active object wakes at once. Throws InvalidOperationError while the
    // object is being destroyed.
    template <class T, class... ArgsT>
    T& AddComponent(ArgsT&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "AddComponent takes a component type");
        static_assert(!std::is_base_of_v<Transform, T>, "every object has a transform already; use ReplaceTransform");
        auto component = std::make_unique<T>(std::forward<ArgsT>(args)...);
        T& added = *component;
        Attach(std::move(component));
        return added;
    }
    // Swaps the transform for a subclass (a rectangle for UI), keeping its local values.
    template <class T>
    T& ReplaceTransform() {
        auto transform = std::make_unique<T>();
        T& replaced = *transform;
        SwapTransform(std::move(transform));
        return replaced;
    }

    template <class T>
    T* GetComponent() const {
        for (const auto& component : components_) {
            if (auto* found = dynamic_cast<T*>(component.get())) return found;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& component : components_) {
            if (auto* match = dynamic_cast<T*>(component.get())) found.push_back(match);
        }
        return found;
    }
    // Searches this object, then its descendants depth first; inactive ones only if asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* found = GetComponent<T>()) return found;
        for (const auto& child : children_) {
            if (T* found = child->template GetComponentInChildren<T>(includeInactive)) return found;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        CollectInChildren<T>(found, includeInactive);
        return found;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const SceneObject* object = this; object; object = object->parent_) {
            if (T* found = object->GetComponent<T>()) return found;
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

private:
    friend class World;
    friend class Scene;
    friend class Behaviour;

    SceneObject(std::string name, Scene& scene);
    void Attach(std::unique_ptr<Component> component);
    void SwapTransform(std::unique_ptr<Transform> transform);
    void UpdateActiveInHierarchy();
    void CollectSubtree(std::vector<SceneObject*>& out);
    std::unique_ptr<SceneObject> DetachFromOwner();
    void AdoptInto(SceneObject* parent, Scene& scene, std::unique_ptr<SceneObject> self);
    void SetSceneRecursive(Scene& scene);
    template <class T>
    void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (T* match : GetComponents<T>()) found.push_back(match);
        for (const auto& child : children_) child->template CollectInChildren<T>(found, includeInactive);
    }

    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyPending_ = false;
    bool destroying_ = false;
    Scene* scene_;
    SceneObject* parent_ = nullptr;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<SceneObject>> children_;
};

template <class T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}

}  // namespace engine
