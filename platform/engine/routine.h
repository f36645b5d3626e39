#pragma once
// Routines: C++20 coroutines owned by a component, resumed by the engine once per frame after
// Update. Every wait lasts at least until the next frame.
#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

struct RoutineWait {
    enum class Kind { None, GameTime, RealTime, Frame, Until };
    Kind kind = Kind::None;
    double until = 0;         // game time or real time at which the wait ends
    long long setOnFrame = 0;  // frame in which the wait began
    std::function<bool()> condition;
};

class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        std::exception_ptr error;
        Routine get_return_object() { return Routine{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    ~Routine() {
        if (h_) h_.destroy();
    }
    Handle release() { return std::exchange(h_, {}); }

private:
    explicit Routine(Handle h) : h_(h) {}
    Handle h_;
};

namespace detail {
double GameTimeNow();
double RealTimeNow();
long long FrameNow();
}  // namespace detail

// Awaitables. Game time is scaled and frozen while the game is paused; real time is not.
struct WaitForSeconds {
    double seconds;
    explicit WaitForSeconds(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        h.promise().wait = {RoutineWait::Kind::GameTime, detail::GameTimeNow() + seconds, detail::FrameNow(), {}};
    }
    void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
    double seconds;
    explicit WaitForSecondsRealtime(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        h.promise().wait = {RoutineWait::Kind::RealTime, detail::RealTimeNow() + seconds, detail::FrameNow(), {}};
    }
    void await_resume() const noexcept {}
};

// Resumes in the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        h.promise().wait = {RoutineWait::Kind::Frame, 0, detail::FrameNow(), {}};
    }
    void await_resume() const noexcept {}
};

// Resumes in the first frame (after this one) in which the condition holds.
struct WaitUntil {
    std::function<bool()> condition;
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) {
        h.promise().wait = {RoutineWait::Kind::Until, 0, detail::FrameNow(), std::move(condition)};
    }
    void await_resume() const noexcept {}
};

}  // namespace engine
