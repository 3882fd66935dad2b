#include "progression/Energy.h"

#include <algorithm>
#include <cmath>

#include "data/ItemMapper.h"
#include "game/GameManager.h"
#include "platform/Log.h"
#include "record/Data.h"

namespace korvanne {

namespace {
// The Energy row of the lodge's level; zeros when the document lacks it.
EnergyStatic Limits(GameManager& gm) {
  const EnergyStatic* row = gm.ItemMapper.Data->GetEnergyInfo();
  return row ? *row : EnergyStatic{};
}
}  // namespace

int Energy::EnergyCounter() const {
  return gm.Data.Record().Energy;
}

void Energy::SetEnergyCounter(int value) {
  gm.Data.EditRecord().Energy = std::clamp(value, 0, std::max(0, EnergyMax()));
  EnergyContainerCount.Invoke();
}

int Energy::EnergyMax() const {
  return Limits(gm).Count;
}

float Energy::GetDefaultRestoreTime() const {
  return static_cast<float>(Limits(gm).RestoreTime);
}

int Energy::ResourcesCapacityMax() const {
  return Limits(gm).Capacity;
}

int Energy::ChestCapacityMax() const {
  return Limits(gm).Chests;
}

int Energy::GetAllChests() const {
  int sum = 0;
  for (const auto& h : gm.Data.Record().Huntsmans) sum += h.Chests;
  return sum;
}

void Energy::Setup() {
  restoreTime_ = GetDefaultRestoreTime();
}

void Energy::Tick(float value) {
  if (EnergyCounter() < EnergyMax()) {
    restoreTime_ -= value;
    if (restoreTime_ > 0) return;
    SetEnergyCounter(EnergyCounter() + 1);
  }
  restoreTime_ = GetDefaultRestoreTime();
}

void Energy::UpdateOfflineTick(float value) {
  const float d = GetDefaultRestoreTime();
  restoreTime_ -= value;
  // A period of 0 would never finish; the table keeps it positive, this keeps a bad row from
  // hanging the resume.
  if (d <= 0) {
    gm.Log().Warning("Energy restore time is not positive; offline restore skipped");
    restoreTime_ = 0;
    return;
  }
  if (restoreTime_ <= 0) {
    // Whole periods at once: the same result as one unit per pass, without a long loop.
    const float periods = std::floor(-restoreTime_ / d) + 1.0f;
    restoreTime_ += periods * d;
    const long long units = static_cast<long long>(periods);
    const long long target = static_cast<long long>(EnergyCounter()) + units;
    SetEnergyCounter(static_cast<int>(std::min<long long>(target, 1LL << 30)));
  }
}

}  // namespace korvanne
