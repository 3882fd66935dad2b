#pragma once
// The huntsmen's lodge window: energy and the cart a run takes, the lock-pick order with its
// price and timer, and the stored chests with their open buttons; and the panel that shows what
// opened chests held.
#include <string>
#include <vector>

#include "kit/Signal.h"
#include "ui/Boosts.h"
#include "ui/Counters.h"
#include "ui/TemplateWindow.h"
#include "ui/Widgets.h"

namespace korvanne {

class GameManager;

// Energy, its restore timer and what a run's cart holds.
class HuntsmansLotCart {
 public:
  explicit HuntsmansLotCart(GameManager& gm) : gm(gm) {}
  TextView Count;     // energy "3/5"
  TextView Capacity;  // the cart capacity of a run
  bool TimeHolder = false;
  TextView Time;  // to the next energy point

  void SetupInfo();

 private:
  GameManager& gm;
};

// The lock-pick order of the active huntsman (record = lodge level).
class HuntsmansLot {
 public:
  explicit HuntsmansLot(GameManager& gm);
  int ID = 0;
  TextView Count;              // "3 / 5"
  TextView Quality;            // the quality of the chests found now
  ResourcesShow Container;     // the order's price against the stock
  ResourcesShow Missing;       // what the stock lacks of it
  bool Short = false;          // something is missing
  ButtonControll CraftButton;  // the advert look while an order runs: time x10 speeds it up
  ADSButton ADS;
  bool TimeForm = false;
  TextView CraftTime;
  bool Full = false;  // the stock is at its maximum

  void SetupInfo();
  void UpdateTimer();
  bool StartCraft();

 private:
  GameManager& gm;
};

// The stored chests: how many a run may bring, how many wait, by quality.
class HuntsmansLotChest {
 public:
  explicit HuntsmansLotChest(GameManager& gm) : gm(gm) {}
  struct Stored {
    int quality = 0;
    int count = 0;
  };
  TextView MaxChests, YourChests;
  std::vector<Stored> ByQuality;  // qualities that hold chests, lowest first
  ButtonControll Open_btn, OpenAll_btn;

  void SetupInfo();
  bool Open();
  bool OpenAll();

 private:
  GameManager& gm;
};

class HuntsmansContainer {
 public:
  explicit HuntsmansContainer(GameManager& gm) : Cart(gm), Lot(gm), Chest(gm), gm(gm) {}
  HuntsmansLotCart Cart;
  HuntsmansLot Lot;
  HuntsmansLotChest Chest;

  void Setup();

 private:
  GameManager& gm;
};

class HuntsmansUI : public TemplateWindow {
 public:
  // The window's lots, top to bottom.
  enum Lots { CartLot = 0, PicksLot = 1, ChestsLot = 2, LotsCount = 3 };

  explicit HuntsmansUI(GameManager& gm) : Container(gm), gm(gm) {}
  TextView Title;
  HuntsmansContainer Container;

  // Fills the window and follows the ticks, the orders, the stock and the energy while shown.
  void Setup();
  void Close() override;
  void Update(float dt) override;

  std::string WindowName() const override { return "HuntsmansUI"; }
  std::vector<std::string> WindowTexts() const override { return {Title.text}; }
  std::vector<ButtonState> WindowButtons() const override { return {{"Close", Look::Active}}; }
  int WindowLots() const override { return LotsCount; }
  std::vector<std::string> LotTexts(int lot) const override;
  std::vector<ButtonState> LotButtons(int lot) const override;
  bool Press(const std::string& button, int lot) override;

 private:
  GameManager& gm;
  Subscription<> ticks_, orders_, resources_, energy_;
};

// What an opened chest (or every stored chest at once) held.
class ChestOpened : public TemplateWindow {
 public:
  explicit ChestOpened(GameManager& gm) : Container(gm), gm(gm) {}
  ImageView Icon;
  ResourcesShow Container;
  TextView Title;  // one chest, or how many were opened

  void Setup(const std::vector<float>& resources, int chests = 1);

  std::string WindowName() const override { return "ChestOpened"; }
  std::vector<std::string> WindowTexts() const override;
  std::vector<ButtonState> WindowButtons() const override { return {{"Close", Look::Active}}; }
  bool Press(const std::string& button, int lot) override;

 private:
  GameManager& gm;
};

}  // namespace korvanne
