#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace korvanne {

// Multicast change callback. Invoking is safe while subscribers subscribe, unsubscribe or are
// destroyed during the call: a slot removed mid-call is not called afterwards, a slot added
// mid-call waits for the next invoke.
template <typename... Args>
class Signal {
 public:
  using Token = uint64_t;

  Token Subscribe(std::function<void(Args...)> fn) {
    auto slot = std::make_shared<Slot>(Slot{++last_, std::move(fn), true});
    slots_.push_back(slot);
    return slot->token;
  }

  void Unsubscribe(Token token) {
    for (auto it = slots_.begin(); it != slots_.end(); ++it) {
      if ((*it)->token == token) {
        (*it)->alive = false;
        slots_.erase(it);
        return;
      }
    }
  }

  void Invoke(Args... args) {
    if (slots_.empty()) return;
    auto snapshot = slots_;
    for (auto& slot : snapshot)
      if (slot->alive) slot->fn(args...);
  }

  size_t Count() const { return slots_.size(); }
  void Clear() {
    for (auto& s : slots_) s->alive = false;
    slots_.clear();
  }

 private:
  struct Slot {
    Token token;
    std::function<void(Args...)> fn;
    bool alive;
  };
  std::vector<std::shared_ptr<Slot>> slots_;
  Token last_ = 0;
};

// Unsubscribes when it goes out of scope; views hold these while shown.
template <typename... Args>
class Subscription {
 public:
  Subscription() = default;
  Subscription(Signal<Args...>& signal, std::function<void(Args...)> fn)
      : signal_(&signal), token_(signal.Subscribe(std::move(fn))) {}
  Subscription(Subscription&& o) noexcept
      : signal_(std::exchange(o.signal_, nullptr)), token_(o.token_) {}
  Subscription& operator=(Subscription&& o) noexcept {
    if (this != &o) {
      Reset();
      signal_ = std::exchange(o.signal_, nullptr);
      token_ = o.token_;
    }
    return *this;
  }
  ~Subscription() { Reset(); }
  void Reset() {
    if (signal_) signal_->Unsubscribe(token_);
    signal_ = nullptr;
  }
  bool Active() const { return signal_ != nullptr; }

 private:
  Signal<Args...>* signal_ = nullptr;
  typename Signal<Args...>::Token token_ = 0;
};

}  // namespace korvanne
