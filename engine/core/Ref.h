#pragma once
// A weak reference to a scene object or component (or an interface one of them implements).
// It reads as empty once its target has been destroyed; dereferencing an empty Ref throws
// MissingReferenceError instead of touching freed memory.
#include <cstddef>
#include <memory>
#include <type_traits>

#include "engine/base/Errors.h"
#include "engine/core/Object.h"

namespace engine {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Reset(target); }
    Ref(T& target) { Reset(&target); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : target_(other.target_), handle_(other.handle_) {}

    // The target, or nullptr once it is destroyed or when none was set.
    T* Get() const { return handle_ && handle_->alive ? target_ : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const { return &Checked(); }
    T& operator*() const { return Checked(); }

    void Reset(T* target = nullptr) {
        target_ = target;
        handle_ = target ? HandleOf(target) : nullptr;
    }

    // Two refs are equal when they point at the same live target or are both empty.
    template <class U>
    bool operator==(const Ref<U>& other) const { return static_cast<const void*>(Get()) == static_cast<const void*>(other.Get()); }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool operator==(const T* other) const { return Get() == other; }

private:
    template <class U>
    friend class Ref;

    static std::shared_ptr<ObjectHandle> HandleOf(T* target) {
        const Object* object = nullptr;
        if constexpr (std::is_base_of_v<Object, T>) {
            object = target;
        } else {
            object = dynamic_cast<const Object*>(target);
        }
        if (!object) throw InvalidCastError("a Ref can only point at a scene object or a component");
        return object->Handle();
    }

    T& Checked() const {
        T* target = Get();
        if (!target) {
            throw MissingReferenceError(handle_ ? "the object this reference points at has been destroyed"
                                                : "this reference was never set");
        }
        return *target;
    }

    T* target_ = nullptr;
    std::shared_ptr<ObjectHandle> handle_;
};

}  // namespace engine
