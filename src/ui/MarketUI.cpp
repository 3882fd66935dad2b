/*
 * Fills the market window for one of two tabs, the purchase-complete window, and the dialog of the
 * local test store. Goods are priced against the gold in stock, bank packs by the store's own
 * price text. While the market window is open a stock change runs Setup again for the shown tab,
 * so a purchase refreshes prices and buttons through the same path that opened it. The dialog
 * keeps no purchase of its own: each method asks the store which product is awaiting an answer.
 */
#include "ui/MarketUI.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>

#include "data/ItemMapper.h"
#include "data/Localization.h"
#include "game/GameManager.h"
#include "kit/Format.h"
#include "market/Market.h"
#include "platform/Store.h"
#include "record/ResourcesS.h"
#include "ui/UI.h"
#include "ui/UiTexts.h"

namespace korvanne {

// Takes the first kind with a positive amount, not the largest: amounts {0, 5, 900} give kind 1,
// although PackProductText would name kind 2 first. A product with nothing positive falls back to
// Food.
int PackMainKind(const std::vector<float>& product) {
  for (size_t k = 0; k < product.size(); ++k)
    if (product[k] > 0) return static_cast<int>(k);
  return static_cast<int>(ResourceType::Food);
}

std::string PackProductText(GameManager& gm, int id) {
  const auto product = gm.ItemMapper.Data->GetPackProduct(id);
  const UiTexts& t = gm.UI_.Texts;
  // Everything the pack gives, each kind named before its amount (as the other lists of the
  // game do), so no noun has to agree with the number after it; the most of it first, so a
  // chest of gold leads with its gold.
  std::vector<size_t> kinds;
  // Bounded by the names as well, since each kind kept here is used as an index into t.Resources.
  for (size_t k = 0; k < product.size() && k < std::size(t.Resources); ++k)
    if (product[k] > 0) kinds.push_back(k);
  // Stable, so kinds with equal amounts keep their index order and the text does not vary.
  std::stable_sort(kinds.begin(), kinds.end(),
                   [&](size_t a, size_t b) { return product[a] > product[b]; });
  std::string text = gm.Localization.GetText(11210);
  bool first = true;
  for (size_t k : kinds) {
    text +=
        (first ? " " : ", ") + t.Resources[k] + " " + CountSteps::Convert(product[k], t.Numbers);
    first = false;
  }
  return text;
}

// ---- Lot ----

void MarketLot::Setup(int packId) {
  const float price = gm.ItemMapper.Data->GetPackPrice(packId);
  const float gold = gm.ResourcesS.GetResource(static_cast<int>(ResourceType::Values));
  bank = false;
  // Gold equal to the price is enough, which agrees with the strict test for Missing below.
  SetupInfo(packId, gm.UI_.Texts.Coins(FormatFloat(price)), price <= gold);
  Missing.text.clear();
  // Rounded up so that the named sum covers the gap: a price of 100 against 97.6 gold lacks 2.4
  // and shows 3, where 2 would still fall short.
  if (price > gold)
    Missing.text =
        gm.UI_.Texts.NotEnough + " " + gm.UI_.Texts.Coins(FormatFloat(std::ceil(price - gold)));
}

void MarketLot::SetupBank(int packId) {
  // The store knows a pack by its number written as text. The controller must exist, which
  // MarketContainer::Setup checks first; an unknown product gets an empty price.
  const korvanne::Product* p = gm.InAppManager_.m_StoreController->WithID(std::to_string(packId));
  bank = true;
  Missing.text.clear();
  // Always affordable, as the game's gold does not pay for a bank pack.
  SetupInfo(packId, p ? p->localizedPriceString : std::string(), true);
}

void MarketLot::SetupInfo(int packId, const std::string& price, bool affordable) {
  id = packId;
  MainKind = PackMainKind(gm.ItemMapper.Data->GetPackProduct(packId));
  Icon.icon = packId;
  Product.text = PackProductText(gm, packId);
  Price.text = gm.Localization.GetText(11211) + " " + price;
  const MarketPack* pack = gm.ItemMapper.Data->GetPack(packId);
  Description.text = pack ? gm.Localization.GetText(pack->Text) : std::string();
  TakeButton.ActivateButton(affordable);
}

// ---- List ----

void MarketContainer::Setup(PackType type) {
  // Every lot is rebuilt, so references into Lots end here.
  Lots.clear();
  Count = 0;
  const int packs = gm.ItemMapper.Data->GetPacksCount(type);
  IStoreController* store = gm.InAppManager_.m_StoreController;
  for (int i = 0; i < packs; ++i) {
    if (type == PackType::Market) {
      MarketLot lot(gm);
      // Goods are numbered from 100 and bank packs from 0, so the fourth goods lot is pack 103 and
      // the fourth bank pack is 3.
      lot.Setup(100 + i);
      Lots.push_back(lot);
      ++Count;
    } else if (store) {
      const Product* p = store->WithID(std::to_string(i));
      if (!p || !p->availableToPurchase) continue;  // a product the store does not sell
      MarketLot lot(gm);
      lot.SetupBank(i);
      Lots.push_back(lot);
      ++Count;
    }
  }
  Empty = Lots.empty();
  ItemCounter.shown = !Empty;
  // An empty list counts as one, which gives the hidden counter "1/1" rather than "0/0".
  if (Empty) Count = 1;
  // A refill keeps the list where the player scrolled it, so the counter says what is shown.
  UpdateCounter(Position);
}

void MarketContainer::UpdateCounter(float position) {
  Position = std::clamp(position, 0.0f, 1.0f);
  const float top = 1.1f, bottom = static_cast<float>(Count) + 0.5f;
  // The scroll runs from 1 at the top to 0 at the bottom. With five lots the ends are 1.1 and 5.5,
  // so position 1 gives 1, 0.5 gives 3.3 and so 3, and 0 gives 5. The fractions added to both ends
  // keep the truncated number from slipping below 1 or past Count.
  const int k = static_cast<int>(bottom + (top - bottom) * Position);
  ItemCounter.text = std::to_string(k) + "/" + std::to_string(Count);
}

// ---- Window ----

void MarketUI::Setup(PackType t) {
  // Comes before the list is filled, because the bank tab reads the store controller.
  gm.InAppManager_.Initialize();
  type = t;
  Title.text = gm.Localization.GetText(20000 + static_cast<int>(Building::Market));
  Container.Setup(type);
  // Setup also runs from this very callback, so an active subscription is kept rather than
  // replaced in the middle of its own call.
  if (!resources_.Active())
    resources_ = Subscription<>(gm.ResourcesS.ResourcesContainerCount, [this] { Setup(type); });
}

void MarketUI::UpdateForm(PackType t) {
  // Reset before Setup, which works out the counter from Position; a changed tab thus starts at
  // the top, while a plain refill keeps its place.
  Container.Position = 1.0f;
  Container.ScrollOffset = 0.0f;
  Setup(t);
}

void MarketUI::Close() {
  // Ends the refills, so stock changes no longer rebuild the list of a closed window.
  resources_.Reset();
  TemplateWindow::Close();
}

std::vector<std::string> MarketUI::WindowTexts() const {
  const UiTexts& t = gm.UI_.Texts;
  std::vector<std::string> texts = {Title.text, type == PackType::Bank ? t.BankTab : t.GoodsTab};
  if (Container.Empty) texts.push_back(t.StoreUnavailable);
  if (Container.ItemCounter.shown) texts.push_back(Container.ItemCounter.text);
  return texts;
}

std::vector<ButtonState> MarketUI::WindowButtons() const {
  // The shown tab's button is the pressed one; the other switches.
  return {{"BankTab", LookOf(type != PackType::Bank)},
          {"MarketTab", LookOf(type != PackType::Market)},
          {"Close", Look::Active}};
}

std::vector<std::string> MarketUI::LotTexts(int lot) const {
  if (lot < 0 || lot >= WindowLots()) return {};
  const MarketLot& l = Container.Lots[static_cast<size_t>(lot)];
  std::vector<std::string> texts = {l.Product.text, l.Price.text, l.Description.text};
  if (!l.Missing.text.empty()) texts.push_back(l.Missing.text);
  return texts;
}

std::vector<ButtonState> MarketUI::LotButtons(int lot) const {
  if (lot < 0 || lot >= WindowLots()) return {};
  return {{"TakeButton", LookOf(Container.Lots[static_cast<size_t>(lot)].TakeButton.ActiveState)}};
}

bool MarketUI::Press(const std::string& button, int lot) {
  ButtonState state;
  if (!open || !FindButton(*this, button, lot, state) || state.look == Look::Inactive) return false;
  if (button == "Close") {
    Close();
  } else if (button == "BankTab") {
    UpdateForm(PackType::Bank);
  } else if (button == "MarketTab") {
    UpdateForm(PackType::Market);
  } else if (button == "TakeButton") {
    // The purchase refills the list (the stock changes), so the lot is read first.
    const MarketLot& l = Container.Lots[static_cast<size_t>(lot)];
    // A copy, because the refill clears Lots during the call and l then refers to a lot that is
    // gone.
    const int id = l.id;
    if (l.bank)
      gm.MarketStatic.ApplyBankPack(id);
    else
      gm.MarketStatic.ApplyPack(id);
  }
  return true;
}

// ---- Purchase complete ----

void TradeComplete::Setup(int packId, const std::vector<float>& product) {
  id = packId;
  Icon.icon = packId;
  MainKind = PackMainKind(product);
  Container.ShowResources(product);
}

std::vector<std::string> TradeComplete::WindowTexts() const {
  std::vector<std::string> texts = {gm.UI_.Texts.TradeComplete};
  AppendResourceTexts(texts, Container, gm.UI_.Texts);
  return texts;
}

bool TradeComplete::Press(const std::string& button, int lot) {
  if (!open || button != "Close" || lot >= 0) return false;
  Close();
  return true;
}

// ---- The test store's dialog ----

LocalStoreService* StoreConfirm::Store() const {
  // Null when another store service is in use; the dialog then has no buttons and refuses each
  // press.
  return dynamic_cast<LocalStoreService*>(&gm.InAppManager_.Service());
}

std::string StoreConfirm::Awaiting() const {
  const LocalStoreService* store = Store();
  return store ? store->Awaiting() : std::string();
}

int StoreConfirm::PackId() const {
  const std::string product = Awaiting();
  int id = -1;
  auto [p, ec] = std::from_chars(product.data(), product.data() + product.size(), id);
  // The whole text must be a number: "12" gives 12, while "12a" stops at the letter and gives -1,
  // as does an empty text. A number that names no pack gives -1 too.
  if (ec != std::errc() || p != product.data() + product.size()) return -1;
  return gm.ItemMapper.Data->GetPack(id) ? id : -1;
}

std::string StoreConfirm::ProductText() const {
  const int id = PackId();
  // A product that matches no pack is shown by its raw store name.
  return id >= 0 ? PackProductText(gm, id) : Awaiting();
}

std::string StoreConfirm::PayText() const {
  const LocalStoreService* store = Store();
  const Product* p = store ? store->WithID(store->Awaiting()) : nullptr;
  return Fill(gm.UI_.Texts.PayPrice, "{price}", p ? p->localizedPriceString : std::string());
}

std::vector<std::string> StoreConfirm::WindowTexts() const {
  const UiTexts& t = gm.UI_.Texts;
  return {t.TestStore, t.ConfirmPurchase, ProductText()};
}

std::vector<ButtonState> StoreConfirm::WindowButtons() const {
  if (Awaiting().empty()) return {};
  return {{"Confirm", Look::Active}, {"Cancel", Look::Active}};
}

bool StoreConfirm::Press(const std::string& button, int lot) {
  LocalStoreService* store = Store();
  // Asked again at the press, since the purchase may have been settled after the buttons were
  // drawn.
  if (!store || lot >= 0 || store->Awaiting().empty()) return false;
  if (button == "Confirm") return store->Confirm();
  if (button == "Cancel") return store->Cancel();
  return false;
}

void StoreConfirm::CloseWindow() {
  // Closing the dialog counts as a refusal and makes the same call as the Cancel button.
  if (LocalStoreService* store = Store()) store->Cancel();
}

}  // namespace korvanne
