/*
 * Runs pack purchases through a booted game, paid with gold or through the fake store. A gold
 * purchase is settled inside the call, while a store purchase is asked for, confirmed by the test,
 * and granted at the next frame through the same gold path. A store purchase that cannot be
 * granted stays pending and is offered again at the next initialisation. The last two tests do
 * without the fixture: one needs a store that fails during boot, the other drives the desktop
 * store alone.
 */
#include <gtest/gtest.h>

#include "data/ItemMapper.h"
#include "data/ItemsStaticData.h"
#include "market/Market.h"
#include "village/EconomyGame.h"

namespace korvanne {
namespace {

// Builds consumable products, with the one id filling both the first and the last field.
std::vector<ProductDefinition> Defs(std::initializer_list<const char*> ids) {
  std::vector<ProductDefinition> out;
  for (const char* id : ids) out.push_back(ProductDefinition{id, ProductType::Consumable, id});
  return out;
}

// Every test starts with the store ready and an empty log, so a line found by Contains was logged
// by the test itself and not by the boot.
struct Market : ::testing::Test, test::EconomyGame {
  Market() {
    BootNow();
    Frames(1, 0.1f);  // the store initialises
    capture.Clear();
  }
  // The reference points into the game's own pack data, so a test sets a price or product by
  // writing to it. An unknown id throws, which ends the test with a clear message.
  MarketPack& pack(int id) {
    for (auto& p : game->ItemMapper.Data->Packs)
      if (p.ID == id) return p;
    throw std::runtime_error("no pack " + std::to_string(id));
  }
  void SetLevel(int lvl) { save().Levels[0] = lvl; }
};

TEST_F(Market, GoldPurchaseAtExactlyThePrice) {
  auto& p = pack(100);
  p.PriceGold = 150;
  p.Product = Resources(100, 0, 0, 0, 20, 0);
  SetLevel(4);
  GiveAll(0);
  // Half a unit under the price of 150: the amount must not be rounded up.
  Give(ResourceType::Values, 149.5f);
  EXPECT_FALSE(game->MarketStatic.ApplyPack(100));
  EXPECT_TRUE(capture.Contains("Not enought resources."));
  EXPECT_FLOAT_EQ(save().Resources[4], 149.5f);
  // Taken after the refusal, so the +1 below counts the successful purchase alone.
  const auto revision = save().revision;
  Give(ResourceType::Values, 150);
  EXPECT_TRUE(game->MarketStatic.ApplyPack(100));
  EXPECT_TRUE(capture.Contains("Successful buy."));
  // 100 wood at level 4 gives 400. Gold goes 150 - 150 + 20 = 20, which also shows that Give sets
  // an amount and does not add to it.
  EXPECT_FLOAT_EQ(save().Resources[0], 400);  // wood scales with the player's level
  EXPECT_FLOAT_EQ(save().Resources[4], 20);   // gold does not
  EXPECT_EQ(save().revision, revision + 1);
}

TEST_F(Market, UnknownPackIsRefused) {
  // With plenty of everything, the refusal can only come from the id.
  GiveAll(1e6f);
  EXPECT_FALSE(game->MarketStatic.ApplyPack(999));
  EXPECT_EQ(save().Resources, std::vector<float>(6, 1e6f));
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "no pack 999"));
}

TEST_F(Market, StorePurchaseGrantsThroughTheGoldPath) {
  EXPECT_TRUE(game->InAppManager_.IsInitialized());
  EXPECT_EQ(store.initializeCalls, 1);
  auto& p = pack(1);
  // The player has no gold here, so the gold path lets the pack through only at a price of 0.
  p.PriceGold = 0;
  p.Product.Stone() = 50;
  // Level 1 keeps a level factor from changing the 50 stone expected below.
  SetLevel(1);
  GiveAll(0);
  game->MarketStatic.ApplyBankPack(1);
  EXPECT_TRUE(capture.Contains("Purchasing product asychronously: '1'"));
  EXPECT_EQ(store.Awaiting(), "1");
  ASSERT_TRUE(store.Confirm());
  EXPECT_FLOAT_EQ(save().Resources[2], 0);  // heard at the next frame
  Frames(1, 0.1f);
  EXPECT_FLOAT_EQ(save().Resources[2], 50);
  EXPECT_TRUE(capture.Contains("Successful buy."));
  // A purchase that was granted is completed with the store, so it is not offered a second time.
  EXPECT_TRUE(store.PendingPurchases().empty());
}

TEST_F(Market, UngrantablePurchaseStaysPending) {
  auto& p = pack(2);
  p.PriceGold = 10;  // a bank pack that asks for gold the player lacks
  GiveAll(0);
  game->InAppManager_.BuyProductID("2");
  ASSERT_TRUE(store.Confirm());
  Frames(1, 0.1f);
  EXPECT_TRUE(capture.Contains("Not enought resources."));
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "stays pending"));
  ASSERT_EQ(store.PendingPurchases().size(), 1u);
  // Offered again when the store next initialises; granted once the gold is there.
  Give(ResourceType::Values, 10);
  // Initialising again with the same listener makes the store offer what is still pending, as a
  // restart would.
  store.Initialize(game->InAppManager_, Defs({"0", "1", "2"}));
  Frames(1, 0.1f);
  EXPECT_TRUE(store.PendingPurchases().empty());
  // The 10 gold pays the price exactly, so what remains is the gold in the pack itself.
  EXPECT_FLOAT_EQ(save().Resources[4], p.Product.Values() * 1.0f);
}

