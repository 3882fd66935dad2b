/*
 * Carries raids from offer to reward: ticks add up until a Ready raid is offered, StartRaid takes
 * the payment and sends it, further ticks run its Progress down to completion, and Claim pays the
 * stored reward. A claimed raid stays in the list until the next offer is due and sweeps it out.
 * The raids live in the save record, while the offer timer and the map places belong to this
 * object. Each step checks the raid's status first, so one raid is neither paid for nor rewarded
 * twice.
 */
#include "raids/RaidsStatic.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "data/ItemMapper.h"
#include "game/GameManager.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "record/Data.h"
#include "record/ResourcesS.h"
#include "village/Village.h"

namespace korvanne {

void RaidsStatic::UpdateTick(float tick) {
  UpdateNewRaids(tick);
  UpdateRaids(tick);
}

void RaidsStatic::UpdateOfflineTick(float tick) {
  // Time away counts in full for raids under way, a twentieth for new offers.
  UpdateNewRaids(tick / 20.0f);
  UpdateRaids(tick);
}

void RaidsStatic::UpdateNewRaids(float tick) {
  raidsTicks += tick;
  // The remainder carries over: from 290, a tick of 20 gives 310, which adds a raid and leaves 10.
  // Exactly 300 still waits for the next tick.
  if (raidsTicks > raidTimeAdd) {
    raidsTicks -= raidTimeAdd;
    AddRaid();
    RaidsContainerCount.Invoke();
  }
}

void RaidsStatic::UpdateRaids(float tick) {
  auto& raids = gm.Data.EditRecord().Raids;
  // Over the raids present now; a subscriber may change the list when one returns.
  const size_t n = raids.size();
  // Indexes are used because Complete signals subscribers, and a change to the list could
  // invalidate iterators. The second bound covers a list that shrank; raids appended meanwhile
  // wait for the next tick.
  for (size_t i = 0; i < n && i < raids.size(); ++i) {
    if (raids[i].Status != RaidStatus::InExpedition) continue;
    raids[i].Progress -= tick;
    if (raids[i].Progress <= 0) Complete(raids[i]);
  }
}

void RaidsStatic::AddRaid() {
  // Claimed raids must go first: they would otherwise count toward the limit below and keep their
  // map places occupied.
  ClearClaimed();
  auto& raids = gm.Data.EditRecord().Raids;
  // With MaxRaids at 5, four raids leave room for one more and five leave none, whether they are
  // offered, away or waiting to be claimed.
  if (raids.size() > static_cast<size_t>(MaxRaids - 1)) return;
  // The rank is fixed when the offer is made, one above the building's level: level 0 offers rank
  // 1. A later upgrade does not change offers already listed.
  const int rank = gm.VillageStatic.GetLevel(Building::Raids) + 1;
  auto row = gm.ItemMapper.Data->GetRaidTerms(rank);
  if (!row) {
    gm.Log().Error("AddRaid: no raid data for rank " + std::to_string(rank));
    return;
  }
  const int position = GetAvailablePositionID();
  if (position < 0) {
    gm.Log().Warning("AddRaid: every raid place on the map is taken");
    return;
  }
  Raid raid;
  raid.Rank = rank;
  // Progress is the time still to run, not the time spent. It stands still until the raid is
  // InExpedition.
  raid.Progress = row->Length;
  raid.PositionID = position;
  raid.Status = RaidStatus::Ready;
  raids.push_back(raid);
  gm.Data.SaveData();
}

int RaidsStatic::GetAvailablePositionID() {
  const int places = static_cast<int>(RaidElements().size());
  std::vector<int> free;
  for (int p = 0; p < places; ++p) {
    bool used = false;
    // A stored PositionID outside the current layout matches no place, so it blocks none.
    for (const auto& r : gm.Data.Record().Raids) used = used || r.PositionID == p;
    if (!used) free.push_back(p);
  }
  if (free.empty()) return -1;
  return free[gm.Random().Range(0, static_cast<int>(free.size()))];
}

void RaidsStatic::StartRaid(Raid& raid) {
  // Only an offer can be sent; anything else would be paid for nothing.
  if (raid.Status != RaidStatus::Ready) {
    gm.Log().Info("Raid is not ready.");
    return;
  }
  auto row = gm.ItemMapper.Data->GetRaidTerms(raid.Rank);
  if (!row) {
    gm.Log().Error("StartRaid: no raid data for rank " + std::to_string(raid.Rank));
    return;
  }
  // Payment comes after the status and terms checks, so a refusal for any reason leaves the raid
  // Ready with nothing spent.
  if (!gm.ResourcesS.SubtractResources(row->Cost, ResourceSource::Raids)) return;
  raid.Status = RaidStatus::InExpedition;
  RaidsContainerCount.Invoke();
  gm.Data.SaveData();
  gm.Events().RaidSent.Invoke(event::RaidSent{raid.Rank, row->Cost});
}

bool RaidsStatic::CanStart(const Raid& raid) const {
  if (raid.Status != RaidStatus::Ready) return false;
  auto row = gm.ItemMapper.Data->GetRaidTerms(raid.Rank);
  return row && gm.ResourcesS.EnoughResources(row->Cost);
}

void RaidsStatic::Complete(Raid& raid) {
  raid.Status = RaidStatus::Complete;
  // The reward is stored in the raid on its return, so Claim pays this amount however much later
  // it is called.
  raid.Resources = gm.ItemMapper.Data->GetRaidIncomeResources(raid.Rank);
  // The signal comes last because a subscriber may change the list, after which the raid reference
  // may no longer be valid.
  RaidsContainerCount.Invoke();
}

void RaidsStatic::Claim(Raid& raid) {
  if (raid.Status != RaidStatus::Complete) return;
  // A stored reward short of a kind gives none of it.
  const Resources reward = raid.Resources;
  gm.ResourcesS.Addresources(reward, 1.0f, true, ResourceSource::Raids);
  // A raid of rank 3 adds 150 points.
  gm.Data.SetScore(gm.Data.Record().Score + raid.Rank * 50);
  // The status changes before the event and the save, so a subscriber that claims again gets
  // nothing, and stock, score and status are stored together.
  raid.Status = RaidStatus::Claimed;
  gm.Events().RaidClaimed.Invoke(event::RaidClaimed{raid.Rank, reward});
  gm.Data.SaveData();
}

void RaidsStatic::StartRaidAt(int index) {
  auto& raids = gm.Data.EditRecord().Raids;
  if (index >= 0 && index < static_cast<int>(raids.size()))
    StartRaid(raids[static_cast<size_t>(index)]);
}

void RaidsStatic::ClaimAt(int index) {
  auto& raids = gm.Data.EditRecord().Raids;
  if (index >= 0 && index < static_cast<int>(raids.size()))
    Claim(raids[static_cast<size_t>(index)]);
}

void RaidsStatic::ClearClaimed() {
  auto& raids = gm.Data.EditRecord().Raids;
  // Erasing shifts the raids behind, so an index or reference taken before this call may name
  // another raid afterwards.
  std::erase_if(raids, [](const Raid& r) { return r.Status == RaidStatus::Claimed; });
  RaidsContainerCount.Invoke();
}

const std::vector<MapRaidElement>& RaidsStatic::RaidElements() {
  if (!placesLoaded_) {
    // Set before reading, so a layout that fails to load is reported once and not read again on
    // each call.
    placesLoaded_ = true;
    std::string error;
    places_ = LoadRaidPlaces(gm.AssetsDir() + "/scene/raid_places.json", error);
    if (!error.empty())
      gm.Log().Error(error);
    else if (places_.size() < static_cast<size_t>(MaxRaids))
      gm.Log().Warning("The map has " + std::to_string(places_.size()) +
                       " raid places; raids need at least " + std::to_string(MaxRaids));
  }
  return places_;
}

std::vector<MapRaidElement> LoadRaidPlaces(const std::string& path, std::string& error) {
  std::vector<MapRaidElement> out;
  std::ifstream in(path);
  if (!in) {
    error = "Raid places not loaded: cannot read " + path;
    return out;
  }
  std::stringstream text;
  text << in.rdbuf();
  try {
    auto j = nlohmann::json::parse(text.str());
    const auto& list = j.at("RaidElements");
    if (!list.is_array()) throw std::runtime_error("RaidElements is not a list");
    for (const auto& e : list) {
      MapRaidElement place;
      const auto& pos = e.at("Position");
      if (!pos.is_array() || pos.size() != 3) throw std::runtime_error("a Position has 3 numbers");
      for (int i = 0; i < 3; ++i) place.Position[i] = pos[i].get<float>();
      if (e.contains("Icon")) place.Icon = e["Icon"].get<std::string>();
      out.push_back(place);
    }
  } catch (const std::exception& e) {
    error = "Raid places not loaded from " + path + ": " + e.what();
    // All or nothing: if the third entry is broken, the two already read are dropped too, and the
    // caller gets an empty list with the reason.
    out.clear();
  }
  return out;
}

}  // namespace korvanne
