/*
 * Formats amounts and durations, and fills the small displays that show them. Amounts pass through
 * CountSteps into rows whose position is the resource kind; a row that has nothing to show is
 * hidden, not removed. The stock bar and the energy view redraw from signals between Show and
 * Hide. Gain popups differ: they hold only the kinds gained, age in a sequence of their own and
 * are swept from the list the next time it is used.
 */
#include "ui/Counters.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "data/ItemMapper.h"
#include "game/GameManager.h"
#include "kit/FloatChars.h"
#include "platform/Input.h"
#include "progression/Energy.h"
#include "record/ResourcesS.h"
#include "ui/Boosts.h"
#include "ui/UI.h"
#include "ui/UiTexts.h"

namespace korvanne {

namespace {

// `digits` after the point whatever the process locale, with the language's separator.
std::string Fixed(double value, int digits, const NumberFormat& f) {
  // The buffer holds even the largest float, 39 digits before the point, with the one or two
  // decimals used here. A failed conversion reads as 0.
  char buf[64];
  auto [end, ec] = ToChars(buf, buf + sizeof buf, value, std::chars_format::fixed, digits);
  std::string s = ec == std::errc() ? std::string(buf, end) : std::string("0");
  if (const size_t dot = s.find('.'); dot != std::string::npos) s.replace(dot, 1, f.decimal);
  return s;
}

}  // namespace

std::string CountSteps::Convert(float value, const NumberFormat& f) {
  std::string s;
  if (value >= 1'000'000.0f)
    s = Fixed(static_cast<double>(value) / 1'000'000.0, 1, f) + f.millions;
  else if (value >= 1'000.0f)
    s = Fixed(static_cast<double>(value) / 1'000.0, 1, f) + f.thousands;
  else
    s = Fixed(static_cast<double>(value), 0, f);
  if (s == "-0") s = "0";  // a tiny negative amount reads as nothing, not as minus nothing
  return s;
}

std::string CountSteps::ConvertCost(float value, const NumberFormat& f) {
  // Written as a negation so that NaN goes to Convert along with zero and negative values. Below
  // 1, 0.42 becomes 4.2, is raised to 5 and shows as 0.5.
  if (!(value > 0.0f) || value >= 1.0f) return Convert(value, f);
  return Fixed(std::ceil(static_cast<double>(value) * 10.0) / 10.0, 1, f);
}

int CountedForm(const std::string& amount) {
  if (amount.empty()) return 2;
  const bool whole =
      std::all_of(amount.begin(), amount.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
  if (!whole) {
    // A digit last: a fraction; anything else ends in a thousands or millions suffix.
    const char last = amount.back();
    return last >= '0' && last <= '9' ? 1 : 2;
  }
  const int tens = (amount.size() >= 2 ? amount[amount.size() - 2] - '0' : 0);
  const int units = amount.back() - '0';
  // The teens must be caught before the units are looked at: 11 would otherwise take form 0 and 12
  // form 1. For 112 the tens digit is 1, so the form is 2; for 22 the units decide and give 1.
  if (tens == 1) return 2;
  if (units == 1) return 0;
  if (units >= 2 && units <= 4) return 1;
  return 2;
}

std::string TimeCalc::ConvertToTime(float seconds, const NumberFormat& f) {
  // Whole seconds first: 599.6 s is "10 min  00 sec", never "09 min  60 sec".
  const double total = std::round(static_cast<double>(seconds));
  // For 3725 s, m starts at 62, h is 1, m drops to 2 and s is 5. The split expects zero or more:
  // floor would turn -5 into 59 min 55 sec.
  double m = std::floor(total / 60.0);
  const double h = std::floor(m / 60.0);
  m -= 60.0 * h;
  const double s = total - (3600.0 * h + 60.0 * m);
  auto two = [](double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02lld", static_cast<long long>(std::llround(v)));
    return std::string(buf);
  };
  // The text grows from the right, each larger unit put in front. A zero unit is skipped even
  // between two others, so 3605 s shows hours and seconds only.
  std::string text = two(s) + " " + f.seconds;
  if (m > 0) text = two(m) + " " + f.minutes + "  " + text;
  if (h > 0) text = two(h) + " " + f.hours + "  " + text;
  return text;
}

void ResourcesCapacity::SetupIcon(int icon) {
  Icon.icon = icon;
  if (IconX2) IconX2->icon = icon;
}

void ResourcesCapacity::Setup(float count, const NumberFormat& f) {
  Count.text = CountSteps::Convert(count, f);
  // Doubles the amount and not its text, so the two may use different units: 600 stands beside 1.2
  // thousand.
  if (CountX2) CountX2->text = CountSteps::Convert(count + count, f);
}

void ResourcesCapacity::SetupCost(float count, const NumberFormat& f) {
  Count.text = CountSteps::ConvertCost(count, f);
  if (CountX2) CountX2->text = CountSteps::ConvertCost(count + count, f);
}

void ResourcesShow::Setup() {
  Resources.clear();  // ClearOld
  for (int i = 0; i < ResourcesTypesCount; ++i) {
    ResourcesCapacity row;
    if (doubled_) {
      // The doubled fields must exist before SetupIcon and Setup, which fill them only if they are
      // present.
      row.IconX2.emplace();
      row.CountX2.emplace();
    }
    row.SetupIcon(i);
    Resources.push_back(row);
  }
  isSetuped = true;
}

// Amounts below 1 hide their row. Rows past the end of a shorter list keep their earlier state, so
// pass an entry for each kind that has to change.
void ResourcesShow::ShowResources(const std::vector<float>& resources) {
  if (!isSetuped) Setup();
  for (size_t i = 0; i < resources.size() && i < Resources.size(); ++i) {
    auto& row = Resources[i];
    if (resources[i] >= 1.0f) {
      row.shown = true;
      row.Setup(resources[i], gm.UI_.Texts.Numbers);
    } else {
      row.shown = false;
    }
  }
}

void ResourcesShow::ShowResourcesCompared(const std::vector<float>& resources) {
  if (!isSetuped) Setup();
  for (size_t i = 0; i < resources.size() && i < Resources.size(); ++i) {
    auto& row = Resources[i];
    if (resources[i] > 0.0f) {
      row.shown = true;
      row.SetupCost(resources[i], gm.UI_.Texts.Numbers);
      // Compares the raw amounts, not the rounded texts: a cost of 0.42 shows as 0.5, yet a stock
      // of 0.45 covers it. An exact match is enough.
      row.Count.color =
          resources[i] <= gm.ResourcesS.GetResource(static_cast<int>(i)) ? Active : InActive;
    } else {
      row.shown = false;
    }
  }
}

void ResourcesShow::BuildingResources(Building building) {
  ShowResourcesCompared(gm.ItemMapper.Data->GetActualBuildingResources(building));
}

void ResourcesShow::PotionResources(int id) {
  ShowResourcesCompared(gm.ItemMapper.Data->GetPotionResources(id));
}

std::string FrameTimeText(const UiTexts& t, float ms, float fps) {
  return Fill(Fill(t.FrameTime, "{ms}", Fixed(ms, 2, t.Numbers)), "{fps}",
              Fixed(fps, 0, t.Numbers));
}

void AppendResourceTexts(std::vector<std::string>& texts, const ResourcesShow& list,
                         const UiTexts& t) {
  // A row's index is its resource kind, and that is what pairs it with its name; hidden rows are
  // skipped without shifting the others.
  for (size_t i = 0; i < list.Resources.size() && i < 6; ++i)
    if (list.Resources[i].shown)
      texts.push_back(t.Resources[i] + " " + list.Resources[i].Count.text);
}

int ResourcesShow::VisibleRows() const {
  int n = 0;
  for (const auto& r : Resources) n += r.shown ? 1 : 0;
  return n;
}

void AvailableResources::Show() {
  shown = true;
  subscription_ =
      Subscription<>(gm.ResourcesS.ResourcesContainerCount, [this] { SetResourceCounters(); });
}

void AvailableResources::Hide() {
  shown = false;
  subscription_.Reset();
}

float AvailableResources::PreferredHeight() const {
  int visible = 0;
  for (const auto& r : Resources) visible += r.shown ? 1 : 0;
  // Spacing counts only the gaps between rows. Three visible rows give 24 + 168 + 12 = 204; none
  // leaves the padding, 24.
  return 2 * Padding + visible * RowHeight + (visible > 1 ? (visible - 1) * Spacing : 0.0f);
}

// Creates the rows on first use, then only updates them, so each keeps the index of its kind.
void AvailableResources::SetResourceCounters() {
  if (!isSetuped) {
    Resources.clear();
    for (int i = 0; i < ResourcesTypesCount; ++i) {
      ResourcesCapacity row;
      row.SetupIcon(i);
      Resources.push_back(row);
    }
    isSetuped = true;
  }
  const auto stock = gm.ResourcesS.GetAllResources();
  for (size_t i = 0; i < stock.size() && i < Resources.size(); ++i) {
    if (stock[i] >= 1.0f) {
      Resources[i].shown = true;
      Resources[i].Setup(stock[i], gm.UI_.Texts.Numbers);
    } else {
      Resources[i].shown = false;
    }
  }
  // Comes after the loop because the height depends on which rows it left visible: with three, y
  // is -604.
  anchoredPosition = {0.0f, -400.0f - PreferredHeight()};
}

// Skips small gains, so a row's index isn't its kind; kinds runs parallel to Rows and keeps it.
// Gains of {0, 5, 0, 2} give kinds {1, 3}. Rows are appended, so call this once per popup.
void ResourceAdd::UpdateParameters(GameManager& gm, const std::vector<float>& resources) {
  for (size_t i = 0; i < resources.size(); ++i) {
    if (resources[i] < 1.0f) continue;
    ResourcesCapacity row;
    row.SetupIcon(static_cast<int>(i));
    row.Setup(resources[i], gm.UI_.Texts.Numbers);
    Rows.push_back(row);
    kinds.push_back(static_cast<int>(i));
  }
  life_ = gm.Scheduler().Start(Life(gm));
}

// Only marks the popup as finished; Popups erases it later, because erasing it here would delete
// the object this sequence is still using. The sequence works through this, so a popup must not
// move: the list holds it by pointer.
Sequence ResourceAdd::Life(GameManager& gm) {
  while (age < 1.0f) {
    co_await NextFrame{};
    age += gm.GameTime.DeltaTime;
  }
  destroyed = true;
}

void ResourceMinedForm::AddResources(const std::vector<float>& resources) {
  Popups();  // drop the finished ones first
  auto popup = std::make_unique<ResourceAdd>();
  // The gain shows where the player's pointer is: on the element that was just cut.
  popup->origin = gm.Input.mousePosition;
  popup->UpdateParameters(gm, resources);
  popups_.push_back(std::move(popup));
}

// Sweeps out finished popups before handing over the live list, so the reference shows later
// additions and removals too.
const std::list<std::unique_ptr<ResourceAdd>>& ResourceMinedForm::Popups() {
  popups_.remove_if([](const auto& p) { return p->destroyed; });
  return popups_;
}

void EnergyView::Show() {
  shown = true;
  subscription_ = Subscription<>(gm.Energy.EnergyContainerCount, [this] { UpdateInfo(); });
  // Fills the counters at once; the signal reports only later changes.
  UpdateInfo();
}

void EnergyView::Hide() {
  shown = false;
  subscription_.Reset();
}

void EnergyView::UpdateInfo() {
  auto pair = [](int a, int b) { return std::to_string(a) + "/" + std::to_string(b); };
  const int energy = gm.Energy.EnergyCounter();
  Carts.text = pair(energy, gm.Energy.EnergyMax());
  // Energy turns red when it runs out, while the cart and chest counters below turn red when they
  // are full: a load of 30 of 30 is red, 29 of 30 is not.
  Carts.color = CartsIcon.color = energy <= 0 ? NotAvailable : Available;
  const int load = gm.Energy.ResourcesCapacityCurrent, cap = gm.Energy.ResourcesCapacityMax();
  CurResources.text = pair(load, cap);
  CurResources.color = CurResourcesIcon.color = load < cap ? Available : NotAvailable;
  const UiTexts& t = gm.UI_.Texts;
  CartsLabel = t.EnergyLabel;
  CurResourcesLabel =
      Fill(Fill(t.CartCutN, "{n}", std::to_string(load)), "{max}", std::to_string(cap));
  const int chests = gm.Energy.ChestCapacityCurrent, chestCap = gm.Energy.ChestCapacityMax();
  CurChests.text = pair(chests, chestCap);
  CurChests.color = CurChestsIcon.color = chests < chestCap ? Available : NotAvailable;
}

// Also hides the advert button, so this is the way back from the advert look.
void ButtonControll::ActivateButton(bool value) {
  ActiveState = value;
  InactiveState = !value;
  if (ADS) ADS->shown = false;
}

// Leaves both flags off, which readers take as the advert look. A button without an ADS pointer
// still ends up in that state, with nothing to show for it.
void ButtonControll::ActivateADS() {
  ActiveState = false;
  InactiveState = false;
  if (ADS) ADS->shown = true;
}

}  // namespace korvanne
