#pragma once
// An event with ordered listeners, called synchronously by Invoke in the order they were added.
//
// - A listener added with an owner is skipped (and dropped) once its owner has been destroyed.
// - Listeners added during an Invoke are first called by the next Invoke; listeners removed during
//   an Invoke are not called by it if it has not reached them yet.
// - An exception thrown by a listener propagates out of Invoke to the code that raised the event;
//   the listeners after it are not called for that raise. The engine's callback guard around every
//   lifecycle call and routine step then logs it and the game goes on.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

using ListenerId = std::uint64_t;

template <class... Args>
class Event {
public:
    using Callback = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    ListenerId AddListener(Callback callback) { return Add(std::move(callback), nullptr); }
    ListenerId AddListener(const Object& owner, Callback callback) { return Add(std::move(callback), owner.Handle()); }

    // Returns false when no such listener is registered.
    bool RemoveListener(ListenerId id) {
        for (auto& listener : listeners_) {
            if (listener->id == id && !listener->removed) {
                listener->removed = true;
                Compact();
                return true;
            }
        }
        return false;
    }

    void RemoveAllListeners() {
        for (auto& listener : listeners_) listener->removed = true;
        Compact();
    }

    void Invoke(Args... args) {
        ++invoking_;
        struct Depth {
            Event* event;
            ~Depth() {
                if (--event->invoking_ == 0) event->Compact();
            }
        } depth{this};
        const size_t count = listeners_.size();
        for (size_t i = 0; i < count; ++i) {
            Listener& listener = *listeners_[i];
            if (listener.removed) continue;
            if (listener.owner && !listener.owner->alive) {
                listener.removed = true;
                continue;
            }
            listener.callback(args...);
        }
    }

    // Listeners that would still be called (owners alive, not removed).
    size_t ListenerCount() const {
        size_t count = 0;
        for (const auto& listener : listeners_) {
            if (!listener->removed && (!listener->owner || listener->owner->alive)) ++count;
        }
        return count;
    }

private:
    struct Listener {
        ListenerId id;
        Callback callback;
        std::shared_ptr<ObjectHandle> owner;
        bool removed = false;
    };

    ListenerId Add(Callback callback, std::shared_ptr<ObjectHandle> owner) {
        const ListenerId id = ++lastId_;
        listeners_.push_back(std::make_unique<Listener>(Listener{id, std::move(callback), std::move(owner)}));
        return id;
    }

    // Listeners are only erased outside Invoke, so the loop above never sees the vector shrink.
    void Compact() {
        if (invoking_ > 0) return;
        std::erase_if(listeners_, [](const std::unique_ptr<Listener>& listener) {
            return listener->removed || (listener->owner && !listener->owner->alive);
        });
    }

    std::vector<std::unique_ptr<Listener>> listeners_;
    ListenerId lastId_ = 0;
    int invoking_ = 0;
};

}  // namespace engine
