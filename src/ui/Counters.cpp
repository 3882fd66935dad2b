#include "ui/Counters.h"

#include <cmath>
#include <cstdio>

#include "core/GameManager.h"
#include "core/ResourcesS.h"
#include "data/ItemMapper.h"
#include "platform/Input.h"
#include "progression/Energy.h"
#include "ui/Boosts.h"
#include "ui/UiTexts.h"

namespace korvanne {

std::string CountSteps::Convert(float value) {
  char buf[64];
  if (value >= 1'000'000.0f)
    std::snprintf(buf, sizeof buf, "%.1f\u043c", static_cast<double>(value) / 1'000'000.0);
  else if (value >= 1'000.0f)
    std::snprintf(buf, sizeof buf, "%.1f\u043a", static_cast<double>(value) / 1'000.0);
  else
    std::snprintf(buf, sizeof buf, "%.0f", static_cast<double>(value));
  std::string s = buf;
  if (s == "-0") s = "0";  // a tiny negative amount reads as nothing, not as minus nothing
  return s;
}

std::string CountSteps::ConvertCost(float value) {
  if (!(value > 0.0f) || value >= 1.0f) return Convert(value);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", std::ceil(static_cast<double>(value) * 10.0) / 10.0);
  return buf;
}

std::string TimeCalc::ConvertToTime(float seconds) {
  const double total = seconds;
  double m = std::floor(total / 60.0);
  const double h = std::floor(m / 60.0);
  m -= 60.0 * h;
  const double s = total - (3600.0 * h + 60.0 * m);
  auto two = [](double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02lld", static_cast<long long>(std::llround(v)));
    return std::string(buf);
  };
  std::string text = two(s) + " sec";
  if (m > 0) text = two(m) + " min  " + text;
  if (h > 0) text = two(h) + " hrs  " + text;
  return text;
}

void ResourcesCapacity::SetupIcon(int icon) {
  Icon.icon = icon;
  if (IconX2) IconX2->icon = icon;
}

void ResourcesCapacity::Setup(float count) {
  Count.text = CountSteps::Convert(count);
  if (CountX2) CountX2->text = CountSteps::Convert(count + count);
}

void ResourcesCapacity::SetupCost(float count) {
  Count.text = CountSteps::ConvertCost(count);
  if (CountX2) CountX2->text = CountSteps::ConvertCost(count + count);
}

void ResourcesShow::Setup() {
  Resources.clear();  // ClearOld
  for (int i = 0; i < ResourcesTypesCount; ++i) {
    ResourcesCapacity row;
    if (doubled_) {
      row.IconX2.emplace();
      row.CountX2.emplace();
    }
    row.SetupIcon(i);
    Resources.push_back(row);
  }
  isSetuped = true;
}

void ResourcesShow::ShowResources(const std::vector<float>& resources) {
  if (!isSetuped) Setup();
  for (size_t i = 0; i < resources.size() && i < Resources.size(); ++i) {
    auto& row = Resources[i];
    if (resources[i] >= 1.0f) {
      row.shown = true;
      row.Setup(resources[i]);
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
      row.SetupCost(resources[i]);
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

void AppendResourceTexts(std::vector<std::string>& texts, const ResourcesShow& list,
                         const UiTexts& t) {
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
  return 2 * Padding + visible * RowHeight + (visible > 1 ? (visible - 1) * Spacing : 0.0f);
}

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
      Resources[i].Setup(stock[i]);
    } else {
      Resources[i].shown = false;
    }
  }
  anchoredPosition = {0.0f, -400.0f - PreferredHeight()};
}

void ResourceAdd::UpdateParameters(GameManager& gm, const std::vector<float>& resources) {
  for (size_t i = 0; i < resources.size(); ++i) {
    if (resources[i] < 1.0f) continue;
    ResourcesCapacity row;
    row.SetupIcon(static_cast<int>(i));
    row.Setup(resources[i]);
    Rows.push_back(row);
    kinds.push_back(static_cast<int>(i));
  }
  life_ = gm.Scheduler().Start(Life(gm));
}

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

const std::list<std::unique_ptr<ResourceAdd>>& ResourceMinedForm::Popups() {
  popups_.remove_if([](const auto& p) { return p->destroyed; });
  return popups_;
}

void EnergyView::Show() {
  shown = true;
  subscription_ = Subscription<>(gm.Energy.EnergyContainerCount, [this] { UpdateInfo(); });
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
  Carts.color = CartsIcon.color = energy <= 0 ? NotAvailable : Available;
  const int load = gm.Energy.ResourcesCapacityCurrent, cap = gm.Energy.ResourcesCapacityMax();
  CurResources.text = pair(load, cap);
  CurResources.color = CurResourcesIcon.color = load < cap ? Available : NotAvailable;
  const int chests = gm.Energy.ChestCapacityCurrent, chestCap = gm.Energy.ChestCapacityMax();
  CurChests.text = pair(chests, chestCap);
  CurChests.color = CurChestsIcon.color = chests < chestCap ? Available : NotAvailable;
}

void ButtonControll::ActivateButton(bool value) {
  ActiveState = value;
  InactiveState = !value;
  if (ADS) ADS->shown = false;
}

void ButtonControll::ActivateADS() {
  ActiveState = false;
  InactiveState = false;
  if (ADS) ADS->shown = true;
}

}  // namespace korvanne
