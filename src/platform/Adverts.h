#pragma once
// Rewarded video adverts: load, ready query, show, and the notices the game reacts to.
// Notices are queued and handed to the game by Poll, once per frame on the main thread, so a
// handler never runs inside the call that caused it.
#include <deque>
#include <functional>
#include <string>

namespace korvanne {

struct AdReward {
  std::string Type = "coins";
  double Amount = 1;
};

class IAdvertService {
 public:
  struct Handlers {
    std::function<void()> OnAdLoaded;
    std::function<void(const std::string& message)> OnAdFailedToLoad;
    std::function<void()> OnAdOpening;
    std::function<void(const std::string& message)> OnAdFailedToShow;
    std::function<void(const AdReward&)> OnAdRewarded;
    std::function<void()> OnAdClosed;
  };

  virtual ~IAdvertService() = default;
  virtual void SetHandlers(Handlers handlers) = 0;
  // Requests one advert for the unit; the answer is a loaded or failed-to-load notice.
  virtual void LoadAd(const std::string& adUnitId) = 0;
  virtual bool IsLoaded() const = 0;
  // Shows the loaded advert: opening, then rewarded and closed (or failed-to-show).
  virtual void Show() = 0;
  // Delivers the notices that are due; called once at the start of every frame.
  virtual void Poll(float dt) = 0;
};

// A service a script or the overlay can answer by hand while an advert shows.
class IAdvertAnswer {
 public:
  virtual ~IAdvertAnswer() = default;
  virtual bool Showing() const = 0;
  // true: the viewer watched to the end (rewarded, closed); false: the advert failed to show.
  // Returns false when no advert is showing.
  virtual bool Answer(bool rewarded) = 0;
};

// Shared notice queue of the two local services below.
class AdvertNoticeQueue {
 public:
  void Push(std::function<void()> notice) { queue_.push_back(std::move(notice)); }
  // Runs the notices queued before this call; ones queued by a handler wait for the next poll.
  void Deliver();
  bool Empty() const { return queue_.empty(); }

 private:
  std::deque<std::function<void()>> queue_;
};

// The desktop advert: an honest test advert. A load succeeds one frame later (or fails when
// failLoads is set); a shown advert counts down `countdownSeconds` of frame time, then reports
// rewarded and closed. Answer ends the countdown early. Loads asked for during a show complete
// after it closes, so the shown advert's notices keep their order.
class DesktopAdvertService final : public IAdvertService, public IAdvertAnswer {
 public:
  DesktopAdvertService(float countdownSeconds, bool failLoads)
      : countdown_(countdownSeconds), failLoads_(failLoads) {}

  void SetHandlers(Handlers handlers) override { handlers_ = std::move(handlers); }
  void LoadAd(const std::string& adUnitId) override;
  bool IsLoaded() const override { return loaded_; }
  void Show() override;
  void Poll(float dt) override;
  bool Showing() const override { return showing_; }
  bool Answer(bool rewarded) override;

  float CountdownLeft() const { return left_; }
  const std::string& AdUnitId() const { return unitId_; }

 private:
  void QueueLoadResult();
  void Finish(bool rewarded);
  Handlers handlers_;
  AdvertNoticeQueue queue_;
  float countdown_;
  bool failLoads_;
  bool loaded_ = false;
  bool loading_ = false;
  bool loadAfterShow_ = false;
  bool showing_ = false;
  float left_ = 0;
  std::string unitId_;
};

// Test double: nothing happens until the test says so. Loads answer at the next poll (success
// unless failLoads); a shown advert waits for Answer. Every request is counted.
class TestAdvertService final : public IAdvertService, public IAdvertAnswer {
 public:
  void SetHandlers(Handlers handlers) override { handlers_ = std::move(handlers); }
  void LoadAd(const std::string& adUnitId) override;
  bool IsLoaded() const override { return loaded; }
  void Show() override;
  void Poll(float) override { queue_.Deliver(); }
  bool Showing() const override { return showing_; }
  bool Answer(bool rewarded) override;

  bool failLoads = false;
  bool loaded = false;
  int loadRequests = 0;
  int shows = 0;
  std::string lastUnitId;

 private:
  Handlers handlers_;
  AdvertNoticeQueue queue_;
  bool showing_ = false;
};

}  // namespace korvanne
