/*
 * Sells packs for gold and routes store purchases to the same grant. A bank pack's id goes to the
 * store as text through BuyProductID; the store answers in ProcessPurchase, which turns the text
 * back into an id and calls ApplyPack. Both routes therefore end in ApplyPackResources, which adds
 * the product, announces it and saves. Buying needs a finished Initialize: until the store reports
 * OnInitialized, there is no controller to buy through.
 */
#include "market/Market.h"

#include <charconv>

#include "data/ItemMapper.h"
#include "game/GameManager.h"
#include "game/Presentation.h"
#include "platform/Log.h"
#include "record/Data.h"
#include "record/ResourcesS.h"
#include "services/Analytics.h"

namespace korvanne {

// ---- Packs ----

bool MarketStatic::ApplyPack(int id) {
  auto pack = gm.ItemMapper.Data->GetPackInfo(id);
  if (!pack) {
    gm.Log().Error("ApplyPack: no pack " + std::to_string(id));
    return false;
  }
  const int gold = static_cast<int>(ResourceType::Values);
  const float have = gm.ResourcesS.GetResource(gold);
  // An exact balance is enough: with a price of 100, a balance of 100 buys and leaves 0, while 99
  // is refused and nothing changes.
  if (have >= pack->PriceGold) {
    // The price comes off before the product is added, so the save at the end of
    // ApplyPackResources covers both.
    gm.ResourcesS.SetResource(gold, have - pack->PriceGold);
    ApplyPackResources(id, pack->Product);
    return true;
  }
  CantBuy();
  return false;
}

void MarketStatic::ApplyBankPack(int id) {
  gm.InAppManager_.BuyProductID(std::to_string(id));
}

void MarketStatic::ApplyPackResources(int id, const Resources& product) {
  gm.ResourcesS.Addresources(product, 1.0f, true);
  SuccessfulBuy();
  gm.Presentation.TradeSuccesfull(id, product);
  gm.Data.SaveData();
}

void MarketStatic::SuccessfulBuy() {
  gm.Log().Info("Successful buy.");
}

void MarketStatic::CantBuy() {
  gm.Log().Info("Not enought resources.");
}

// ---- Store ----

InAppManager::InAppManager(GameManager& gm) : gm(gm) {}
InAppManager::~InAppManager() = default;

// The choice is made once and kept in service_. A platform store wins; otherwise own_ holds the
// desktop one and service_ only points to it.
IStoreService& InAppManager::Service() {
  if (service_) return *service_;
  if (gm.PlatformServices().store) {
    service_ = gm.PlatformServices().store;
  } else {
    own_ = std::make_unique<DesktopStoreService>(
        [this](const std::string& key, const std::string& def) { return gm.Setting(key, def); });
    service_ = own_.get();
  }
  return *service_;
}

void InAppManager::Initialize() {
  if (m_StoreController) return;
  InitializePurchasing();
}

void InAppManager::InitializePurchasing() {
  // A second request is dropped while the first is unanswered. Both callbacks clear the flag, so a
  // failed start can be tried again.
  if (IsInitialized() || initializing_) return;
  std::vector<ProductDefinition> products;
  for (const char* id : Products) products.push_back({id, ProductType::Consumable, id});
  // Set before the call: if the service answers inside Initialize, setting it afterwards would
  // leave it stuck at true.
  initializing_ = true;
  Service().Initialize(*this, products);
}

void InAppManager::BuyProductID(const std::string& productId) {
  try {
    if (!IsInitialized()) {
      gm.Log().Info("BuyProductID FAIL. Not initialized.");
      return;
    }
    const Product* product = m_StoreController->WithID(productId);
    if (!product || !product->availableToPurchase) {
      gm.Log().Info(
          "BuyProductID: FAIL. Not purchasing product, either is not found or is not available "
          "for purchase");
      return;
    }
    gm.Log().Info("Purchasing product asychronously: '" + product->definition.id + "'");
    m_StoreController->InitiatePurchase(product->definition.id);
  } catch (const std::exception& e) {
    gm.Log().Error(std::string("BuyProductID: FAIL. Exception during purchase. ") + e.what());
    gm.Analytics_.Exception(e);
  }
}

void InAppManager::RestorePurchases() {
  if (!IsInitialized()) {
    gm.Log().Info("RestorePurchases FAIL. Not initialized.");
    return;
  }
  gm.Log().Info("RestorePurchases FAIL. Not supported on this platform. Current = Desktop");
}

void InAppManager::OnInitialized(IStoreController& controller, IExtensionProvider& extensions) {
  initializing_ = false;
  gm.Log().Info("OnInitialized: Completed!");
  m_StoreController = &controller;
  m_StoreExtensionProvider = &extensions;
}

void InAppManager::OnInitializeFailed(InitializationFailureReason reason) {
  initializing_ = false;
  gm.Log().Info(std::string("OnInitializeFailed InitializationFailureReason:") +
                ReasonName(reason));
}

PurchaseProcessingResult InAppManager::ProcessPurchase(const Product& product) {
  const std::string& id = product.definition.id;
  int pack = -1;
  // The whole id must be a number: "12" gives 12, but "12a" stops at the "a" and is refused, as
  // are an empty id and one too large for int.
  auto [p, ec] = std::from_chars(id.data(), id.data() + id.size(), pack);
  const bool parsed = ec == std::errc() && p == id.data() + id.size();
  // A paid purchase that cannot be granted stays with the store, so it is not lost.
  if (!parsed || !gm.MarketStatic.ApplyPack(pack)) {
    gm.Log().Warning("ProcessPurchase: product '" + id +
                     "' could not be granted; the purchase stays pending");
    return PurchaseProcessingResult::Pending;
  }
  return PurchaseProcessingResult::Complete;
}

void InAppManager::OnPurchaseFailed(const Product& product, PurchaseFailureReason reason) {
  gm.Log().Info("OnPurchaseFailed: FAIL. Product: '" + product.definition.storeSpecificId +
                "', PurchaseFailureReason: " + ReasonName(reason));
}

void InAppManager::Poll() {
  // Polling alone must not create the desktop service, which Service() would do when the platform
  // has no store.
  if (service_ || gm.PlatformServices().store) Service().Poll();
}

}  // namespace korvanne
