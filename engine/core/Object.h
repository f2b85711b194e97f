#pragma once
// Base of everything that can be destroyed and referred to weakly: scene objects and components.
// Its handle outlives it, so a Ref or an owner-bound listener can tell that it is gone.
#include <memory>
#include <string>

namespace engine {

struct ObjectHandle {
    bool alive = true;
};

class Object {
public:
    Object() : handle_(std::make_shared<ObjectHandle>()) {}
    virtual ~Object() { handle_->alive = false; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // False once the object has been destroyed (queued destroys take effect at the end of the frame).
    bool IsAlive() const { return handle_->alive; }
    const std::shared_ptr<ObjectHandle>& Handle() const { return handle_; }

protected:
    void MarkDestroyed() { handle_->alive = false; }

private:
    std::shared_ptr<ObjectHandle> handle_;
};

// The demangled C++ type name of a polymorphic object, e.g. "engine::Transform".
std::string TypeNameOf(const Object& object);

}  // namespace engine
