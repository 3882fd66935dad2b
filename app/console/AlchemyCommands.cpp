#include "ConsoleCommands.h"
#include "alchemy/Alchemy.h"
#include "alchemy/RewardedAds.h"
#include "core/GameManager.h"
#include "core/Registry.h"
#include "platform/DateTime.h"

namespace korvanne {

namespace {
std::optional<Json> None() {
  return std::nullopt;
}

const EnumTable& PlacementNames() {
  static const EnumTable t{"advert placement",
                           {{"rewardedVideo", 0}, {"ResourcesX2", 1}, {"IdleResourcesX2", 2}}};
  return t;
}

int ArgPotion(const Args& a, size_t i) {
  int id = ArgInt(a, i);
  if (id < 0 || id >= AlchemyStatic::PotionsCount)
    throw CommandError("a potion is 0 to 4, got " + std::to_string(id));
  return id;
}

template <typename T>
void Field(Registry& r, const std::string& name, T BoostStatic::*field) {
  r.Value(
      name,
      [field](GameManager& gm) -> Json {
        if constexpr (std::is_same_v<T, float>)
          return FloatValue(gm.BoostStatic.*field);
        else
          return Json(gm.BoostStatic.*field);
      },
      [field](GameManager& gm, const Json& v) {
        if constexpr (std::is_same_v<T, float>)
          gm.BoostStatic.*field = ArgFloat({v}, 0);
        else
          gm.BoostStatic.*field = ArgInt({v}, 0);
      });
}
}  // namespace

void RegisterAlchemy(Registry& r) {
  // Potions.
  r.Operation("AlchemyStatic.CraftPotion", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 1);
    return Json(gm.AlchemyStatic.CraftPotion(ArgPotion(a, 0)));
  });
  r.Operation("AlchemyStatic.UpdateTick", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 1);
    gm.AlchemyStatic.UpdateTick(ArgFloat(a, 0));
    return None();
  });
  r.Operation("AlchemyStatic.CraftPotionEnd", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 1);
    gm.AlchemyStatic.CraftPotionEnd(ArgPotion(a, 0));
    return None();
  });
  r.Operation("AlchemyStatic.UsePotion", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 1);
    return Json(gm.AlchemyStatic.UsePotion(ArgPotion(a, 0)));
  });
  r.Operation("AlchemyStatic.isMaxCount", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 1);
    return Json(gm.AlchemyStatic.isMaxCount(ArgPotion(a, 0)));
  });
  r.Operation("AlchemyStatic.LatestPotionCraft", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 0);
    return FloatValue(static_cast<float>(gm.AlchemyStatic.LatestPotionCraft()));
  });
  r.Operation("AlchemyBoostStatic.Start", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 0);
    gm.AlchemyBoostStatic.Start();
    return None();
  });
  r.Operation("AlchemyBoostStatic.UpdateTick", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 1);
    gm.AlchemyBoostStatic.UpdateTick(ArgFloat(a, 0));
    return None();
  });
  r.Operation("AlchemyBoostStatic.UsePotion", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 1);
    return Json(gm.AlchemyBoostStatic.UsePotion(ArgPotion(a, 0)));
  });
  r.Operation("AlchemyBoostStatic.isBoosted", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 1);
    return Json(gm.AlchemyBoostStatic.isBoosted(ArgPotion(a, 0)));
  });
  r.Operation("AlchemyBoostStatic.UpdateBoost", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 0);
    gm.AlchemyBoostStatic.UpdateBoost();
    return None();
  });

  // Multipliers and the timed boost's clock.
  Field(r, "BoostStatic.SpeedBoost", &BoostStatic::SpeedBoost);
  Field(r, "BoostStatic.PowerBoost", &BoostStatic::PowerBoost);
  Field(r, "BoostStatic.ResourcesBoost", &BoostStatic::ResourcesBoost);
  Field(r, "BoostStatic.RageBoost", &BoostStatic::RageBoost);
  Field(r, "BoostStatic.boostCooldown", &BoostStatic::boostCooldown);
  Field(r, "BoostStatic.boostTime", &BoostStatic::boostTime);
  Field(r, "BoostStatic.curBoostCooldown", &BoostStatic::curBoostCooldown);
  Field(r, "BoostStatic.curBoostTime", &BoostStatic::curBoostTime);
  r.Operation("BoostStatic.ResetBoosts", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 0);
    gm.BoostStatic.ResetBoosts();
    return None();
  });
  r.Operation("BoostStatic.SetTime", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 1);
    auto t = DateTime::ParseIso(ArgString(a, 0));
    if (!t) throw CommandError("expected a time like \"2026-01-01T08:00:00Z\"");
    gm.BoostStatic.SetTime(*t);
    return None();
  });
  r.Operation("BoostStatic.GetTime", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 0);
    return Json(gm.BoostStatic.GetTime().ToIso());
  });
  r.Operation("BoostStatic.CompareTime", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 0);
    return Json(gm.BoostStatic.CompareTime());
  });
  r.Operation("BoostStatic.SetBoostedTime", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 1);
    gm.BoostStatic.SetBoostedTime(ArgInt(a, 0));
    return None();
  });
  r.Operation("BoostStatic.GetBoostedTime", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 0);
    return Json(gm.BoostStatic.GetBoostedTime());
  });
  r.Operation("BoostStatic.UpdateBoostTime", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 1);
    gm.BoostStatic.UpdateBoostTime(ArgInt(a, 0));
    return None();
  });
  r.Operation("BoostStatic.UpdateWaitTime", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 1);
    gm.BoostStatic.UpdateWaitTime(ArgInt(a, 0));
    return None();
  });
  r.Operation("Boosts.CheckBoost", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 1);
    gm.Boosts_.CheckBoost(ArgBool(a, 0));
    return None();
  });
  r.Operation("Boosts.ActivateBoost", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 0);
    gm.Boosts_.ActivateBoost();
    return None();
  });

  // Rewarded adverts.
  r.Operation("RewardedAds.Start", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 0);
    gm.RewardedAds.Start();
    return None();
  });
  r.Operation("RewardedAds.LoadRewardedVideo", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 0);
    gm.RewardedAds.LoadRewardedVideo();
    return None();
  });
  r.Operation("RewardedAds.isLoaded", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 0);
    return Json(gm.RewardedAds.isLoaded());
  });
  r.Operation("RewardedAds.ShowReward", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 1);
    gm.RewardedAds.ShowReward(ArgEnum<AdsManager::placements>(a, 0, PlacementNames()));
    return None();
  });
  r.Operation("RewardedAds.VillageBoost", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 0);
    gm.RewardedAds.VillageBoost();
    return None();
  });
  r.Operation("RewardedAds.ResourcesIncreased", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 0);
    gm.RewardedAds.ResourcesIncreased();
    return None();
  });
  r.Operation("AdsManager.ResourcesIncreased", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 0);
    gm.AdsManager.ResourcesIncreased();
    return None();
  });
  r.Value(
      "RewardedAds.curReward",
      [](GameManager& gm) {
        return Json(PlacementNames().Name(static_cast<int>(gm.RewardedAds.curReward)));
      },
      [](GameManager& gm, const Json& v) {
        gm.RewardedAds.curReward = static_cast<AdsManager::placements>(PlacementNames().Parse(v));
      });
  r.Value(
      "AdsManager.CanUseX2", [](GameManager& gm) { return Json(gm.AdsManager.CanUseX2); },
      [](GameManager& gm, const Json& v) { gm.AdsManager.CanUseX2 = ArgBool({v}, 0); });
}

}  // namespace korvanne
