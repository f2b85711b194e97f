#pragma once
// Timed routines: C++20 coroutines that carry every sequence spanning time.
//
//   Routine Walk(Vector3 to) { while (...) { ...; co_await NextFrame(); } co_await WaitForSeconds(2); }
//   StartRoutine(Walk(target));
//
// A routine is a member function of the behaviour that starts it (never a lambda with captures:
// pass values as parameters). Its body runs synchronously up to its first wait. Waits:
//   WaitForSeconds(s)          game time; stands still while the time scale is 0
//   WaitForSecondsRealtime(s)  real time, unaffected by the time scale
//   WaitUntil(f) / WaitWhile(f)  checked once per frame after Update, from the next frame on
//   NextFrame()                after Update of the next frame
//   EndOfFrame()               after this frame has been drawn
//   WatchEndOfFrame()          the same, for a routine that only watches for a change and moves
//                              nothing meanwhile: it does not keep a window drawing (World::Moving)
//   NextFixedStep()            after the next physics step
//   co_await handle            until that routine has ended (at once if it has already)
// Time waits, NextFrame and the condition waits never resume in the frame they began in.
// An exception escaping the body ends the routine and is logged.
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

class Behaviour;
struct RoutineState;

struct RoutineWait {
    enum class Kind { None, NextFrame, EndOfFrame, FixedStep, GameSeconds, RealSeconds, Until, While, Routine };
    Kind kind = Kind::None;
    double until = 0;                         // GameSeconds / RealSeconds: the clock value to reach
    std::function<bool()> condition;          // Until / While
    std::shared_ptr<RoutineState> other;      // Routine
    long long frame = 0;                      // frame the wait began in
    unsigned long long pass = 0;              // scheduler pass the wait began in
    bool watching = false;                    // only watches: not motion on the screen
};

class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
    Routine& operator=(Routine&&) = delete;
    Routine(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    // Hands the coroutine frame to the scheduler.
    Handle Release() {
        Handle handle = handle_;
        handle_ = nullptr;
        return handle;
    }

private:
    explicit Routine(Handle handle) : handle_(handle) {}
    Handle handle_;
};

struct RoutineState : std::enable_shared_from_this<RoutineState> {
    Routine::Handle handle;
    Behaviour* owner = nullptr;
    RoutineWait wait;
    std::string origin;        // where it was started, for messages
    bool running = false;      // inside a resume right now
    bool done = false;         // finished, stopped or failed; the frame is gone
    bool stopRequested = false;
    std::vector<std::weak_ptr<RoutineState>> waiters;  // routines waiting for this one to end
};

// A handle to a started routine; empty when the start failed. Copyable; does not keep it alive.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineState> state) : state_(std::move(state)) {}

    bool IsRunning() const { return state_ && !state_->done; }
    explicit operator bool() const { return state_ != nullptr; }
    const std::shared_ptr<RoutineState>& State() const { return state_; }

private:
    std::shared_ptr<RoutineState> state_;
};

namespace detail {
// Stores a wait on the suspended routine; the scheduler decides when it is over.
void BeginWait(RoutineState& state, RoutineWait wait);

struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) { BeginWait(*handle.promise().state, std::move(wait)); }
    void await_resume() const noexcept {}
};
}  // namespace detail

inline detail::WaitAwaiter WaitForSeconds(double seconds) {
    return {{RoutineWait::Kind::GameSeconds, seconds, {}, {}, 0, 0}};
}
inline detail::WaitAwaiter WaitForSecondsRealtime(double seconds) {
    return {{RoutineWait::Kind::RealSeconds, seconds, {}, {}, 0, 0}};
}
// A condition may capture only what needs no destructor (this, pointers, references, numbers):
// GCC 12 destroys the temporaries of a co_await expression twice, so a captured handle, string or
// function would be released twice. Read such values through this instead.
template <class Condition>
detail::WaitAwaiter WaitUntil(Condition&& condition) {
    static_assert(std::is_trivially_destructible_v<std::decay_t<Condition>>,
                  "WaitUntil: capture only this, pointers, references or numbers in the condition");
    return {{RoutineWait::Kind::Until, 0, std::function<bool()>(std::forward<Condition>(condition)), {}, 0, 0}};
}
template <class Condition>
detail::WaitAwaiter WaitWhile(Condition&& condition) {
    static_assert(std::is_trivially_destructible_v<std::decay_t<Condition>>,
                  "WaitWhile: capture only this, pointers, references or numbers in the condition");
    return {{RoutineWait::Kind::While, 0, std::function<bool()>(std::forward<Condition>(condition)), {}, 0, 0}};
}
inline detail::WaitAwaiter NextFrame() { return {{RoutineWait::Kind::NextFrame, 0, {}, {}, 0, 0}}; }
inline detail::WaitAwaiter EndOfFrame() { return {{RoutineWait::Kind::EndOfFrame, 0, {}, {}, 0, 0}}; }
inline detail::WaitAwaiter WatchEndOfFrame() { return {{RoutineWait::Kind::EndOfFrame, 0, {}, {}, 0, 0, true}}; }
inline detail::WaitAwaiter NextFixedStep() { return {{RoutineWait::Kind::FixedStep, 0, {}, {}, 0, 0}}; }

struct RoutineAwaiter {
    std::shared_ptr<RoutineState> other;
    bool await_ready() const noexcept { return !other || other->done; }
    void await_suspend(Routine::Handle handle) {
        detail::BeginWait(*handle.promise().state, {RoutineWait::Kind::Routine, 0, {}, other, 0, 0});
    }
    void await_resume() const noexcept {}
};
inline RoutineAwaiter operator co_await(const RoutineHandle& routine) { return {routine.State()}; }

}  // namespace engine
