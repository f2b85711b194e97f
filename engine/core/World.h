#pragma once
// The running engine: scenes, the behaviours they hold, the clocks and the frame loop.
// One world exists at a time (World::Current); the headless harness and the program make it.
//
// One frame (Step), in this order:
//   1. clocks advance (game delta = min(real delta, maximum) * time scale)
//   2. input                                         OnInput
//   3. fixed steps, 0..n of 0.02 s of game time, none at time scale 0; each:
//        FixedUpdate, OnPhysicsStep (physics and its callbacks), routines waiting for a fixed step
//   4. Start of behaviours that are active and enabled and have not started
//   5. Update
//   6. routines waiting for the next frame, a time or a condition
//   7. LateUpdate
//   8. layout and draw                               OnDraw
//   9. routines waiting for the end of the frame
//  10. queued destroys whose time has come, then queued end-of-frame actions (scene loads)
// Nothing is removed from the object tree while it is walked: destroys wait for step 10.
// An exception escaping any callback is logged with the object it came from and the frame goes on.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace engine {

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world in use; throws InvalidOperationError when there is none.
    static World& Current();
    static World* CurrentOrNull();

    // --- Scenes ---
    Scene& ActiveScene() { return *activeScene_; }
    // Holds the objects kept across scene loads.
    Scene& PersistentScene() { return *persistentScene_; }
    Scene& CreateScene(std::string name);
    void SetActiveScene(Scene& scene);
    // A scene by name, never the persistent one; nullptr when there is none.
    Scene* FindScene(std::string_view name) const;
    // Destroys every object of the scene now (with their OnDisable/OnDestroy) and forgets it; when it
    // was active, the first other scene (or a new "Untitled" one) becomes active. Call it between
    // frames or from an end-of-frame action; the persistent scene cannot be unloaded
    // (InvalidOperationError), nor made active.
    void UnloadScene(Scene& scene);
    std::vector<Scene*> Scenes() const;

    // --- Objects ---
    // A new active object, a root of the active scene or the last child of parent.
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
    // A new active root object of the given scene (one that may still be loading).
    SceneObject& CreateObject(std::string name, Scene& scene);
    // Moves a root object (and its children) to the persistent scene.
    void KeepAcrossSceneLoads(SceneObject& object);
    // Queues a destroy for the end of this frame, or the first frame end at least delay game
    // seconds from now. Destroying an object destroys its children.
    void Destroy(SceneObject& object, double delaySeconds = 0);
    void Destroy(Component& component, double delaySeconds = 0);
    // Destroys at once; for tools and tear-down, never while the world walks its objects.
    void DestroyImmediate(SceneObject& object);
    // Runs after the queued destroys at the end of this frame, in the order queued.
    void QueueEndOfFrame(std::function<void()> action);

    // --- Frame ---
    void Step(double realDeltaSeconds);
    TimeState& GetTime() { return time_; }
    const TimeState& GetTime() const { return time_; }
    RoutineScheduler& Routines() { return routines_; }
    size_t BehaviourCount() const;
    // Something on the screen changes by itself this frame (an animation, a video, particles): the
    // program keeps drawing at full rate. Call it from the frame's callbacks.
    void NoteMotion() { motionNoted_ = true; }
    // Something moves gently and for ever (a looping idle clip, floating): drawn at a lower rate.
    void NoteAmbientMotion() { ambientNoted_ = true; }
    // Whether the last frame noted ambient motion.
    bool Ambient() const { return ambient_; }
    // Whether the last frame noted motion or left a routine that goes on in the next frame.
    bool Moving() const { return motion_ || routines_.SecondsUntilDue() <= 0; }
    // Real seconds until a routine goes on by itself (0 while moving, infinity when none will).
    double SecondsUntilDue() const { return motion_ ? 0 : routines_.SecondsUntilDue(); }

    // Hooks for the platform layer (input devices, physics, drawing), called at their points of the frame.
    Event<> OnInput;
    Event<float> OnPhysicsStep;
    Event<> OnDraw;

private:
    friend class SceneObject;
    friend class Behaviour;

    struct PendingDestroy {
        std::shared_ptr<ObjectHandle> handle;
        SceneObject* object = nullptr;
        Component* component = nullptr;
        double dueGameTime = 0;
    };

    // Lifecycle bookkeeping, called by SceneObject and Behaviour.
    void Register(Behaviour& behaviour);
    void Unregister(Behaviour& behaviour);
    // Brings a behaviour's callbacks in line with its object's and its own state: Awake on first
    // activation, OnEnable / OnDisable on changes.
    void Sync(Behaviour& behaviour);
    void OnDeactivated(SceneObject& object);

    void RunFixedStep();
    void RunStarts();
    template <class F>
    void ForEachRunning(const char* callback, unsigned char idleBit, F&& call);
    void ApplyQueuedDestroys();
    void DestroyObjectNow(SceneObject& object);
    void DestroyComponentNow(Component& component);
    void CompactRegistry();

    TimeState time_;
    RoutineScheduler routines_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* activeScene_ = nullptr;
    Scene* persistentScene_ = nullptr;
    std::vector<Behaviour*> behaviours_;
    std::vector<Behaviour*> pendingStart_;
    std::vector<PendingDestroy> pendingDestroys_;
    std::vector<std::function<void()>> endOfFrameActions_;
    bool registryHasGaps_ = false;
    bool motionNoted_ = false;
    bool motion_ = false;
    bool ambientNoted_ = false;
    bool ambient_ = false;
};

// Shorthands for the current world's queued destroys.
void Destroy(SceneObject& object, double delaySeconds = 0);
void Destroy(Component& component, double delaySeconds = 0);

// Runs a callback, logging an escaping exception as "<what> of <type> on '<path>'".
void GuardCallback(const Component* where, const char* what, const std::function<void()>& call);

}  // namespace engine
