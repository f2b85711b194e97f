#pragma once
// Implemented next to Behaviour by a behaviour that wants to hear about 2D contacts; called after
// each fixed step (see PhysicsSystem.h). The defaults do nothing.
namespace engine {

class Collider2D;
class Collision2D;

// Called on the behaviours of a collider's object and of the object of the Rigidbody2D it is on (once
// each when that is the same object), while they are active and enabled and not being destroyed.
class ICollisionHandler2D {
public:
    virtual ~ICollisionHandler2D() = default;

    // Two solid colliders began or stopped touching.
    virtual void OnCollisionEnter2D(const Collision2D& collision) { (void)collision; }
    virtual void OnCollisionExit2D(const Collision2D& collision) { (void)collision; }
    // A trigger and another collider began to overlap, overlap after this step, or stopped.
    virtual void OnTriggerEnter2D(Collider2D& other) { (void)other; }
    virtual void OnTriggerStay2D(Collider2D& other) { (void)other; }
    virtual void OnTriggerExit2D(Collider2D& other) { (void)other; }
};

}  // namespace engine
