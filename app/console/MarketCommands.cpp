// Market packs and the store, and the 'store' command that answers the purchase waiting there.
#include "Binder.h"
#include "Console.h"
#include "ConsoleCommands.h"
#include "game/GameManager.h"
#include "market/Market.h"
#include "platform/Store.h"

namespace korvanne {

namespace {
// A store product id, as text or as its number.
struct ProductId {
  std::string id;
};

// Plays the store's side of a purchase: status prints the state and returns, the other words
// answer the waiting purchase.
void StoreCommand(Console& c, const std::vector<std::string>& w, const std::string&) {
  if (w.size() != 2) throw CommandError("usage: store complete|cancel|fail|status");
  // Only LocalStoreService can be answered by hand. With any other service the cast gives null and
  // the command stops here, even for status.
  auto* store = dynamic_cast<LocalStoreService*>(&c.Game().InAppManager_.Service());
  if (!store) throw CommandError("the store cannot be answered from the console");
  if (w[1] == "status") {
    Json j;
    j["initialized"] = c.Game().InAppManager_.IsInitialized();
    // An empty id means no purchase is waiting and is shown as null, not as an empty string.
    j["awaiting"] = store->Awaiting().empty() ? Json(nullptr) : Json(store->Awaiting());
    Json pending = Json::array();
    // Only the product ids are listed; the map's keys are dropped, so two purchases of one product
    // show the same id twice.
    for (const auto& [tid, p] : store->PendingPurchases()) pending.push_back(p.definition.id);
    j["pending"] = pending;
    c.Out() << j.dump() << "\n";
    return;
  }
  // Stays false when the chosen answer found nothing to act on, which is reported as an error
  // below. An unknown word throws before that.
  bool answered = false;
  if (w[1] == "complete")
    answered = store->Confirm();
  else if (w[1] == "cancel")
    answered = store->Cancel();
  else if (w[1] == "fail")
    answered = store->Fail();
  else
    throw CommandError("usage: store complete|cancel|fail|status");
  if (!answered) throw CommandError("no purchase is waiting for an answer");
}
}  // namespace

template <>
struct bind::Arg<ProductId> {
  static ProductId Read(GameManager&, const Args& a, size_t i) {
    // The index is tested before a[i] is read. A number becomes its decimal text, so 7 and "7"
    // name the same product.
    if (i < a.size() && a[i].is_number_integer()) return {std::to_string(a[i].get<int>())};
    return {ArgString(a, i)};
  }
};

void RegisterMarket(Registry& r) {
  using M = MarketStatic;
  Binder<M> market(r, "MarketStatic", [](GameManager& gm) -> M& { return gm.MarketStatic; });
  market.Op("ApplyPack", &M::ApplyPack).Op("ApplyBankPack", &M::ApplyBankPack);
  market.Op("ApplyPackResources", [](M& m, int id, const std::vector<float>& product) {
    // Exactly six entries are required, so neither a short nor a long vector reaches the market.
    if (product.size() != 6) throw CommandError("a resource vector has 6 entries");
    m.ApplyPackResources(id, product);
  });
  market.Op("SuccessfulBuy", &M::SuccessfulBuy).Op("CantBuy", &M::CantBuy);

  using S = InAppManager;
  Binder<S> store(r, "InAppManager", [](GameManager& gm) -> S& { return gm.InAppManager_; });
  store.Op("Initialize", &S::Initialize).Op("IsInitialized", &S::IsInitialized);
  // ProductId in place of a string is what lets the script give the id as a number.
  store.Op("BuyProductID", [](S& s, const ProductId& p) { s.BuyProductID(p.id); });
  store.Op("RestorePurchases", &S::RestorePurchases);
  store.Op("GetProduct", [](S& s, const ProductId& id) {
    // Without a store controller the product is null too, so a missing controller and an unknown
    // id both answer with JSON null.
    const Product* p = s.m_StoreController ? s.m_StoreController->WithID(id.id) : nullptr;
    if (!p) return Json(nullptr);
    return Json{{"id", p->definition.id},
                {"storeSpecificId", p->definition.storeSpecificId},
                {"localizedPriceString", p->localizedPriceString},
                {"availableToPurchase", p->availableToPurchase}};
  });
}

void AddMarketCommands(Console& console) {
  console.AddCommand(
      "store", StoreCommand,
      "store complete|cancel|fail|status: answer the purchase waiting in the store (heard next "
      "frame)");
}

}  // namespace korvanne
