/*
 * Paces the window: Idle picks the rate, Interval turns it into a wait, Steps cuts the elapsed
 * time into logic steps, and ShouldDraw compares the frame's hash with the last one. Activity
 * feeds two of these, since it restarts the idle delay and also forces the next draw.
 */
#include "FramePacer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "alchemy/Alchemy.h"
#include "game/GameControll.h"
#include "game/GameManager.h"
#include "kit/Save.h"
#include "progression/Energy.h"
#include "record/Data.h"
#include "ui/Navigation.h"
#include "ui/UI.h"

namespace korvanne::render {

bool GameMovesFast(GameManager& gm) {
  if (gm.UI_.Preloader.Form || gm.Navigation_.Moving()) return true;
  if (gm.GameControll.Mode == GameControll::GameModes::Farming) return true;
  if (!gm.UI_.Toasts.Shown().empty()) return true;
  // A timer at 0 or below does not hold the full rate, nor does one at exactly 60.
  auto soon = [](float t) { return t > 0 && t < 60; };
  const Save& save = gm.Data.Record();
  if (soon(save.VillageBoost)) return true;
  const BoostStatic& boost = gm.BoostStatic;  // the free boost: running, or its wait
  if (soon(static_cast<float>(boost.curBoostTime)) ||
      soon(static_cast<float>(boost.curBoostCooldown)))
    return true;
  for (const Potion& p : save.Potions)
    if (p.State == Potion::PotionState::inProgress && (soon(p.CraftTime) || soon(p.BoostTime)))
      return true;
  for (const Huntsman& h : save.Huntsmans)
    if (h.Status == Huntsman::Status_::InCrafting && soon(h.CraftTime)) return true;
  return gm.Energy.EnergyCounter() < gm.Energy.GetMaxEnergy() && soon(gm.Energy.RestoreTime());
}

PowerSaving PowerSavingFromIndex(int index) {
  switch (index) {
    case 1:
      return PowerSaving::OnBattery;
    case 2:
      return PowerSaving::Off;
    default:  // an index edited by hand takes the default
      return PowerSaving::On;
  }
}

bool FramePacer::Idle(double now, const State& s) const {
  if (!Enabled(s.onBattery)) return false;
  // Losing focus idles at once, without waiting out kIdleAfter and even while the game is busy.
  if (!s.focused) return true;
  return !s.busy && now - lastActivity_ >= kIdleAfter;
}

double FramePacer::Interval(double now, const State& s, int fullFps) const {
  return Idle(now, s) ? 1.0 / kIdleFps : 1.0 / std::max(1, fullFps);
}

std::vector<float> FramePacer::Steps(double elapsed, int fullFps) {
  elapsed = std::clamp(elapsed, 0.0, 0.25);
  const double frame = 1.0 / std::max(1, fullFps);
  // A little slack, so a wait that overran its slot by a hair is not one step more.
  const int n = std::max(1, static_cast<int>(std::ceil(elapsed / frame - 1e-3)));
  // At 60 fps an idle wait of 0.125 s is 7.5 frames, so it becomes 8 steps of 0.015625 s. An
  // elapsed time of 0 still gives one step, of length 0.
  return std::vector<float>(static_cast<size_t>(n), static_cast<float>(elapsed / n));
}

bool FramePacer::ShouldDraw(uint64_t signature, bool idle) {
  ++wakes_;
  const bool draw = !idle || forceDraw_ || signature != lastSignature_;
  // One request forces one draw: the next call spends it, at either rate.
  forceDraw_ = false;
  lastSignature_ = signature;
  if (draw) ++drawn_;
  return draw;
}

void FrameHash::Add(const void* data, size_t bytes) {
  const unsigned char* p = static_cast<const unsigned char*>(data);
  uint64_t h = h_;
  auto mix = [&h](uint64_t w) {
    h = (h ^ w) * 0xff51afd7ed558ccdull;
    h ^= h >> 29;
  };
  for (; bytes >= 8; p += 8, bytes -= 8) {
    uint64_t w;
    std::memcpy(&w, p, 8);
    mix(w);
  }
  if (bytes) {
    uint64_t w = 0;
    std::memcpy(&w, p, bytes);
    // The tail's length is mixed in, so one zero byte and two zero bytes hash differently.
    mix(w ^ (static_cast<uint64_t>(bytes) << 56));
  }
  h_ = h;
}

}  // namespace korvanne::render
