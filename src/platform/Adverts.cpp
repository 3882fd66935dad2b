/*
 * Two local advert services turn load, show and answer calls into notices for the game. The calls
 * mostly just set flags and push a lambda on the queue, and Poll later runs it against the
 * handlers set at that moment. A successful load sets the loaded flag, and Show trades it for the
 * showing flag. The desktop service ends a show by countdown or Answer, both through Finish, while
 * the test service waits for Answer alone.
 */
#include "platform/Adverts.h"

namespace korvanne {

void AdvertNoticeQueue::Deliver() {
  size_t n = queue_.size();
  // Each notice is taken off the queue before it runs, so its handler may push more: with two
  // queued and the first adding a third, only two run now.
  for (size_t i = 0; i < n && !queue_.empty(); ++i) {
    auto notice = std::move(queue_.front());
    queue_.pop_front();
    notice();
  }
}

namespace {
template <typename F, typename... A>
void Notify(const F& handler, A&&... args) {
  if (handler) handler(std::forward<A>(args)...);
}
}  // namespace

void DesktopAdvertService::LoadAd(const std::string& adUnitId) {
  unitId_ = adUnitId;
  if (showing_) {
    // Several requests during one show collapse into a single load.
    loadAfterShow_ = true;
    return;
  }
  if (loading_ || loaded_) return;
  loading_ = true;
  QueueLoadResult();
}

void DesktopAdvertService::QueueLoadResult() {
  queue_.Push([this] {
    loading_ = false;
    if (failLoads_) {
      Notify(handlers_.OnAdFailedToLoad, std::string("test advert: loads are set to fail"));
      return;
    }
    // Set before the handler runs, so OnAdLoaded may call Show directly.
    loaded_ = true;
    Notify(handlers_.OnAdLoaded);
  });
}

void DesktopAdvertService::Show() {
  if (showing_) {
    queue_.Push([this] { Notify(handlers_.OnAdFailedToShow, std::string("already showing")); });
    return;
  }
  if (!loaded_) {
    queue_.Push([this] { Notify(handlers_.OnAdFailedToShow, std::string("no advert loaded")); });
    return;
  }
  loaded_ = false;
  showing_ = true;
  left_ = countdown_;
  queue_.Push([this] { Notify(handlers_.OnAdOpening); });
}

void DesktopAdvertService::Poll(float dt) {
  // Counting down before delivery lets the closing notices go out in this same frame.
  if (showing_) {
    left_ -= dt;
    if (left_ <= 0) Finish(true);
  }
  queue_.Deliver();
}

bool DesktopAdvertService::Answer(bool rewarded) {
  if (!showing_) return false;
  Finish(rewarded);
  return true;
}

void DesktopAdvertService::Finish(bool rewarded) {
  showing_ = false;
  left_ = 0;
  if (rewarded) {
    queue_.Push([this] { Notify(handlers_.OnAdRewarded, AdReward{}); });
    queue_.Push([this] { Notify(handlers_.OnAdClosed); });
  } else {
    queue_.Push([this] { Notify(handlers_.OnAdFailedToShow, std::string("test advert failed")); });
  }
  if (loadAfterShow_) {
    loadAfterShow_ = false;
    loading_ = true;
    QueueLoadResult();
  }
}

void TestAdvertService::LoadAd(const std::string& adUnitId) {
  ++loadRequests;
  lastUnitId = adUnitId;
  // failLoads is read when the notice runs, so changing it after LoadAd but before Poll still
  // counts.
  queue_.Push([this] {
    if (failLoads) {
      Notify(handlers_.OnAdFailedToLoad, std::string("load failed"));
      return;
    }
    loaded = true;
    Notify(handlers_.OnAdLoaded);
  });
}

void TestAdvertService::Show() {
  ++shows;
  if (!loaded || showing_) {
    queue_.Push([this] { Notify(handlers_.OnAdFailedToShow, std::string("not ready")); });
    return;
  }
  loaded = false;
  showing_ = true;
  queue_.Push([this] { Notify(handlers_.OnAdOpening); });
}

bool TestAdvertService::Answer(bool rewarded) {
  if (!showing_) return false;
  showing_ = false;
  if (rewarded) {
    queue_.Push([this] { Notify(handlers_.OnAdRewarded, AdReward{}); });
    queue_.Push([this] { Notify(handlers_.OnAdClosed); });
  } else {
    queue_.Push([this] { Notify(handlers_.OnAdFailedToShow, std::string("show failed")); });
  }
  return true;
}

}  // namespace korvanne
