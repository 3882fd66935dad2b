#pragma once
// The alchemist's window: three potion tabs whose bottles show the stock, the chosen potion with
// its ingredients, brew and drink buttons and the brewing timer, and the potions now at work;
// and the farming HUD's row of running potions.
#include <string>
#include <vector>

#include "kit/Signal.h"
#include "ui/Boosts.h"
#include "ui/Counters.h"
#include "ui/TemplateWindow.h"
#include "ui/Widgets.h"

namespace korvanne {

class GameManager;

// The window offers the first three potions.
inline constexpr int AlchemyTabsCount = 3;

class PotionTab {
 public:
  int ID = 0;
  TextView Name;
  ImageView icon;  // the potion's bottle; fillAmount 0, 0.5 or 1 by `fillnes`
  bool Active = false;
  int fillnes = 0;  // 0 empty stock, 1 some, 2 full
  TextView Stock;   // "2/5"

  void Setup(GameManager& gm, int id, bool active);
};

class PotionsTabs {
 public:
  int ID = 0;
  std::vector<PotionTab> Tabs;

  void Setup(GameManager& gm, int id);
  void CreateTabs(GameManager& gm);
  void ClearOld() { Tabs.clear(); }
};

// A running potion and its time left.
class BuffTab {
 public:
  int ID = 0;
  ImageView icon;
  TextView Name;
  TextView Timer;

  void Setup(GameManager& gm, int id);
  void UpdateTimer(GameManager& gm);
};

class BuffsTabs {
 public:
  std::vector<BuffTab> Tabs;

  void Setup(GameManager& gm) {
    ClearOld();
    CreateTabs(gm);
  }
  void CreateTabs(GameManager& gm);
  void ClearOld() { Tabs.clear(); }
};

// The chosen potion.
class PotionUI {
 public:
  explicit PotionUI(GameManager& gm);
  int ID = 0;
  ButtonControll CraftButton;  // the advert look while brewing: time x10 speeds the brew up
  ButtonControll UseButton;
  ADSButton ADS;
  ResourcesShow Resources;  // the ingredients against the stock
  ResourcesShow Missing;    // what the stock lacks of them
  bool Short = false;
  ImageView Icon;
  TextView Name;
  TextView Desription;
  bool TimeToCraftForm = false;
  TextView TimeToCraft;
  // Why a button is off, in a word: full shelf, already at work, nothing in stock.
  TextView CraftNote, UseNote;

  void Setup(int id);
  bool CraftPotion();
  bool UsePotion();

 private:
  GameManager& gm;
};

class AlchemyUI : public TemplateWindow {
 public:
  AlchemyUI(GameManager& gm, bool& isShow);
  bool& isShow;  // shared by every instance: true while an alchemy window is up
  TextView Title;
  PotionUI Potion;
  korvanne::PotionsTabs PotionsTabs;
  korvanne::BuffsTabs BuffsTabs;

  // Full rebuild with potion `id` chosen; SetupInfo redraws the chosen potion only.
  void Setup(int id);
  void SetupInfo(int id);
  void Back() { Close(); }
  void Close() override;
  void Update(float dt) override;

  // Lots are the potion tabs; the chosen potion's buttons are the window's own.
  std::string WindowName() const override { return "AlchemyUI"; }
  std::vector<std::string> WindowTexts() const override;
  std::vector<ButtonState> WindowButtons() const override;
  int WindowLots() const override { return static_cast<int>(PotionsTabs.Tabs.size()); }
  std::vector<std::string> LotTexts(int lot) const override;
  std::vector<ButtonState> LotButtons(int lot) const override;
  bool Press(const std::string& button, int lot) override;

 private:
  void UpdateCraft(bool finished);
  GameManager& gm;
  Subscription<bool> craft_, boost_;
  Subscription<> resources_;
};

class BuffsPreviewIcon {
 public:
  int ID = 0;
  ImageView icon;
  TextView Timer;  // the time the potion still works

  void Setup(GameManager& gm, int id);
};

// The farming HUD's row: one icon per running potion, with its time left.
class BuffsPreview {
 public:
  explicit BuffsPreview(GameManager& gm) : gm(gm) {}
  std::vector<BuffsPreviewIcon> Icons;
  bool shown = false;

  void Show();
  void Hide();
  void UpdateBoost(bool ended);
  void CreateTabs();
  void ClearOld() { Icons.clear(); }

 private:
  GameManager& gm;
  Subscription<bool> subscription_;
};

}  // namespace korvanne
