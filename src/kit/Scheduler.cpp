#include "kit/Scheduler.h"

#include <utility>

namespace korvanne {

SequenceHandle Scheduler::Start(Sequence seq) {
  SequenceHandle handle;
  handle.alive_ = std::make_shared<bool>(true);
  items_.push_back(Item{std::move(seq), handle.alive_, false});
  return handle;
}

SequenceHandle Scheduler::StartNow(Sequence seq) {
  SequenceHandle handle;
  handle.alive_ = std::make_shared<bool>(true);
  seq.h_.resume();
  if (seq.h_.promise().done) {
    *handle.alive_ = false;
    return handle;
  }
  // Started while a frame runs: resumed from the next frame on, like any sequence started then.
  items_.push_back(Item{std::move(seq), handle.alive_, true});
  return handle;
}

void Scheduler::Advance(float dt) {
  // Sequences started during this frame begin next frame; stopped ones are dropped.
  std::vector<Item> current;
  current.swap(items_);
  for (auto& item : current) {
    if (!*item.alive) continue;
    auto& p = item.seq.h_.promise();
    if (!item.started) {
      item.started = true;
      item.seq.h_.resume();
    } else if (p.waitSeconds > 0) {
      p.waitSeconds -= dt;
      if (p.waitSeconds <= 0) {
        p.waitSeconds = 0;
        item.seq.h_.resume();
      }
    } else {
      item.seq.h_.resume();
    }
  }
  std::vector<Item> kept;
  for (auto& item : current) {
    if (item.seq.h_.promise().done) *item.alive = false;
    if (*item.alive) kept.push_back(std::move(item));
  }
  // Sequences started while this frame ran come after the older ones.
  for (auto& item : items_) kept.push_back(std::move(item));
  items_.swap(kept);
}

}  // namespace korvanne
