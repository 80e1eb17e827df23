// Timed sequences as C++20 coroutines: `co_await Wait(seconds)` suspends for that much game time.
// A sequence runs its first step when it is called, is handed to its component with
// Component::StartSequence, and is resumed by the frame loop once each wait has run out.
#pragma once

#include <coroutine>
#include <exception>
#include <utility>

namespace engine {

class Sequence {
public:
    struct promise_type {
        float pendingWait = 0;

        Sequence get_return_object() {
            return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { std::terminate(); }
    };

    Sequence() = default;
    explicit Sequence(std::coroutine_handle<promise_type> handle) : handle_(handle) {}
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    Sequence& operator=(Sequence&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, nullptr);
        }
        return *this;
    }
    ~Sequence() { Reset(); }

    bool Done() const { return !handle_ || handle_.done(); }
    // Hands the coroutine over to the scheduler.
    std::coroutine_handle<promise_type> Release() { return std::exchange(handle_, nullptr); }

private:
    void Reset() {
        if (handle_) {
            handle_.destroy();
            handle_ = nullptr;
        }
    }
    std::coroutine_handle<promise_type> handle_;
};

struct Wait {
    float seconds;

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Sequence::promise_type> handle) const noexcept {
        handle.promise().pendingWait = seconds;
    }
    void await_resume() const noexcept {}
};

}  // namespace engine
