#pragma once
// Timed sequences: coroutines that wait for the next frame or for N seconds of frame time, all
// advanced once per frame by the game's scheduler.
#include <cstdint>
#include <exception>
#include <memory>
#include <vector>

#include "kit/Coroutine.h"

namespace korvanne {

class Scheduler;

// The return type of a sequence coroutine. Start it with Scheduler::Start.
class Sequence {
 public:
  struct promise_type {
    float waitSeconds = 0;  // >0: seconds still to wait; 0: resume at the next frame
    bool done = false;
    Sequence get_return_object() {
      return Sequence{co::coroutine_handle<promise_type>::from_promise(*this)};
    }
    co::suspend_always initial_suspend() noexcept { return {}; }
    co::suspend_always final_suspend() noexcept {
      done = true;
      return {};
    }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  Sequence(Sequence&& o) noexcept : h_(o.h_) { o.h_ = {}; }
  Sequence(const Sequence&) = delete;
  ~Sequence() {
    if (h_) h_.destroy();
  }

 private:
  friend class Scheduler;
  explicit Sequence(co::coroutine_handle<promise_type> h) : h_(h) {}
  co::coroutine_handle<promise_type> h_;
};

// co_await NextFrame{}: resume in the next frame ("wait for the end of the frame").
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(co::coroutine_handle<Sequence::promise_type> h) noexcept {
    h.promise().waitSeconds = 0;
  }
  void await_resume() const noexcept {}
};

// co_await WaitSeconds{s}: resume once s seconds of frame time have passed.
struct WaitSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(co::coroutine_handle<Sequence::promise_type> h) noexcept {
    h.promise().waitSeconds = seconds > 0 ? seconds : 0;
  }
  void await_resume() const noexcept {}
};

// Stops its sequence when destroyed or restarted: a component keeps one per sequence it runs.
class SequenceHandle {
 public:
  SequenceHandle() = default;
  SequenceHandle(SequenceHandle&&) noexcept = default;
  SequenceHandle& operator=(SequenceHandle&& o) noexcept {
    Stop();
    alive_ = std::move(o.alive_);
    return *this;
  }
  ~SequenceHandle() { Stop(); }
  void Stop() {
    if (alive_) *alive_ = false;
    alive_.reset();
  }
  bool Running() const { return alive_ && *alive_; }

 private:
  friend class Scheduler;
  std::shared_ptr<bool> alive_;
};

class Scheduler {
 public:
  // The sequence runs up to its first wait at the next Advance, not here.
  SequenceHandle Start(Sequence seq);
  // The sequence runs up to its first wait here, inside the caller's call; the next Advance
  // resumes it. For sequences whose first step belongs to the moment they are started.
  SequenceHandle StartNow(Sequence seq);
  // One frame: every sequence whose wait is over runs up to its next wait.
  void Advance(float dt);
  size_t Running() const { return items_.size(); }
  void Clear() { items_.clear(); }

 private:
  struct Item {
    Sequence seq;
    std::shared_ptr<bool> alive;
    bool started = false;
  };
  std::vector<Item> items_;
};

}  // namespace korvanne
