#pragma once
// Delayed routines written as C++20 coroutines.
//
//   Routine Blink(Light* l) {
//       co_await WaitForSeconds(0.5f);   // scaled game time: slow motion slows it, 0 freezes it
//       co_await NextFrame();
//       co_await WaitForSecondsRealtime(1.0f);
//       co_await WaitUntil([&] { return l->ready; });
//       co_await EndOfFrame();
//   }
//   RoutineHandle h = component->StartRoutine(Blink(light));
//
// A routine belongs to the component that started it and stops, without being
// resumed, when that component's object is deactivated or destroyed.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace engine {

enum class WaitKind : uint8_t { None, NextFrame, GameSeconds, RealSeconds, Until, EndOfFrame };

struct RoutineWait {
    WaitKind kind = WaitKind::None;
    double seconds = 0.0;             // for the two time waits: the duration
    std::function<bool()> predicate;  // for Until
};

class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
        // Coroutine frames come from a pool of recycled blocks, so starting a routine in
        // steady state (a pooled effect's timed return, say) allocates nothing.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) { Reset(); handle_ = o.handle_; o.handle_ = {}; }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    /// Gives up ownership of the coroutine frame (the scheduler takes it).
    Handle Release() { Handle h = handle_; handle_ = {}; return h; }
    bool Valid() const { return bool(handle_); }

private:
    void Reset() { if (handle_) { handle_.destroy(); handle_ = {}; } }
    Handle handle_{};
};

/// Identifies a started routine. A stale handle is harmless.
struct RoutineHandle {
    uint32_t index = 0;
    uint32_t generation = 0;
    explicit operator bool() const { return generation != 0; }
};

namespace detail {
struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept { h.promise().wait = std::move(wait); }
    void await_resume() const noexcept {}
};
} // namespace detail

/// Waits this many seconds of scaled game time.
inline detail::WaitAwaiter WaitForSeconds(double s) { return {{WaitKind::GameSeconds, s, {}}}; }
/// Waits this many real seconds, whatever the time scale.
inline detail::WaitAwaiter WaitForSecondsRealtime(double s) { return {{WaitKind::RealSeconds, s, {}}}; }
/// Resumes in the routine phase of the next frame.
inline detail::WaitAwaiter NextFrame() { return {{WaitKind::NextFrame, 0.0, {}}}; }
/// Resumes at the end of the current frame, after rendering.
inline detail::WaitAwaiter EndOfFrame() { return {{WaitKind::EndOfFrame, 0.0, {}}}; }
/// Resumes in the first routine phase in which the predicate holds (checked once a frame).
inline detail::WaitAwaiter WaitUntil(std::function<bool()> p) { return {{WaitKind::Until, 0.0, std::move(p)}}; }

} // namespace engine
