// Resumable routines: C++20 coroutines owned by a component and resumed once per frame by the engine.
//   engine::Routine Blink() { co_await engine::Seconds{0.5f}; ... }
// Waits: NextFrame (the next frame's resume phase), Seconds (scaled game time: frozen while the time scale is
// 0), RealSeconds (unscaled), WaitUntil (a condition polled once per frame) and an AsyncOperation (until it
// is done).
#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace engine {

class Engine;

// Something the engine finishes over several frames: a scene load, a web request.
class AsyncOperation {
 public:
  virtual ~AsyncOperation() = default;
  // 0 to 1; a scene load reports 0.9 when loaded and waiting for activation, 1 once active.
  float progress() const { return progress_; }
  // A failed operation is done too, so nothing waits on it for ever; `error` says why.
  bool isDone() const { return isDone_; }
  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }

 protected:
  friend class Engine;
  friend class SceneManager;
  void Fail(std::string error) {
    error_ = error.empty() ? "failed" : std::move(error);
    isDone_ = true;
  }
  float progress_ = 0;
  bool isDone_ = false;
  std::string error_;
};

struct NextFrame {};
struct Seconds {
  float seconds;
};
struct RealSeconds {
  float seconds;
};
struct WaitUntil {
  std::function<bool()> condition;
};

// What a suspended routine waits for; checked by the engine in the frame's resume phase.
struct RoutineWait {
  enum class Kind { NextFrame, Scaled, Unscaled, Condition, Operation } kind = Kind::NextFrame;
  long frame = 0;    // the frame in which the wait began: never resume in that same frame
  double until = 0;  // Scaled / Unscaled deadline
  std::function<bool()> condition;
  std::shared_ptr<AsyncOperation> operation;
};

class Routine {
 public:
  struct promise_type {
    Engine* engine = nullptr;
    RoutineWait wait;
    std::exception_ptr error;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }

    std::suspend_always await_transform(NextFrame);
    std::suspend_always await_transform(Seconds wait);
    std::suspend_always await_transform(RealSeconds wait);
    std::suspend_always await_transform(WaitUntil wait);
    std::suspend_always await_transform(std::shared_ptr<AsyncOperation> operation);
    template <typename Op>
    requires std::is_base_of_v<AsyncOperation, Op> std::suspend_always await_transform(
        std::shared_ptr<Op> operation) {
      return await_transform(std::static_pointer_cast<AsyncOperation>(std::move(operation)));
    }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  Handle release() { return std::exchange(handle_, {}); }

 private:
  Handle handle_;
};

// Identifies a started routine so its owner can stop it alone.
struct RoutineId {
  unsigned long value = 0;
  bool operator==(const RoutineId&) const = default;
};

}  // namespace engine
