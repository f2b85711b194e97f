/*
 * Keeps the tree of scene objects. A parent owns its children and a scene its roots through
 * unique_ptr, while parent_, scene_ and transform_ are plain pointers into that structure. Moving
 * an object to a new parent takes its unique_ptr out with DetachFromOwner, hands it to AdoptInto
 * and then lets UpdateActiveInHierarchy carry the new activity down, so the object's address stays
 * the same. Changes to the tree are counted through SceneChanges.
 */
#include "engine/core/SceneObject.h"

#include <algorithm>

#include "engine/base/Errors.h"
#include "engine/base/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneChanges.h"
#include "engine/core/World.h"

namespace engine {

SceneObject::SceneObject(std::string name, Scene& scene) : name_(std::move(name)), scene_(&scene) {
    auto transform = std::make_unique<Transform>();
    transform->owner_ = this;
    transform_ = transform.get();
    components_.push_back(std::move(transform));
}

SceneObject::~SceneObject() {
    // Marked first, so that a Ref to this object reads as empty while its children and components
    // are torn down.
    MarkDestroyed();
    children_.clear();
    // Components go last-added first, the transform last.
    while (!components_.empty()) components_.pop_back();
}

World& SceneObject::GetWorld() const { return scene_->GetWorld(); }

void SceneObject::Attach(std::unique_ptr<Component> component) {
    if (destroying_ || !IsAlive()) {
        throw InvalidOperationError("cannot add a component to '" + Path() + "' while it is being destroyed");
    }
    component->owner_ = this;
    Component* added = component.get();
    components_.push_back(std::move(component));
    if (auto* behaviour = dynamic_cast<Behaviour*>(added)) {
        // Set before the world sees the behaviour, so that one added to an object already queued
        // for destruction is marked as going too.
        if (destroyPending_) added->pendingDestroy_ = true;
        GetWorld().Register(*behaviour);
        GetWorld().Sync(*behaviour);
    }
}

void SceneObject::SwapTransform(std::unique_ptr<Transform> transform) {
    SceneChanges::Note();
    transform->owner_ = this;
    // Must come before the slot is overwritten below, which deletes the old transform. Reusing the
    // slot keeps the transform's place in the list, which the destructor relies on to delete it
    // last.
    transform->CopyLocalFrom(*transform_);
    for (auto& component : components_) {
        if (component.get() == transform_) {
            transform_ = transform.get();
            component = std::move(transform);
            return;
        }
    }
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    UpdateActiveInHierarchy();
}

void SceneObject::UpdateActiveInHierarchy() {
    const bool now = activeSelf_ && (parent_ ? parent_->activeInHierarchy_ : true);
    // Below an unchanged object nothing changes either, so the walk ends. SetActive(true) under an
    // inactive parent sets activeSelf_ but stops here.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    SceneChanges::Note();
    World& world = GetWorld();
    if (!now) world.OnDeactivated(*this);
    // Callbacks may change the lists; walk copies and skip what has gone.
    std::vector<Behaviour*> behaviours;
    for (auto& component : components_) {
        if (auto* behaviour = dynamic_cast<Behaviour*>(component.get())) behaviours.push_back(behaviour);
    }
    for (Behaviour* behaviour : behaviours) {
        if (behaviour->IsAlive()) world.Sync(*behaviour);
    }
    std::vector<Ref<SceneObject>> children;
    for (auto& child : children_) children.emplace_back(child.get());
    for (auto& child : children) {
        // A callback may have destroyed the child or moved it to another parent, in which case
        // SetParent has already updated it.
        if (SceneObject* live = child.Get(); live && live->parent_ == this) live->UpdateActiveInHierarchy();
    }
}

SceneObject& SceneObject::Child(size_t index) const {
    if (index >= children_.size()) {
        throw IndexOutOfRangeError("'" + Path() + "' has " + std::to_string(children_.size()) + " children, no child " +
                                   std::to_string(index));
    }
    return *children_[index];
}

std::vector<SceneObject*> SceneObject::Children() const {
    std::vector<SceneObject*> children;
    children.reserve(children_.size());
    for (const auto& child : children_) children.push_back(child.get());
    return children;
}

// Takes the first child of each name and does not go back to try a namesake. An empty path gives
// the object itself.
SceneObject* SceneObject::Find(std::string_view path) const {
    const SceneObject* current = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const SceneObject* next = nullptr;
        for (const auto& child : current->children_) {
            if (child->name_ == name) {
                next = child.get();
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<SceneObject*>(current);
}


size_t SceneObject::SiblingIndex() const {
    const auto& siblings = parent_ ? parent_->children_ : scene_->roots_;
    for (size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == this) return i;
    }
    return 0;
}

void SceneObject::SetSiblingIndex(size_t index) {
    auto& siblings = parent_ ? parent_->children_ : scene_->roots_;
    const size_t from = SiblingIndex();
    index = std::min(index, siblings.size() - 1);
    if (from == index) return;
    SceneChanges::Note();
    auto self = std::move(siblings[from]);
    // index is the final position, counted after the removal: in A B C D, moving A to 2 leaves B C
    // D, then B C A D.
    siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(from));
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(index), std::move(self));
}

