#pragma once
// Timed routines: C++20 coroutines started on a component (their owner). A routine runs synchronously up to
// its first wait, then the engine resumes it once per frame when its wait is over. Waits:
//   co_await WaitForSeconds{t};          scaled game time; never resumes while the time scale is 0
//   co_await WaitForSecondsRealtime{t};  real time
//   co_await NextFrame{};                the next frame
//   co_await WaitForEndOfFrame{};        after this frame's render (the only wait that may resume in the
//                                        frame it was made in)
//   co_await WaitUntil([&]{ return ...; });  checked once per frame
//   co_await WaitFor(operation);         until an async operation (web request, scene load) is done
//   co_await OtherRoutine();             runs a nested routine on the same owner and waits for it
// No other wait resumes in the frame it was made in. Deactivating the owner's object, or destroying the owner,
// stops its routines; one stopped while it runs (a nested routine hid the owner) ends at its next wait.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

namespace engine {

class Component;
struct RoutineState;

// Something that finishes later: a web request, a scene load.
class IAsyncOperation {
public:
    virtual ~IAsyncOperation() = default;
    virtual bool isDone() const = 0;
};

enum class WaitKind { None, NextFrame, ScaledSeconds, RealSeconds, EndOfFrame, Until, Child };

struct RoutineWait {
    WaitKind kind = WaitKind::None;
    double until = 0.0;
    int64_t frameMade = 0;
    std::function<bool()> predicate;
    std::shared_ptr<RoutineState> child;
    std::shared_ptr<void> operation;  // kept alive while waited on
};

class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = o.handle_;
            o.handle_ = {};
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }
    Handle Release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }
    bool valid() const { return static_cast<bool>(handle_); }

    // Awaiting a routine runs it as a child of the awaiting routine's owner.
    struct ChildAwaiter;
    ChildAwaiter operator co_await() &&;
    Handle peek() const { return handle_; }

private:
    Handle handle_;
};

// Claims the child routine stashed by operator co_await (see the note on awaiters below).
struct Routine::ChildAwaiter {
    bool await_ready() const { return false; }
    bool await_suspend(Handle parent) const;
    void await_resume() const {}
};

// Per-routine bookkeeping kept by the engine; user code holds RoutineHandle.
struct RoutineState {
    Routine::Handle handle;
    Component* owner = nullptr;
    uint64_t id = 0;
    bool running = false;
    bool done = false;
    bool stopped = false;
    RoutineWait wait;
    ~RoutineState();
};

class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> s) : state_(std::move(s)) {}
    bool IsRunning() const {
        auto s = state_.lock();
        return s && !s->done && !s->stopped;
    }
    bool valid() const { return !state_.expired(); }
    std::shared_ptr<RoutineState> lock() const { return state_.lock(); }
    bool operator==(const RoutineHandle& o) const { return state_.lock() == o.state_.lock(); }

    // Awaiting a handle waits until that routine has ended.
    struct Awaiter {
        const RoutineHandle* self;
        bool await_ready() const { return false; }
        bool await_suspend(Routine::Handle h) const;
        void await_resume() const {}
    };
    Awaiter operator co_await() const { return Awaiter{this}; }

private:
    std::weak_ptr<RoutineState> state_;
};

namespace detail {
int64_t CurrentFrame();
double CurrentScaledTime();
double CurrentRealTime();
void SetWait(Routine::Handle h, RoutineWait wait);
}  // namespace detail

struct WaitForSeconds {
    float seconds;
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle h) const {
        RoutineWait w;
        w.kind = WaitKind::ScaledSeconds;
        w.until = detail::CurrentScaledTime() + seconds;
        detail::SetWait(h, std::move(w));
    }
    void await_resume() const {}
};

struct WaitForSecondsRealtime {
    float seconds;
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle h) const {
        RoutineWait w;
        w.kind = WaitKind::RealSeconds;
        w.until = detail::CurrentRealTime() + seconds;
        detail::SetWait(h, std::move(w));
    }
    void await_resume() const {}
};

struct NextFrame {
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle h) const {
        RoutineWait w;
        w.kind = WaitKind::NextFrame;
        detail::SetWait(h, std::move(w));
    }
    void await_resume() const {}
};

struct WaitForEndOfFrame {
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle h) const {
        RoutineWait w;
        w.kind = WaitKind::EndOfFrame;
        detail::SetWait(h, std::move(w));
    }
    void await_resume() const {}
};

// Waits that carry something (a predicate, an operation, a child routine) stash it in a per-thread slot
// and return a trivially destructible awaiter that claims it in await_suspend. GCC 12 mishandles awaiter
// temporaries with non-trivial members when a suspended routine is destroyed (leaks or double frees), so
// no awaiter may own anything.
namespace detail {
struct ClaimPendingWait {
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const {}
};
void StashWait(RoutineWait wait);
}  // namespace detail

inline detail::ClaimPendingWait WaitUntil(std::function<bool()> predicate) {
    RoutineWait w;
    w.kind = WaitKind::Until;
    w.predicate = std::move(predicate);
    detail::StashWait(std::move(w));
    return {};
}

template <class Op>
detail::ClaimPendingWait WaitFor(const std::shared_ptr<Op>& operation) {
    RoutineWait w;
    w.kind = WaitKind::Until;
    w.operation = operation;
    auto* op = operation.get();
    w.predicate = [op] { return !op || op->isDone(); };
    detail::StashWait(std::move(w));
    return {};
}

}  // namespace engine
