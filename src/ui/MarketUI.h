#pragma once
// The market window: a bank tab with the store's packs at their store prices and a goods tab
// with packs for gold, each a lot of a scroll list with its item counter; the confirmation of a
// purchase; and the desktop test store's own confirm dialog.
#include <string>
#include <vector>

#include "data/Enums.h"
#include "kit/Signal.h"
#include "ui/Counters.h"
#include "ui/TemplateWindow.h"
#include "ui/Widgets.h"

namespace korvanne {

class GameManager;
class LocalStoreService;

class MarketLot {
 public:
  explicit MarketLot(GameManager& gm) : gm(gm) {}
  int id = -1;
  bool bank = false;
  int MainKind = 1;  // the kind the pack is named by
  ImageView Icon;    // the pack's icon, by id
  TextView Product, Price, Description;
  TextView Missing;  // how much gold a gold price lacks; empty when covered
  ButtonControll TakeButton;

  void Setup(int id);      // a pack for gold
  void SetupBank(int id);  // a store pack
  void SetupInfo(int id, const std::string& price, bool affordable);

 private:
  GameManager& gm;
};

class MarketContainer {
 public:
  explicit MarketContainer(GameManager& gm) : gm(gm) {}
  std::vector<MarketLot> Lots;
  bool Empty = false;  // the placeholder in place of lots
  int Count = 0;
  TextView ItemCounter;
  float Position = 1.0f;      // the list's vertical scroll position, 1 at the top
  float ScrollOffset = 0.0f;  // how far the list is scrolled, in layout units (kept for drawing)

  void Setup(PackType type);
  // The scroll list calls this as the player scrolls.
  void UpdateCounter(float position);

 private:
  GameManager& gm;
};

class MarketUI : public TemplateWindow {
 public:
  explicit MarketUI(GameManager& gm) : Container(gm), gm(gm) {}
  PackType type = PackType::Bank;
  TextView Title;
  MarketContainer Container;

  // Fills the tab and follows the stock while shown.
  void Setup(PackType type);
  // A tab button: the other tab's list, from its top.
  void UpdateForm(PackType type);
  void Close() override;

  // Lots are the list's packs; the tabs are the window's buttons.
  std::string WindowName() const override { return "MarketUI"; }
  std::vector<std::string> WindowTexts() const override;
  std::vector<ButtonState> WindowButtons() const override;
  int WindowLots() const override { return static_cast<int>(Container.Lots.size()); }
  std::vector<std::string> LotTexts(int lot) const override;
  std::vector<ButtonState> LotButtons(int lot) const override;
  bool Press(const std::string& button, int lot) override;

 private:
  GameManager& gm;
  Subscription<> resources_;
};

// What a bought pack gave.
class TradeComplete : public TemplateWindow {
 public:
  explicit TradeComplete(GameManager& gm) : Container(gm), gm(gm) {}
  int id = -1;
  int MainKind = 1;
  ImageView Icon;
  ResourcesShow Container;

  void Setup(int id, const std::vector<float>& product);

  std::string WindowName() const override { return "TradeComplete"; }
  std::vector<std::string> WindowTexts() const override;
  std::vector<ButtonState> WindowButtons() const override { return {{"Close", Look::Active}}; }
  bool Press(const std::string& button, int lot) override;

 private:
  GameManager& gm;
};

// The desktop test store's confirm dialog: shown while a purchase waits for the buyer's answer.
// A platform store with its own dialog never shows it.
class StoreConfirm : public Window {
 public:
  explicit StoreConfirm(GameManager& gm) : gm(gm) {}
  // The product waiting for an answer; empty when none does.
  std::string Awaiting() const;
  int PackId() const;               // the pack the product grants; -1 when it names none
  std::string ProductText() const;  // what the pack gives
  std::string PayText() const;      // the pay button, with the store's price

  std::string WindowName() const override { return "StoreConfirm"; }
  std::vector<std::string> WindowTexts() const override;
  std::vector<ButtonState> WindowButtons() const override;
  bool Press(const std::string& button, int lot) override;
  void CloseWindow() override;  // closing the dialog cancels the purchase

 private:
  LocalStoreService* Store() const;
  GameManager& gm;
};

// "You get: 400 Wood": the kind a pack is named by and its amount.
int PackMainKind(const std::vector<float>& product);
std::string PackProductText(GameManager& gm, int id);

}  // namespace korvanne
