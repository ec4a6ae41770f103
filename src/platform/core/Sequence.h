// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Timed sequences: a component's routine that runs step by step over several frames, as a C++20 coroutine.
//
//   Sequence Blink(float period) { for (;;) { light->enabled = !light->enabled; co_await wait(period); } }
//   startSequence(Blink(0.2f));
//
// A sequence runs at once up to its first wait, then is resumed by the engine after the frame's every-frame
// callbacks, once its wait is over. `wait` counts scaled game time, `waitRealtime` unscaled time and
// `nextFrame` one frame. A sequence stops for good when its component's object becomes inactive or is
// removed. Awaiters are trivially destructible on purpose; take coroutine parameters by value.
#if __has_include(<coroutine>)
#include <coroutine>
#else
// The web build's libc++ (Emscripten 3.1.6) still has the coroutine types only as the Coroutines TS named
// them; its clang takes them from std once they are named there.
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
#include <exception>

namespace bf {

enum class WaitKind { None, GameTime, RealTime, Frame };

class Sequence {
 public:
  struct promise_type {
    WaitKind kind = WaitKind::None;
    double until = 0;  // game or real time to wake at; for Frame, the frame count to wake at
    std::exception_ptr error;

    Sequence get_return_object() {
      return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Sequence() = default;
  explicit Sequence(Handle h) : h_(h) {}
  Sequence(Sequence&& o) noexcept : h_(o.h_) { o.h_ = {}; }
  Sequence& operator=(Sequence&& o) noexcept {
    if (this != &o) {
      destroy();
      h_ = o.h_;
      o.h_ = {};
    }
    return *this;
  }
  Sequence(const Sequence&) = delete;
  Sequence& operator=(const Sequence&) = delete;
  ~Sequence() { destroy(); }

  Handle release() {
    Handle h = h_;
    h_ = {};
    return h;
  }

 private:
  void destroy() {
    if (h_) h_.destroy();
    h_ = {};
  }
  Handle h_;
};

struct SequenceWait {
  WaitKind kind;
  float amount;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const noexcept {
    h.promise().kind = kind;
    h.promise().until = amount;  // relative; the scheduler turns it into an absolute time
  }
  void await_resume() const noexcept {}
};

inline SequenceWait wait(float seconds) {
  return {WaitKind::GameTime, seconds};
}
inline SequenceWait waitRealtime(float seconds) {
  return {WaitKind::RealTime, seconds};
}
inline SequenceWait nextFrame() {
  return {WaitKind::Frame, 1};
}

}  // namespace bf