void SceneObject::SetAsLastSibling() { SetSiblingIndex(static_cast<size_t>(-1)); }
void SceneObject::SetAsFirstSibling() { SetSiblingIndex(0); }

std::string SceneObject::Path() const { return parent_ ? parent_->Path() + "/" + name_ : name_; }

SceneObject& SceneObject::Root() {
    SceneObject* object = this;
    while (object->parent_) object = object->parent_;
    return *object;
}

// The caller becomes the owner; dropping the result deletes the object. scene_ is left as it was.
std::unique_ptr<SceneObject> SceneObject::DetachFromOwner() {
    auto& siblings = parent_ ? parent_->children_ : scene_->roots_;
    for (auto it = siblings.begin(); it != siblings.end(); ++it) {
        if (it->get() == this) {
            SceneChanges::Note();
            std::unique_ptr<SceneObject> self = std::move(*it);
            siblings.erase(it);
            parent_ = nullptr;
            return self;
        }
    }
    throw InvalidOperationError("'" + name_ + "' is not held by its parent or scene");
}

void SceneObject::SetSceneRecursive(Scene& scene) {
    scene_ = &scene;
    for (auto& child : children_) child->SetSceneRecursive(scene);
}

void SceneObject::AdoptInto(SceneObject* parent, Scene& scene, std::unique_ptr<SceneObject> self) {
    SceneChanges::Note();
    parent_ = parent;
    // A subtree lies in one scene, so comparing the top object's is enough.
    if (scene_ != &scene) SetSceneRecursive(scene);
    (parent ? parent->children_ : scene.roots_).push_back(std::move(self));
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorldPosition) {
    if (parent == parent_) {
        SetAsLastSibling();
        return;
    }
    // Checked before anything moves: a cycle would leave the subtree owning itself, out of reach
    // of its scene.
    for (SceneObject* up = parent; up; up = up->parent_) {
        if (up == this) throw InvalidOperationError("cannot make '" + Path() + "' a child of its own descendant");
    }
    // World values are read while the old parent still applies.
    const Vector3 position = transform_->Position();
    const float rotation = transform_->Rotation();
    const Vector3 scale = transform_->LossyScale();
    Scene& scene = parent ? *parent->scene_ : *scene_;
    AdoptInto(parent, scene, DetachFromOwner());
    if (keepWorldPosition) {
        transform_->SetPosition(position);
        transform_->SetRotation(rotation);
        const Vector3 parentScale = parent ? parent->transform_->LossyScale() : Vector3{1, 1, 1};
        // World scale 6 under a parent scale of 2 needs local 3. A parent scale of 0 cannot be
        // divided out, so the world value is taken as the local one.
        auto divide = [](float value, float by) { return by == 0 ? value : value / by; };
        transform_->SetLocalScale({divide(scale.x, parentScale.x), divide(scale.y, parentScale.y), divide(scale.z, parentScale.z)});
    }
    // Needed after the move, as the new parent may be inactive where the old one was not.
    UpdateActiveInHierarchy();
}

// Lists each object before its children, appending to what out already holds.
void SceneObject::CollectSubtree(std::vector<SceneObject*>& out) {
    out.push_back(this);
    for (auto& child : children_) child->CollectSubtree(out);
}

}  // namespace engine
