#pragma once
// The in-app store: consumable products by identifier, initialisation with a listener, product
// lookup, purchases and their notices. Every notice reaches the listener from Poll, once per
// frame on the main thread.
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace korvanne {

enum class ProductType { Consumable, NonConsumable, Subscription };

struct ProductDefinition {
  std::string id;
  ProductType type = ProductType::Consumable;
  std::string storeSpecificId;  // the identifier on the platform's store
};

struct Product {
  ProductDefinition definition;
  std::string localizedPriceString;
  bool availableToPurchase = false;
  std::string transactionID;  // set on a purchase being delivered
};

enum class InitializationFailureReason { PurchasingUnavailable, NoProductsAvailable, AppNotKnown };
enum class PurchaseFailureReason {
  PurchasingUnavailable,
  ExistingPurchasePending,
  ProductUnavailable,
  SignatureInvalid,
  UserCancelled,
  PaymentDeclined,
  DuplicateTransaction,
  Unknown
};
// The listener's answer to a purchase: Complete tells the store the consumable was granted;
// Pending keeps it with the store, which delivers it again at the next initialisation.
enum class PurchaseProcessingResult { Complete, Pending };

const char* ReasonName(InitializationFailureReason reason);
const char* ReasonName(PurchaseFailureReason reason);

class IStoreController {
 public:
  virtual ~IStoreController() = default;
  // nullptr when the store does not know the product.
  virtual const Product* WithID(const std::string& id) const = 0;
  virtual void InitiatePurchase(const std::string& id) = 0;
  // Finishes a purchase the listener left pending.
  virtual void ConfirmPendingPurchase(const std::string& transactionID) = 0;
};

// Store-specific extensions (restoring purchases on other platforms); the local stores have none.
class IExtensionProvider {
 public:
  virtual ~IExtensionProvider() = default;
};

class IStoreListener {
 public:
  virtual ~IStoreListener() = default;
  virtual void OnInitialized(IStoreController& controller, IExtensionProvider& extensions) = 0;
  virtual void OnInitializeFailed(InitializationFailureReason reason) = 0;
  virtual PurchaseProcessingResult ProcessPurchase(const Product& product) = 0;
  virtual void OnPurchaseFailed(const Product& product, PurchaseFailureReason reason) = 0;
};

class IStoreService {
 public:
  virtual ~IStoreService() = default;
  // Starts initialisation; the listener hears OnInitialized or OnInitializeFailed later.
  virtual void Initialize(IStoreListener& listener,
                          const std::vector<ProductDefinition>& products) = 0;
  virtual void Poll() = 0;
};

// A store on this machine: knows a fixed set of products with their price texts; a purchase
// waits for the buyer's answer (the confirm dialog, or a script) and is then delivered.
// Purchases the listener leaves pending are kept and delivered again at the next
// initialisation.
class LocalStoreService : public IStoreService, public IStoreController, public IExtensionProvider {
 public:
  // Product id -> price text of every product the store sells.
  explicit LocalStoreService(std::map<std::string, std::string> prices);

  void Initialize(IStoreListener& listener,
                  const std::vector<ProductDefinition>& products) override;
  void Poll() override;
  const Product* WithID(const std::string& id) const override;
  void InitiatePurchase(const std::string& id) override;
  void ConfirmPendingPurchase(const std::string& transactionID) override;

  // The buyer's answer to the purchase waiting for one; false when none waits.
  bool Confirm();
  bool Cancel();
  bool Fail();
  // The product whose purchase waits for an answer; empty when none.
  const std::string& Awaiting() const { return awaiting_; }
  // Delivered purchases the listener has not confirmed, by transaction id.
  const std::map<std::string, Product>& PendingPurchases() const { return pending_; }
  // Whether a known product can be bought now (the store's own switch; all can by default).
  void SetAvailable(const std::string& id, bool available);

  bool failInitialization = false;

 protected:
  void Queue(std::function<void()> step) { queue_.push_back(std::move(step)); }
  IStoreListener* listener_ = nullptr;

 private:
  void Deliver(const std::string& transactionID);
  bool Answer(PurchaseFailureReason reason);
  std::map<std::string, std::string> prices_;
  std::map<std::string, Product> products_;
  std::map<std::string, Product> pending_;
  std::set<std::string> unavailable_;
  std::deque<std::function<void()>> queue_;
  std::string awaiting_;
  bool initialized_ = false;
  int nextTransaction_ = 1;
};

// The desktop store: a test store with products "0", "1" and "2"; price texts come from the
// settings, the buyer answers in a confirm dialog.
class DesktopStoreService final : public LocalStoreService {
 public:
  using SettingFn = std::function<std::string(const std::string& key, const std::string& def)>;
  explicit DesktopStoreService(const SettingFn& setting);
};

// Test double: products and prices as the test gives them, with switches for the failure paths.
class TestStoreService final : public LocalStoreService {
 public:
  explicit TestStoreService(std::map<std::string, std::string> prices = {{"0", "$0.99"},
                                                                         {"1", "$4.99"},
                                                                         {"2", "$9.99"}})
      : LocalStoreService(std::move(prices)) {}
  void Initialize(IStoreListener& listener,
                  const std::vector<ProductDefinition>& products) override {
    ++initializeCalls;
    LocalStoreService::Initialize(listener, products);
  }
  void InitiatePurchase(const std::string& id) override;

  int initializeCalls = 0;
  std::vector<std::string> purchases;  // every InitiatePurchase, in order
  bool throwOnPurchase = false;        // InitiatePurchase throws, as a broken store layer can
};

}  // namespace korvanne
