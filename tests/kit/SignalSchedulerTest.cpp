#include <gtest/gtest.h>

#include <vector>

#include "kit/Scheduler.h"
#include "kit/Signal.h"

namespace korvanne {
namespace {

TEST(SignalTest, SubscribersMayChangeTheListWhileCalled) {
  Signal<int> s;
  std::vector<std::string> calls;
  Signal<int>::Token b = 0, late = 0;
  s.Subscribe([&](int v) {
    calls.push_back("a" + std::to_string(v));
    s.Unsubscribe(b);  // b must not run in this call
    late = s.Subscribe([&](int) { calls.push_back("late"); });
  });
  b = s.Subscribe([&](int) { calls.push_back("b"); });
  s.Invoke(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"a1"}));
  EXPECT_EQ(s.Count(), 2u);
  s.Unsubscribe(late);
  Signal<> empty;
  empty.Invoke();  // nothing subscribed: nothing happens
}

TEST(SignalTest, SubscriptionUnsubscribesOnScopeExit) {
  Signal<> s;
  int n = 0;
  {
    Subscription<> sub(s, [&] { ++n; });
    s.Invoke();
  }
  s.Invoke();
  EXPECT_EQ(n, 1);
  EXPECT_EQ(s.Count(), 0u);
}

Sequence Steps(std::vector<int>& log) {
  log.push_back(1);
  co_await NextFrame{};
  log.push_back(2);
  co_await WaitSeconds{1.0f};
  log.push_back(3);
}

TEST(SchedulerTest, FramesAndSeconds) {
  Scheduler sch;
  std::vector<int> log;
  auto h = sch.Start(Steps(log));
  EXPECT_TRUE(log.empty());
  sch.Advance(0.5f);
  EXPECT_EQ(log, (std::vector<int>{1}));
  sch.Advance(0.5f);
  EXPECT_EQ(log, (std::vector<int>{1, 2}));
  sch.Advance(0.5f);
  EXPECT_EQ(log.size(), 2u);
  sch.Advance(0.5f);
  EXPECT_EQ(log, (std::vector<int>{1, 2, 3}));
  EXPECT_FALSE(h.Running());
  EXPECT_EQ(sch.Running(), 0u);
}

TEST(SchedulerTest, RestartStopsThePreviousSequence) {
  Scheduler sch;
  std::vector<int> first, second;
  SequenceHandle h = sch.Start(Steps(first));
  sch.Advance(0.1f);
  h = sch.Start(Steps(second));
  sch.Advance(0.1f);
  sch.Advance(0.1f);
  EXPECT_EQ(first, (std::vector<int>{1}));
  EXPECT_EQ(second, (std::vector<int>{1, 2}));
  { SequenceHandle dropped = sch.Start(Steps(first)); }
  sch.Advance(0.1f);
  EXPECT_EQ(first, (std::vector<int>{1}));
}

TEST(SchedulerTest, StartNowRunsTheFirstStepInsideTheCall) {
  Scheduler sch;
  std::vector<int> log;
  auto h = sch.StartNow(Steps(log));
  EXPECT_EQ(log, (std::vector<int>{1}));
  sch.Advance(0.5f);  // the next frame resumes it, then the wait counts from the frame after
  EXPECT_EQ(log, (std::vector<int>{1, 2}));
  sch.Advance(0.5f);
  sch.Advance(0.5f);
  EXPECT_EQ(log, (std::vector<int>{1, 2, 3}));
  EXPECT_FALSE(h.Running());

  // Started by a sequence while a frame runs: its first step runs there and then, its second
  // not before the next frame; one that ends at once is not kept.
  std::vector<int> inner;
  SequenceHandle innerHandle, finished;
  auto starter = [&]() -> Sequence {
    innerHandle = sch.StartNow(Steps(inner));
    finished = sch.StartNow([]() -> Sequence { co_return; }());
    co_return;
  };
  auto outer = sch.Start(starter());
  sch.Advance(0.1f);
  EXPECT_EQ(inner, (std::vector<int>{1}));
  EXPECT_TRUE(innerHandle.Running());
  EXPECT_FALSE(finished.Running());
  EXPECT_EQ(sch.Running(), 1u);
  sch.Advance(0.1f);
  EXPECT_EQ(inner, (std::vector<int>{1, 2}));
}

}  // namespace
}  // namespace korvanne
