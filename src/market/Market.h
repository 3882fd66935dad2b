#pragma once
// The market: packs bought with gold, and bank packs bought through the in-app store.
#include <memory>
#include <string>
#include <vector>

#include "data/Enums.h"
#include "kit/Resources.h"
#include "platform/Store.h"

namespace korvanne {

class GameManager;

class MarketStatic {
 public:
  using Type = PackType;
  explicit MarketStatic(GameManager& gm) : gm(gm) {}

  // Buys pack `id` for its gold price and grants it; false when refused (not enough gold, or
  // no such pack).
  bool ApplyPack(int id);
  void ApplyBankPack(int id);
  void ApplyPackResources(int id, const Resources& product);
  void SuccessfulBuy();
  void CantBuy();

 private:
  GameManager& gm;
};

// Talks to the store and is its listener.
class InAppManager final : public IStoreListener {
 public:
  static constexpr const char* Products[] = {"0", "1", "2"};

  explicit InAppManager(GameManager& gm);
  ~InAppManager() override;

  IStoreController* m_StoreController = nullptr;
  IExtensionProvider* m_StoreExtensionProvider = nullptr;

  void Initialize();
  void InitializePurchasing();
  bool IsInitialized() const { return m_StoreController && m_StoreExtensionProvider; }
  void BuyProductID(const std::string& productId);
  void RestorePurchases();

  void OnInitialized(IStoreController& controller, IExtensionProvider& extensions) override;
  void OnInitializeFailed(InitializationFailureReason reason) override;
  PurchaseProcessingResult ProcessPurchase(const Product& product) override;
  void OnPurchaseFailed(const Product& product, PurchaseFailureReason reason) override;

  // The store's notices, once per frame.
  void Poll();
  // The platform's store, or the desktop test store when the platform has none.
  IStoreService& Service();
  // The built-in desktop store when in use; null when the platform gave one.
  DesktopStoreService* Desktop() { return own_.get(); }

 private:
  GameManager& gm;
  std::unique_ptr<DesktopStoreService> own_;
  IStoreService* service_ = nullptr;
  bool initializing_ = false;
};

}  // namespace korvanne
