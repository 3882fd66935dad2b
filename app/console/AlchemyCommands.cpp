// Potions, boost multipliers, the timed boost and rewarded adverts, and the 'ad' command that
// answers the advert being shown.
#include "Binder.h"
#include "Console.h"
#include "ConsoleCommands.h"
#include "alchemy/Alchemy.h"
#include "alchemy/RewardedAds.h"
#include "game/GameManager.h"
#include "platform/Adverts.h"

namespace korvanne {

namespace {
// A potion, 0 to 4.
struct PotionId {
  // Kept as its own type so that Arg<PotionId> below checks the range; an operation taking a plain
  // int reads it with no bounds.
  int id;
};

void AdCommand(Console& c, const std::vector<std::string>& w, const std::string&) {
  if (w.size() != 2) throw CommandError("usage: ad reward|fail|status");
  auto& service = c.Game().RewardedAds.Service();
  // Null when the service does not implement IAdvertAnswer. 'ad status' still works then and
  // prints "showing" as null, while reward and fail are refused.
  auto* answer = dynamic_cast<IAdvertAnswer*>(&service);
  if (w[1] == "status") {
    Json j;
    j["loaded"] = service.IsLoaded();
    j["showing"] = answer ? Json(answer->Showing()) : Json(nullptr);
    c.Out() << j.dump() << "\n";
    return;
  }
  // Checked before the service is, so a misspelt word gets the usage text even where the service
  // cannot be answered.
  if (w[1] != "reward" && w[1] != "fail") throw CommandError("usage: ad reward|fail|status");
  if (!answer) throw CommandError("the advert service cannot be answered from the console");
  // 'reward' passes true and 'fail' passes false. A false result is raised as an error, so a
  // script that answers too early sees that line fail.
  if (!answer->Answer(w[1] == "reward")) throw CommandError("no advert is showing");
}
}  // namespace

template <>
const EnumTable& bind::NamesOf<AdsManager::placements>() {
  static const EnumTable t{"advert placement",
                           {{"rewardedVideo", 0}, {"ResourcesX2", 1}, {"IdleResourcesX2", 2}}};
  return t;
}
template <>
struct bind::Arg<PotionId> {
  static PotionId Read(GameManager&, const Args& a, size_t i) {
    const int id = ArgInt(a, i);
    // A call with potion 5 stops here, before the bound lambda runs, because Invoke reads the
    // arguments first. The message spells the range out, so it has to change together with
    // PotionsCount.
    if (id < 0 || id >= AlchemyStatic::PotionsCount)
      throw CommandError("a potion is 0 to 4, got " + std::to_string(id));
    return {id};
  }
};

// The binders are locals: each Op and Field leaves a copy of the getter in the registry, and that
// getter finds the part in whichever game is passed at call time. Nothing registered here holds on
// to a game.
void RegisterAlchemy(Registry& r) {
  using A = AlchemyStatic;
  Binder<A> potions(r, "AlchemyStatic", [](GameManager& gm) -> A& { return gm.AlchemyStatic; });
  // A callable rather than &A::CraftPotion, since a member pointer would be read by the method's
  // own parameter type and miss the range check. What the lambda returns is printed; the
  // CraftPotionEnd one returns nothing, so that call prints nothing.
  potions.Op("CraftPotion", [](A& a, PotionId p) { return a.CraftPotion(p.id); });
  potions.Op("UpdateTick", &A::UpdateTick);
  potions.Op("CraftPotionEnd", [](A& a, PotionId p) { a.CraftPotionEnd(p.id); });
  potions.Op("UsePotion", [](A& a, PotionId p) { return a.UsePotion(p.id); });
  potions.Op("isMaxCount", [](A& a, PotionId p) { return a.isMaxCount(p.id); });
  potions.Op("LatestPotionCraft", &A::LatestPotionCraft);
  using AB = AlchemyBoostStatic;
  Binder<AB> drunk(r, "AlchemyBoostStatic",
                   [](GameManager& gm) -> AB& { return gm.AlchemyBoostStatic; });
  drunk.Op("Start", &AB::Start).Op("UpdateTick", &AB::UpdateTick);
  drunk.Op("UsePotion", [](AB& a, PotionId p) { return a.UsePotion(p.id); });
  drunk.Op("isBoosted", [](AB& a, PotionId p) { return a.isBoosted(p.id); });
  drunk.Op("UpdateBoost", &AB::UpdateBoost);

  // Multipliers and the timed boost's clock.
  using B = BoostStatic;
  Binder<B> boost(r, "BoostStatic", [](GameManager& gm) -> B& { return gm.BoostStatic; });
  // Field registers a setter as well as a getter. Setting one of these writes straight to the
  // member and runs none of the part's methods.
  boost.Field("SpeedBoost", &B::SpeedBoost).Field("PowerBoost", &B::PowerBoost);
  boost.Field("ResourcesBoost", &B::ResourcesBoost).Field("RageBoost", &B::RageBoost);
  boost.Field("boostCooldown", &B::boostCooldown).Field("boostTime", &B::boostTime);
  boost.Field("curBoostCooldown", &B::curBoostCooldown).Field("curBoostTime", &B::curBoostTime);
  boost.Op("ResetBoosts", &B::ResetBoosts).Op("SetTime", &B::SetTime).Op("GetTime", &B::GetTime);
  boost.Op("CompareTime", &B::CompareTime).Op("SetBoostedTime", &B::SetBoostedTime);
  boost.Op("GetBoostedTime", &B::GetBoostedTime).Op("UpdateBoostTime", &B::UpdateBoostTime);
  boost.Op("UpdateWaitTime", &B::UpdateWaitTime);
  Binder<Boosts> button(r, "Boosts", [](GameManager& gm) -> Boosts& { return gm.Boosts_; });
  button.Op("CheckBoost", &Boosts::CheckBoost).Op("ActivateBoost", &Boosts::ActivateBoost);

  // Rewarded adverts.
  using RA = RewardedAds;
  Binder<RA> ads(r, "RewardedAds", [](GameManager& gm) -> RA& { return gm.RewardedAds; });
  ads.Op("Start", &RA::Start).Op("LoadRewardedVideo", &RA::LoadRewardedVideo);
  ads.Op("isLoaded", &RA::isLoaded).Op("ShowReward", &RA::ShowReward);
  ads.Op("VillageBoost", &RA::VillageBoost).Op("ResourcesIncreased", &RA::ResourcesIncreased);
  ads.Field("curReward", &RA::curReward);
  Binder<AdsManager> manager(r, "AdsManager",
                             [](GameManager& gm) -> AdsManager& { return gm.AdsManager; });
  manager.Op("ResourcesIncreased", &AdsManager::ResourcesIncreased);
  manager.Field("CanUseX2", &AdsManager::CanUseX2);
}

void AddAlchemyCommands(Console& console) {
  console.AddCommand("ad", AdCommand,
                     "ad reward|fail|status: answer the advert being shown (heard next frame)");
}

}  // namespace korvanne
