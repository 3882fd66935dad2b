#include "ConsoleCommands.h"
#include "core/GameManager.h"
#include "core/Registry.h"
#include "market/Market.h"
#include "platform/Store.h"

namespace korvanne {

namespace {
std::optional<Json> None() {
  return std::nullopt;
}

// A product id as text or as its number.
std::string ArgProduct(const Args& a, size_t i) {
  if (i < a.size() && a[i].is_number_integer()) return std::to_string(a[i].get<int>());
  return ArgString(a, i);
}
}  // namespace

void RegisterMarket(Registry& r) {
  r.Operation("MarketStatic.ApplyPack", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 1);
    return Json(gm.MarketStatic.ApplyPack(ArgInt(a, 0)));
  });
  r.Operation("MarketStatic.ApplyBankPack", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 1);
    gm.MarketStatic.ApplyBankPack(ArgInt(a, 0));
    return None();
  });
  r.Operation("MarketStatic.ApplyPackResources", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 2);
    auto product = ArgFloats(a, 1);
    if (product.size() != 6) throw CommandError("a resource vector has 6 entries");
    gm.MarketStatic.ApplyPackResources(ArgInt(a, 0), product);
    return None();
  });
  r.Operation("MarketStatic.SuccessfulBuy", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 0);
    gm.MarketStatic.SuccessfulBuy();
    return None();
  });
  r.Operation("MarketStatic.CantBuy", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 0);
    gm.MarketStatic.CantBuy();
    return None();
  });
  r.Operation("InAppManager.Initialize", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 0);
    gm.InAppManager_.Initialize();
    return None();
  });
  r.Operation("InAppManager.IsInitialized", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 0);
    return Json(gm.InAppManager_.IsInitialized());
  });
  r.Operation("InAppManager.BuyProductID", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 1);
    gm.InAppManager_.BuyProductID(ArgProduct(a, 0));
    return None();
  });
  r.Operation("InAppManager.RestorePurchases", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 0);
    gm.InAppManager_.RestorePurchases();
    return None();
  });
  r.Operation("InAppManager.GetProduct", [](GameManager& gm, const Args& a) -> std::optional<Json> {
    ExpectArgs(a, 1);
    auto* c = gm.InAppManager_.m_StoreController;
    const Product* p = c ? c->WithID(ArgProduct(a, 0)) : nullptr;
    if (!p) return Json(nullptr);
    Json j;
    j["id"] = p->definition.id;
    j["storeSpecificId"] = p->definition.storeSpecificId;
    j["localizedPriceString"] = p->localizedPriceString;
    j["availableToPurchase"] = p->availableToPurchase;
    return j;
  });
}

}  // namespace korvanne