TEST_F(Market, StoreFailuresAndRefusals) {
  // The cases share one store and run in order, so its settings carry over. Product 1 stays
  // unavailable, which is why the last case buys product 0, and throwOnPurchase comes last because
  // nothing here resets it.
  struct Case {
    const char* name;
    std::function<void()> act;
    const char* line;
  };
  auto& iap = game->InAppManager_;
  std::vector<Case> cases = {
      {"cancelled",
       [&] {
         iap.BuyProductID("0");
         store.Cancel();
       },
       "OnPurchaseFailed: FAIL. Product: '0', PurchaseFailureReason: UserCancelled"},
      {"declined",
       [&] {
         iap.BuyProductID("0");
         store.Fail();
       },
       "OnPurchaseFailed: FAIL. Product: '0', PurchaseFailureReason: PaymentDeclined"},
      {"unknown", [&] { iap.BuyProductID("7"); },
       "BuyProductID: FAIL. Not purchasing product, either is not found or is not available for "
       "purchase"},
      {"unavailable",
       [&] {
         store.SetAvailable("1", false);
         iap.BuyProductID("1");
       },
       "BuyProductID: FAIL. Not purchasing product, either is not found or is not available for "
       "purchase"},
      {"throws",
       [&] {
         store.throwOnPurchase = true;
         iap.BuyProductID("0");
       },
       "BuyProductID: FAIL. Exception during purchase. store layer failure"},
  };
  for (auto& c : cases) {
    // Taken again for each case, so a change is blamed on the case that made it.
    const auto resources = save().Resources;
    capture.Clear();
    c.act();
    Frames(1, 0.1f);
    EXPECT_TRUE(capture.Contains(c.line)) << c.name;
    EXPECT_EQ(save().Resources, resources) << c.name;
    EXPECT_FALSE(capture.Contains("Successful buy.")) << c.name;
  }
  EXPECT_TRUE(store.PendingPurchases().empty());
}

TEST(MarketStore, NotInitialisedUntilTheStoreAnswers) {
  test::EconomyGame g;
  // Has to be set before the boot, which makes the first attempt to initialise.
  g.store.failInitialization = true;
  g.BootNow();
  g.Frames(1, 0.1f);
  EXPECT_TRUE(
      g.capture.Contains("OnInitializeFailed InitializationFailureReason:PurchasingUnavailable"));
  g.game->InAppManager_.BuyProductID("0");
  EXPECT_TRUE(g.capture.Contains("BuyProductID FAIL. Not initialized."));
  g.game->InAppManager_.RestorePurchases();
  EXPECT_TRUE(g.capture.Contains("RestorePurchases FAIL. Not initialized."));
  // The next opening of the market tries again.
  g.store.failInitialization = false;
  g.game->InAppManager_.Initialize();
  g.Frames(1, 0.1f);
  EXPECT_TRUE(g.capture.Contains("OnInitialized: Completed!"));
  EXPECT_TRUE(g.game->InAppManager_.IsInitialized());
  EXPECT_EQ(g.store.initializeCalls, 2);
}

TEST(DesktopStore, PricesFromSettings) {
  // The lookup receives a key and a default. It answers for product 1 alone, so product 0 shows
  // the default price, $0.99.
  DesktopStoreService store([](const std::string& key, const std::string& def) {
    return key == "store.price.1" ? std::string("4,99 €") : def;
  });
  // Keeps the controller it is handed, so a null pointer means the store has not answered yet.
  struct Listener : IStoreListener {
    IStoreController* controller = nullptr;
    void OnInitialized(IStoreController& c, IExtensionProvider&) override { controller = &c; }
    void OnInitializeFailed(InitializationFailureReason) override {}
    PurchaseProcessingResult ProcessPurchase(const Product&) override {
      return PurchaseProcessingResult::Complete;
    }
    void OnPurchaseFailed(const Product&, PurchaseFailureReason) override {}
  } listener;
  store.Initialize(listener, Defs({"0", "1", "2", "9"}));
  // Initialize only queues the answer; Poll delivers it.
  EXPECT_EQ(listener.controller, nullptr);
  store.Poll();
  ASSERT_NE(listener.controller, nullptr);
  EXPECT_EQ(listener.controller->WithID("1")->localizedPriceString, "4,99 €");
  EXPECT_EQ(listener.controller->WithID("0")->localizedPriceString, "$0.99");
  EXPECT_TRUE(listener.controller->WithID("2")->availableToPurchase);
  // Product 9 was defined but cannot be bought, so it is found and marked unavailable. Product 5
  // was never defined, so the lookup gives null.
  EXPECT_FALSE(listener.controller->WithID("9")->availableToPurchase);
  EXPECT_EQ(listener.controller->WithID("5"), nullptr);
}

}  // namespace
}  // namespace korvanne
