/*
 * Drives the frame and keeps behaviour callbacks in line with the state of their objects. Sync
 * issues Awake, OnEnable and OnDisable and queues a woken behaviour for RunStarts; once started,
 * it is reached by ForEachRunning until it is disabled or marked for destruction. Destroy queues
 * an entry that ApplyQueuedDestroys carries out at a frame's end, running the last callbacks and
 * unregistering behaviours before their memory goes. The behaviour lists hold raw pointers, and
 * removal leaves null slots, so loops by index stay valid while callbacks change the lists.
 */
#include "engine/core/World.h"

#include <algorithm>

#include "engine/base/Errors.h"
#include "engine/base/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneChanges.h"

namespace engine {
namespace {

World* currentWorld = nullptr;
// Slack in seconds against rounding in summed clocks: a destroy due at 10.5 is carried out when
// game time is 10.4999995 instead of waiting another frame.
constexpr double CLOCK_EPSILON = 1e-6;

std::string Where(const Component* where) {
    if (!where) return "the engine";
    return TypeNameOf(*where) + " on '" + where->Path() + "'";
}

// Ends just the failing callback; the caller goes on after it. Being a template, it takes the
// frame's lambdas without wrapping them in std::function, which GuardCallback does for other
// callers.
template <class F>
void Guarded(const Component* where, const char* what, F&& call) {
    try {
        call();
    } catch (const std::exception& error) {
        Log::Error(std::string("Error in ") + what + " of " + Where(where) + ": " + DescribeException(error));
    } catch (...) {
        Log::Error(std::string("Error in ") + what + " of " + Where(where) + ": an unknown exception");
    }
}

}  // namespace

void GuardCallback(const Component* where, const char* what, const std::function<void()>& call) {
    Guarded(where, what, call);
}

void Destroy(SceneObject& object, double delaySeconds) { object.GetWorld().Destroy(object, delaySeconds); }
void Destroy(Component& component, double delaySeconds) {
    component.Owner().GetWorld().Destroy(component, delaySeconds);
}

World::World() : routines_(*this) {
    if (currentWorld) throw InvalidOperationError("a world exists already; only one can run at a time");
    currentWorld = this;
    persistentScene_ = &CreateScene("Persistent");
    activeScene_ = &CreateScene("Untitled");
}

World::~World() {
    // Objects go with their callbacks, the persistent ones last.
    for (Scene* scene : Scenes()) {
        // Unloading the last ordinary scene makes a new "Untitled" one. Scenes() returned a copy,
        // so this loop does not visit the newcomer; scenes_.clear() frees it.
        if (scene != persistentScene_) UnloadScene(*scene);
    }
    for (SceneObject* root : persistentScene_->Roots()) DestroyObjectNow(*root);
    scenes_.clear();
    // Cleared last, so that OnDisable and OnDestroy callbacks can still use World::Current()
    // during tear-down.
    currentWorld = nullptr;
}

World& World::Current() {
    if (!currentWorld) throw InvalidOperationError("no world is running: create an engine::World first");
    return *currentWorld;
}

World* World::CurrentOrNull() { return currentWorld; }

// --- Scenes ---

Scene& World::CreateScene(std::string name) {
    // Scenes are held by pointer, so the returned reference stays valid when the vector grows.
    scenes_.push_back(std::make_unique<Scene>(*this, std::move(name)));
    return *scenes_.back();
}

void World::SetActiveScene(Scene& scene) {
    if (&scene == persistentScene_) throw InvalidOperationError("the persistent scene cannot be the active scene");
    activeScene_ = &scene;
}

// With duplicate names the scene created first wins.
Scene* World::FindScene(std::string_view name) const {
    for (const auto& scene : scenes_) {
        if (scene->Name() == name && scene.get() != persistentScene_) return scene.get();
    }
    return nullptr;
}

std::vector<Scene*> World::Scenes() const {
    std::vector<Scene*> scenes;
    for (const auto& scene : scenes_) scenes.push_back(scene.get());
    return scenes;
}

void World::UnloadScene(Scene& scene) {
    if (&scene == persistentScene_) throw InvalidOperationError("the persistent scene cannot be unloaded");
    for (SceneObject* root : scene.Roots()) DestroyObjectNow(*root);
    // Done before the erase frees the scene, so the pointer does not dangle; null then tells the
    // code below to choose a successor.
    if (activeScene_ == &scene) activeScene_ = nullptr;
    std::erase_if(scenes_, [&](const std::unique_ptr<Scene>& held) { return held.get() == &scene; });
    if (!activeScene_) {
        // There is always an active scene to create objects in.
        auto it = std::find_if(scenes_.begin(), scenes_.end(),
                               [&](const std::unique_ptr<Scene>& held) { return held.get() != persistentScene_; });
        activeScene_ = it != scenes_.end() ? it->get() : &CreateScene("Untitled");
    }
}

// --- Objects ---

SceneObject& World::CreateObject(std::string name, Scene& scene) {
    // The constructor is private and World is a friend, so make_unique cannot be used here. The
    // reference is taken before the move because the pointer is empty afterwards.
    std::unique_ptr<SceneObject> object(new SceneObject(std::move(name), scene));
    SceneObject& created = *object;
    created.AdoptInto(nullptr, scene, std::move(object));
    return created;
}

SceneObject& World::CreateObject(std::string name, SceneObject* parent) {
    Scene& scene = parent ? parent->GetScene() : ActiveScene();
    std::unique_ptr<SceneObject> object(new SceneObject(std::move(name), scene));
    SceneObject& created = *object;
    created.AdoptInto(parent, scene, std::move(object));
    // Under an inactive parent this keeps Sync from waking behaviours added to the new object.
    created.activeInHierarchy_ = parent ? parent->activeInHierarchy_ : true;
    // The parent's subtree was marked before this child existed. Without the flag, Sync would wake
    // behaviours on an object about to go.
    if (parent && parent->destroyPending_) created.destroyPending_ = true;
    return created;
}

void World::KeepAcrossSceneLoads(SceneObject& object) {
    if (object.Parent()) {
        Log::Warning("'" + object.Path() + "' is not a root object; only root objects can be kept across scene loads");
        return;
    }
    if (&object.GetScene() == persistentScene_) return;
    // Ownership passes from the old scene to the new one through the returned pointer, so the
    // object is not destroyed and references to it stay valid.
    object.AdoptInto(nullptr, *persistentScene_, object.DetachFromOwner());
}

void World::Destroy(SceneObject& object, double delaySeconds) {
    if (!object.IsAlive()) return;
    pendingDestroys_.push_back({object.Handle(), &object, nullptr, time_.gameTime + std::max(0.0, delaySeconds)});
    // A delayed destroy marks nothing yet, so the object keeps running until it is due. An
    // immediate one marks the whole subtree below, which stops its update callbacks for the rest
    // of this frame.
    if (delaySeconds > 0) return;
    std::vector<SceneObject*> subtree;
    object.CollectSubtree(subtree);
    for (SceneObject* each : subtree) {
        each->destroyPending_ = true;
        for (auto& component : each->components_) component->pendingDestroy_ = true;
    }
}

void World::Destroy(Component& component, double delaySeconds) {
    if (!component.IsAlive()) return;
    if (&component == &component.Owner().GetTransform()) {
        throw InvalidOperationError("the transform of '" + component.Path() +
                                    "' cannot be destroyed on its own; destroy the object instead");
    }
    pendingDestroys_.push_back({component.Handle(), nullptr, &component, time_.gameTime + std::max(0.0, delaySeconds)});
    if (delaySeconds <= 0) component.pendingDestroy_ = true;
}

void World::DestroyImmediate(SceneObject& object) { DestroyObjectNow(object); }

void World::QueueEndOfFrame(std::function<void()> action) { endOfFrameActions_.push_back(std::move(action)); }

void World::DestroyObjectNow(SceneObject& object) {
    // The flag is set on the whole subtree before the first callback, so a callback that destroys
    // one of these objects again returns here.
    if (!object.IsAlive() || object.destroying_) return;
    Ref<SceneObject> target(object);
    std::vector<SceneObject*> subtree;
    object.CollectSubtree(subtree);
    std::vector<Behaviour*> behaviours;
    for (SceneObject* each : subtree) {
        each->destroying_ = true;
        each->destroyPending_ = true;
        for (auto& component : each->components_) {
            component->pendingDestroy_ = true;
            if (auto* behaviour = dynamic_cast<Behaviour*>(component.get())) behaviours.push_back(behaviour);
        }
    }
    for (Behaviour* behaviour : behaviours) behaviour->StopAllRoutines();
    // OnDisable runs across the whole subtree before the first OnDestroy. The flags change before
    // each call, so a nested Sync cannot issue the same OnDisable twice.
    for (Behaviour* behaviour : behaviours) {
        if (behaviour->enableCalled_) {
            behaviour->enableCalled_ = false;
            Guarded(behaviour, "OnDisable", [&] { behaviour->OnDisable(); });
        }
    }
    for (Behaviour* behaviour : behaviours) {
        // A behaviour that never had Awake gets no OnDestroy.
        if (behaviour->awoken_ && !behaviour->destroyed_) {
            behaviour->destroyed_ = true;
            Guarded(behaviour, "OnDestroy", [&] { behaviour->OnDestroy(); });
        }
    }
    if (!target) return;
    // Callbacks may have added children or behaviours; take them along.
    subtree.clear();
    object.CollectSubtree(subtree);
    for (SceneObject* each : subtree) {
        for (auto& component : each->components_) {
            if (auto* behaviour = dynamic_cast<Behaviour*>(component.get())) {
                behaviour->StopAllRoutines();
                Unregister(*behaviour);
            }
        }
    }
    // Taken out of its owner's list first, so the destructor runs on an object the tree no longer
    // holds.
    std::unique_ptr<SceneObject> owned = object.DetachFromOwner();
    owned.reset();
}

void World::DestroyComponentNow(Component& component) {
    if (!component.IsAlive()) return;
    SceneChanges::Note();
    SceneObject& owner = component.Owner();
    if (auto* behaviour = dynamic_cast<Behaviour*>(&component)) {
        behaviour->StopAllRoutines();
        if (behaviour->enableCalled_) {
            behaviour->enableCalled_ = false;
            Guarded(behaviour, "OnDisable", [&] { behaviour->OnDisable(); });
        }
        if (behaviour->awoken_ && !behaviour->destroyed_) {
            behaviour->destroyed_ = true;
            Guarded(behaviour, "OnDestroy", [&] { behaviour->OnDestroy(); });
        }
        // Repeated in case OnDisable or OnDestroy started a routine.
        behaviour->StopAllRoutines();
        Unregister(*behaviour);
    }
    std::erase_if(owner.components_, [&](const std::unique_ptr<Component>& held) { return held.get() == &component; });
}

void World::ApplyQueuedDestroys() {
    // Destroys queued by OnDestroy callbacks run in the same pass.
    for (size_t i = 0; i < pendingDestroys_.size();) {
        // Copied and erased before it is acted on, because callbacks may append to the vector and
        // move its storage. The index advances only past entries not yet due.
        PendingDestroy pending = pendingDestroys_[i];
        if (pending.dueGameTime > time_.gameTime + CLOCK_EPSILON) {
            ++i;
            continue;
        }
        pendingDestroys_.erase(pendingDestroys_.begin() + static_cast<std::ptrdiff_t>(i));
        // The same object may be queued twice, or have gone with its parent. The shared handle can
        // still be read then, while the raw pointers must not be.
        if (!pending.handle->alive) continue;
        if (pending.object) {
            DestroyObjectNow(*pending.object);
        } else {
            DestroyComponentNow(*pending.component);
        }
    }
}

// --- Behaviour bookkeeping ---

void World::Register(Behaviour& behaviour) {
    behaviour.registryIndex_ = behaviours_.size();
    behaviours_.push_back(&behaviour);
}

// Blanks the slot instead of erasing it: shifting the list during a walk would make ForEachRunning
// skip a behaviour and would invalidate the stored indices. CompactRegistry closes the gaps later.
void World::Unregister(Behaviour& behaviour) {
    if (behaviour.registryIndex_ < behaviours_.size() && behaviours_[behaviour.registryIndex_] == &behaviour) {
        behaviours_[behaviour.registryIndex_] = nullptr;
        registryHasGaps_ = true;
    }
    std::replace(pendingStart_.begin(), pendingStart_.end(), &behaviour, static_cast<Behaviour*>(nullptr));
}

void World::Sync(Behaviour& behaviour) {
    SceneObject& owner = behaviour.Owner();
    if (!owner.ActiveInHierarchy() && !behaviour.enableCalled_) return;
    if (owner.ActiveInHierarchy() && !behaviour.awoken_) {
        if (owner.destroyPending_) return;
        behaviour.awoken_ = true;
        // Queued before Awake, so that if Awake leads to its removal, Unregister finds the entry
        // and blanks it. As awoken_ is set once, a behaviour is queued once.
        pendingStart_.push_back(&behaviour);
        Guarded(&behaviour, "Awake", [&] { behaviour.Awake(); });
        if (!behaviour.IsAlive()) return;
    }
    // Worked out after Awake, which may have disabled the behaviour or deactivated its object.
    const bool wanted = owner.ActiveInHierarchy() && behaviour.enabled_;
    if (wanted && !behaviour.enableCalled_) {
        if (behaviour.pendingDestroy_) return;
        SceneChanges::Note();
        // Set before the callback: if OnEnable disables the behaviour, a nested Sync sees it as
        // enabled and issues the matching OnDisable.
        behaviour.enableCalled_ = true;
        Guarded(&behaviour, "OnEnable", [&] { behaviour.OnEnable(); });
    } else if (!wanted && behaviour.enableCalled_) {
        SceneChanges::Note();
        behaviour.enableCalled_ = false;
        Guarded(&behaviour, "OnDisable", [&] { behaviour.OnDisable(); });
    }
}

// Covers this object's own behaviours; children are not visited.
void World::OnDeactivated(SceneObject& object) {
    for (auto& component : object.components_) {
        if (auto* behaviour = dynamic_cast<Behaviour*>(component.get())) behaviour->StopAllRoutines();
    }
}

size_t World::BehaviourCount() const {
    return static_cast<size_t>(std::count_if(behaviours_.begin(), behaviours_.end(), [](Behaviour* b) { return b != nullptr; }));
}

// Renumbers every survivor, since Unregister finds a behaviour by its stored index. It must not
// run during a walk.
void World::CompactRegistry() {
    if (!registryHasGaps_) return;
    std::erase(behaviours_, nullptr);
    for (size_t i = 0; i < behaviours_.size(); ++i) behaviours_[i]->registryIndex_ = i;
    registryHasGaps_ = false;
}

// --- Frame ---

template <class F>
void World::ForEachRunning(const char* callback, unsigned char idleBit, F&& call) {
    // Behaviours added during the walk are appended and have not started, so they are skipped.
    for (size_t i = 0; i < behaviours_.size(); ++i) {
        // Read by index on each turn, because a callback may register behaviours and reallocate
        // the vector.
        Behaviour* behaviour = behaviours_[i];
        if (!behaviour || (behaviour->idle_ & idleBit) || !behaviour->started_ || !behaviour->enableCalled_ ||
            behaviour->pendingDestroy_) {
            continue;
        }
        Guarded(behaviour, callback, [&] { call(*behaviour); });
    }
}

// Step repeats this while a whole fixed step fits into game time. With game time 0.05, fixed time
// 0 and steps of 0.02, it runs twice, to 0.04, and the remaining 0.01 carries over to a later
// frame.
void World::RunFixedStep() {
    time_.fixedTime += time_.fixedDeltaTime;
    // Stays set through the physics hook and the routines, so Time::DeltaTime() gives them the
    // fixed step as well.
    time_.inFixedStep = true;
    ForEachRunning("FixedUpdate", Behaviour::IDLE_FIXED_UPDATE, [](Behaviour& behaviour) { behaviour.FixedUpdate(); });
    Guarded(nullptr, "the physics step", [&] { OnPhysicsStep.Invoke(time_.fixedDeltaTime); });
    routines_.ResumeFixedStep();
    time_.inFixedStep = false;
}

void World::RunStarts() {
    // A behaviour made by another's Start starts in the same pass.
    for (size_t i = 0; i < pendingStart_.size(); ++i) {
        Behaviour* behaviour = pendingStart_[i];
        // A disabled behaviour keeps its entry and is tried again each frame until it is enabled.
        if (!behaviour || !behaviour->enableCalled_ || behaviour->pendingDestroy_) continue;
        pendingStart_[i] = nullptr;
        behaviour->started_ = true;
        Guarded(behaviour, "Start", [&] { behaviour->Start(); });
    }
    std::erase(pendingStart_, nullptr);
}

void World::Step(double realDeltaSeconds) {
    // Written as a negated test so that NaN becomes 0 along with negative values.
    if (!(realDeltaSeconds >= 0)) realDeltaSeconds = 0;
    TimeState& t = time_;
    ++t.frameCount;
    t.unscaledDeltaTime = static_cast<float>(realDeltaSeconds);
    t.unscaledTime += realDeltaSeconds;
    // A real delta of 1 s with a maximum of 1/3 and a time scale of 0.5 adds 1 to unscaled time
    // but 1/6 to game time. The cap also bounds the number of fixed steps after a long stall.
    const double capped = std::min<double>(realDeltaSeconds, t.maximumDeltaTime);
    t.deltaTime = static_cast<float>(capped * t.timeScale);
    t.gameTime += capped * t.timeScale;

    Guarded(nullptr, "input", [&] { OnInput.Invoke(); });
    while (t.timeScale > 0 && t.fixedTime + t.fixedDeltaTime <= t.gameTime + CLOCK_EPSILON) RunFixedStep();
    RunStarts();
    ForEachRunning("Update", Behaviour::IDLE_UPDATE, [](Behaviour& behaviour) { behaviour.Update(); });
    routines_.ResumeFrame();
    ForEachRunning("LateUpdate", Behaviour::IDLE_LATE_UPDATE, [](Behaviour& behaviour) { behaviour.LateUpdate(); });
    Guarded(nullptr, "drawing", [&] { OnDraw.Invoke(); });
    routines_.ResumeEndOfFrame();
    ApplyQueuedDestroys();
    // Moved out so that an action queued by a running action waits for the next frame and the
    // loop's vector is left alone. A destroy queued by an action also waits for the next frame's
    // end.
    auto actions = std::move(endOfFrameActions_);
    endOfFrameActions_.clear();
    for (auto& action : actions) Guarded(nullptr, "an end-of-frame action", action);
    // Comes after the actions, since a scene unloaded there leaves gaps too.
    CompactRegistry();
    // Notes gather during the frame and are published here, so Moving() and Ambient() describe the
    // last finished frame even when asked in the middle of one.
    motion_ = motionNoted_;
    motionNoted_ = false;
    ambient_ = ambientNoted_;
    ambientNoted_ = false;
}

}  // namespace engine
