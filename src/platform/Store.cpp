/*
 * Runs an in-process store whose work is queued as steps and carried out by Poll, so a listener is
 * never called from inside its own request. Initialize builds the product table and offers
 * leftover purchases again. InitiatePurchase parks one product id in awaiting_, and Confirm,
 * Cancel or Fail takes it out. A confirmed purchase moves to pending_ and stays there until the
 * listener answers Complete or ConfirmPendingPurchase removes it. The desktop and test variants
 * change only the prices, the failure switches and the recording of calls.
 */
#include "platform/Store.h"

#include <stdexcept>

namespace korvanne {

const char* ReasonName(InitializationFailureReason reason) {
  switch (reason) {
    case InitializationFailureReason::PurchasingUnavailable:
      return "PurchasingUnavailable";
    case InitializationFailureReason::NoProductsAvailable:
      return "NoProductsAvailable";
    case InitializationFailureReason::AppNotKnown:
      return "AppNotKnown";
  }
  return "Unknown";
}

const char* ReasonName(PurchaseFailureReason reason) {
  switch (reason) {
    case PurchaseFailureReason::PurchasingUnavailable:
      return "PurchasingUnavailable";
    case PurchaseFailureReason::ExistingPurchasePending:
      return "ExistingPurchasePending";
    case PurchaseFailureReason::ProductUnavailable:
      return "ProductUnavailable";
    case PurchaseFailureReason::SignatureInvalid:
      return "SignatureInvalid";
    case PurchaseFailureReason::UserCancelled:
      return "UserCancelled";
    case PurchaseFailureReason::PaymentDeclined:
      return "PaymentDeclined";
    case PurchaseFailureReason::DuplicateTransaction:
      return "DuplicateTransaction";
    case PurchaseFailureReason::Unknown:
      return "Unknown";
  }
  return "Unknown";
}

LocalStoreService::LocalStoreService(std::map<std::string, std::string> prices)
    : prices_(std::move(prices)) {}

void LocalStoreService::Initialize(IStoreListener& listener,
                                   const std::vector<ProductDefinition>& products) {
  listener_ = &listener;
  // The definitions are captured by value because the step runs in a later Poll, when the caller's
  // vector may be gone.
  Queue([this, products] {
    if (failInitialization) {
      listener_->OnInitializeFailed(InitializationFailureReason::PurchasingUnavailable);
      return;
    }
    products_.clear();
    bool any = false;
    for (const auto& def : products) {
      Product p;
      p.definition = def;
      auto price = prices_.find(def.id);
      // A declared product this store does not sell is listed as not purchasable.
      p.availableToPurchase = price != prices_.end() && !unavailable_.count(def.id);
      if (price != prices_.end()) p.localizedPriceString = price->second;
      // One priced product is enough to succeed, even if it is switched off; only a list with no
      // priced product at all ends in NoProductsAvailable.
      any = any || price != prices_.end();
      products_[def.id] = p;
    }
    if (!any) {
      listener_->OnInitializeFailed(InitializationFailureReason::NoProductsAvailable);
      return;
    }
    // Set before the callback, so the listener can already look products up and start purchases
    // from inside OnInitialized.
    initialized_ = true;
    listener_->OnInitialized(*this, *this);
    // Purchases left pending last time are offered again, as a real store does.
    std::vector<std::string> again;
    // Deliver erases completed entries from pending_, so the ids are copied first rather than
    // walking the map while it changes.
    for (const auto& [tid, p] : pending_) again.push_back(tid);
    for (const auto& tid : again) Deliver(tid);
  });
}

void LocalStoreService::Poll() {
  // The count is taken up front, so steps queued by a running step wait for the next Poll. With
  // two steps queued and the first adding a third, this call runs two.
  size_t n = queue_.size();
  for (size_t i = 0; i < n && !queue_.empty(); ++i) {
    // The step leaves the queue before it runs, since running it may push new steps onto the same
    // queue.
    auto step = std::move(queue_.front());
    queue_.pop_front();
    step();
  }
}

const Product* LocalStoreService::WithID(const std::string& id) const {
  if (!initialized_) return nullptr;
  auto it = products_.find(id);
  return it == products_.end() ? nullptr : &it->second;
}

void LocalStoreService::SetAvailable(const std::string& id, bool available) {
  if (available)
    unavailable_.erase(id);
  else
    unavailable_.insert(id);
  // The set outlives products_, so a switch thrown before Initialize still applies when the table
  // is built. A product without a price stays unavailable whatever is passed.
  auto it = products_.find(id);
  if (it != products_.end()) it->second.availableToPurchase = available && prices_.count(id);
}

void LocalStoreService::InitiatePurchase(const std::string& id) {
  const Product* known = WithID(id);
  // A copy, because the failure notice goes out in a later Poll. An id missing from the table
  // still gets a product carrying that id, so the listener can tell which request failed.
  Product product;
  if (known)
    product = *known;
  else
    product.definition = ProductDefinition{id, ProductType::Consumable, id};
  auto fail = [this, product](PurchaseFailureReason reason) {
    Queue([this, product, reason] { listener_->OnPurchaseFailed(product, reason); });
  };
  if (!initialized_ || !listener_) return fail(PurchaseFailureReason::PurchasingUnavailable);
  if (!known || !known->availableToPurchase) return fail(PurchaseFailureReason::ProductUnavailable);
  // There is room for one unanswered purchase; a second request is refused and the first keeps
  // waiting.
  if (!awaiting_.empty()) return fail(PurchaseFailureReason::ExistingPurchasePending);
  awaiting_ = id;
}

bool LocalStoreService::Confirm() {
  if (awaiting_.empty()) return false;
  Product p = products_[awaiting_];
  awaiting_.clear();
  // Ids count up from "local-1" for the life of this object, which keeps them distinct as keys of
  // pending_.
  p.transactionID = "local-" + std::to_string(nextTransaction_++);
  // Recorded before the delivery step is queued, because Deliver looks the purchase up by its id.
  pending_[p.transactionID] = p;
  Queue([this, tid = p.transactionID] { Deliver(tid); });
  return true;
}

bool LocalStoreService::Cancel() {
  return Answer(PurchaseFailureReason::UserCancelled);
}
bool LocalStoreService::Fail() {
  return Answer(PurchaseFailureReason::PaymentDeclined);
}

bool LocalStoreService::Answer(PurchaseFailureReason reason) {
  if (awaiting_.empty()) return false;
  Product p = products_[awaiting_];
  awaiting_.clear();
  Queue([this, p, reason] { listener_->OnPurchaseFailed(p, reason); });
  return true;
}

void LocalStoreService::Deliver(const std::string& transactionID) {
  auto it = pending_.find(transactionID);
  // The entry may have been confirmed between queueing and delivery; then there is nothing left to
  // hand over.
  if (it == pending_.end() || !listener_) return;
  // The listener gets a copy, since it may call ConfirmPendingPurchase from inside ProcessPurchase
  // and so erase the map entry.
  Product p = it->second;
  if (listener_->ProcessPurchase(p) == PurchaseProcessingResult::Complete)
    pending_.erase(transactionID);
}

void LocalStoreService::ConfirmPendingPurchase(const std::string& transactionID) {
  pending_.erase(transactionID);
}

DesktopStoreService::DesktopStoreService(const SettingFn& setting)
    : LocalStoreService({{"0", setting("store.price.0", "$0.99")},
                         {"1", setting("store.price.1", "$4.99")},
                         {"2", setting("store.price.2", "$9.99")}}) {
  std::string failInit = setting("store.fail_init", "0");
  // Only the exact texts "1" and "true" turn the failure on; "TRUE" or "yes" leaves it off.
  failInitialization = failInit == "1" || failInit == "true";
}

void TestStoreService::InitiatePurchase(const std::string& id) {
  // Recorded before the throw, so a test also sees the attempts that failed.
  purchases.push_back(id);
  if (throwOnPurchase) throw std::runtime_error("store layer failure");
  LocalStoreService::InitiatePurchase(id);
}

}  // namespace korvanne
